#pragma once

#include <QPoint>
#include <atomic>
#include <thread>

namespace firstshowtest {

// Drags with the real pointer through the X server (XTest), as a person does: press at the start,
// move there in steps, release; Shift held throughout when asked. Runs on a connection of its own
// in the returned thread while the caller's thread runs the event loop (a drag runs a loop of its
// own). Global screen points. After the press it waits (up to a minute) until the caller sets
// moveOn: the caller's thread has seen the press and started its drag, however busy the machine.
std::thread dragWithPointer(const QPoint &from, const QPoint &to, bool shift, const std::atomic<bool> *moveOn);

} // namespace firstshowtest
