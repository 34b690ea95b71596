#pragma once

#include "cpicturefile.h"

#include <cstddef>
#include <cstdint>

// The engine's built-in pictures by resource id. Picture files may be added by the host; without
// one, the pictures the engine needs are drawn here: 213 media without video (a white headphone
// symbol on light blue), 217 the watermark (white on transparent), 218 media that failed (a red
// broken frame on grey).
class CRenderResources
{
public:
    // Any thread: the bytes of a picture file (PNG, JPEG, BMP) for the id; replaces an earlier one.
    static void add(int32_t id, const uint8_t *data, size_t size);
    static void remove(int32_t id);
    // The picture scaled to width x height (its own size when either is 0); false for an
    // unknown id or an undecodable file.
    static bool picture(int32_t id, int32_t width, int32_t height, CPictureFile::Picture *out);
};
