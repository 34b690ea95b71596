#pragma once

#include <functional>

#include "base/core/zglobal.h"

// SIGTERM as a normal close: the signal handler only writes to a pipe; on the main thread the
// program then runs the given step (it keeps an unsaved project by its automatic backup), logs the
// request, closes the windows as the operator closes them (no question is asked) and leaves every
// event loop (an open dialog's included), so that the release steps of a normal close run. An exit watchdog ends the process if they have not ended within the bound.
namespace ZTerminationSignal {

// The time from the signal to the end of the process, release steps included.
constexpr int kEndWithinMs = 4500;

// Installs the handler once, before the engine starts (whose sound library would otherwise take
// the signal for itself). Main thread, with the application object made; a second call does
// nothing. False when the pipe or the handler could not be set up.
ZV_EXPORT bool install(const std::function<void()> &beforeQuit);
// True once the signal came: closing steps then ask no question (nobody is there to answer).
// Any thread.
ZV_EXPORT bool requested();

} // namespace ZTerminationSignal
