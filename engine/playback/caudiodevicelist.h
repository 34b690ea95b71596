#pragma once

#include <cstdint>

struct AUDIO_DEVICE_INFO;

// The process-wide list of sound output devices, as SDL's audio driver lists them. The id of a
// device is its name. Not guarded: the mixer calls it from its own thread.
class CAudioDeviceList
{
public:
    // Clears and builds the list; true.
    static bool rebuildDeviceList();
    // Builds the list when it was never built; the number of devices.
    static int deviceListSize();
    // False for an index outside the list; otherwise a copy with new texts (the caller frees id
    // and name).
    static bool copyDeviceInfo(int index, AUDIO_DEVICE_INFO *info);
    // Position of the default device, -1 when there is none.
    static int defaultDeviceIndex();
    static void clearDeviceList();
};
