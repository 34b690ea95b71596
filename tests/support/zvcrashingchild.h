#pragma once

#include <QProcessEnvironment>

namespace zvtest {
// Environment for a child process that crashes on purpose (crash handler and terminate tests):
// in a sanitized build the sanitizers leave every deadly signal (SIGSEGV, SIGBUS, SIGABRT, SIGFPE,
// SIGILL) and the alternate signal stack to the program's own handlers, and look for no leaks in
// it. In a plain build the variables are read by nobody. Give it to
// QProcess::setProcessEnvironment; build the child with zv_crashing_child (tests/CMakeLists.txt),
// so that its deliberate faults reach the signal handler instead of a sanitizer report.
QProcessEnvironment crashingChildEnvironment(QProcessEnvironment base = QProcessEnvironment::systemEnvironment());
} // namespace zvtest
