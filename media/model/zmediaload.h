#pragma once

#include "zglobal.h"

// A project's load of the media libraries (nested, counted): the items made in it ask for their
// thumbnails, and their files are watched, once the outermost load is over and the event loop
// turns.
namespace zmediaload {
// Begins a load.
ZV_EXPORT void begin();
// Ends a load.
ZV_EXPORT void end();
// Forgets the thumbnail requests and file watches still waiting: the project closes, its items go.
ZV_EXPORT void dropWaiting();
} // namespace zmediaload
