#pragma once

#include "reelboxtypes.h"

#include <cstdint>

// The picture request a memory-image source hands its host (IVideoPlayerCallback::
// OnRequestImage). The host points it at pixels (or fills the sample instead); a changed part,
// when right and bottom are both non-zero, is all the pixels describe.
struct MEMORY_IMAGE_INFO
{
    // Engine: time stamp of the requested picture (ms)
    int64_t timestamp;
    // Host: duration of the picture (ms)
    int64_t duration;
    // Host: first offered pixel (of the changed part when one is given); null = none offered
    const uint8_t *pixels;
    // Host: size of the whole picture
    int32_t width;
    // Bytes per row of the offered pixels; 0 = width x bytes per pixel, written back by the engine
    int32_t rowSize;
    int32_t height;
    // The changed part, right and bottom exclusive
    int32_t changedLeft;
    int32_t changedTop;
    int32_t changedRight;
    int32_t changedBottom;
    tagColorDataType colorType;
    // Host: no further picture
    int32_t endOfStream;
    // Engine: 1 when a complete picture is needed (after a seek, or before the first one)
    int32_t refresh;
};
