#pragma once

#include <QPoint>
#include <thread>

namespace firstshowtest {

// Drags with the real pointer through the X server (XTest), as a person does: press at the start,
// move there in steps, release; Shift held throughout when asked. Runs on a connection of its own
// in the returned thread while the caller's thread runs the event loop (a drag runs a loop of its
// own). Global screen points.
std::thread dragWithPointer(const QPoint &from, const QPoint &to, bool shift);

} // namespace firstshowtest
