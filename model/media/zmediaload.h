#pragma once

#include "base/core/zglobal.h"

// A project's load of the media libraries (nested, counted): the items made in it ask for their
// thumbnails, their files are watched and their probes go to the pool, once the outermost load is
// over and the event loop turns (the probes count as pending from the item's making).
namespace zmediaload {
// Begins a load.
ZV_EXPORT void begin();
// Ends a load.
ZV_EXPORT void end();
// Forgets the thumbnail requests, file watches and probes still waiting: the project closes, its
// items go.
ZV_EXPORT void dropWaiting();
} // namespace zmediaload
