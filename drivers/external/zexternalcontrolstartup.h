#pragma once

#include "base/core/zglobal.h"

// Starts external control at the main window's first showing: registers the MIDI input, the DMX
// receiver and the OSC input with the invoker (whose time codes the time-code sequences follow),
// opens the machine's MIDI ports, puts the time-code settings into effect (ZTimeCodeRouting: the
// linear input with "TimeCodeMode" 1, the MIDI timecode sender while "MTCOutDevs" names an
// output), then loads the MIDI, DMX and OSC mapping files from their default paths. Only the first call does anything.
// Main thread.
ZV_EXPORT void startExternalControl();
// Whether startExternalControl has run.
ZV_EXPORT bool externalControlStarted();
