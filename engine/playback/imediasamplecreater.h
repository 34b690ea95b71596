#pragma once

#include "engine/core/reelboxtypes.h"

#include <cstdint>

// Lets another party (the host answering a picture request) fill a sample with a picture.
class IMediaSampleCreater
{
public:
    // Replaces the payload with a width x height picture of the given layout, copying height rows
    // of width x bytes-per-pixel bytes read at row x sourceStride. False, without payload, when
    // the picture cannot be allocated (also for an unknown layout).
    virtual bool CreateFromBuffer(int width, int sourceStride, int height, tagColorDataType type,
                                  const uint8_t *source) = 0;
    // Replaces the payload with an empty picture and hands out its first plane and line size for
    // the caller to write into. False when the picture cannot be allocated.
    virtual bool AllocFrame(int width, int *lineSize, int height, tagColorDataType type, uint8_t **plane) = 0;

protected:
    ~IMediaSampleCreater() = default;
};
