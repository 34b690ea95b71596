#pragma once

#include "base/core/zglobal.h"

// Crash handler of the process. Once opened, a fatal signal in any thread (SIGSEGV, SIGBUS, SIGFPE,
// SIGILL, SIGABRT, SIGTRAP, SIGSYS) writes one text report
//   <folder>/<prefix>_yyyyMMddhhmmss.dmp
// (signal, faulting address, thread, registers, backtrace, memory maps; with fullMemory also the
// process status and the crashing thread's stack) and then re-raises the signal, so that the exit
// status shows the crash. Only the first crash of the process writes a report. std::terminate (an
// uncaught exception, a pure virtual call) writes the report too and ends the process with exit
// code 1 at once, on any thread, without running exit handlers. The folder is created when missing.
extern "C" ZV_EXPORT void OpenUnhandledException(bool fullMemory, const char *folder, const char *prefix);
// Puts back the signal actions and the terminate handler that were in place before.
extern "C" ZV_EXPORT void CloseUnhandledException();

// Gives the calling thread an alternate signal stack of its own (freed when the thread ends), so
// that a stack overflow on it still leaves a report. Every thread start helper calls it first; a
// thread that has one already keeps it. False when no stack could be set up. Any thread.
ZV_EXPORT bool prepareThreadForCrashReports();
// Whether the calling thread has an alternate signal stack.
ZV_EXPORT bool threadHasAlternateStack();
