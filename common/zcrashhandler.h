#pragma once

#include "zglobal.h"

// Crash handler of the process. Once opened, a fatal signal in any thread (SIGSEGV, SIGBUS, SIGFPE,
// SIGILL, SIGABRT, SIGTRAP, SIGSYS) writes one text report
//   <folder>/<prefix>_yyyyMMddhhmmss.dmp
// (signal, faulting address, thread, registers, backtrace, memory maps; with fullMemory also the
// process status and the crashing thread's stack) and then re-raises the signal, so that the exit
// status shows the crash. Only the first crash of the process writes a report. std::terminate
// ends the process with exit code 1. The folder is created when missing.
extern "C" ZV_EXPORT void OpenUnhandledException(bool fullMemory, const char *folder, const char *prefix);
// Puts back the signal actions and the terminate handler that were in place before.
extern "C" ZV_EXPORT void CloseUnhandledException();
