#include "picturelimits.h"

#include <cstring>

namespace {
uint32_t pictureLimitsBig32(const uint8_t *p)
{
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

uint32_t pictureLimitsBig16(const uint8_t *p)
{
    return (uint32_t(p[0]) << 8) | uint32_t(p[1]);
}

// Larger than any decoder takes (a side of 0 is no size yet, not a large one).
bool tooLarge(int64_t width, int64_t height)
{
    return width > PictureLimits::kMaxSide || height > PictureLimits::kMaxSide ||
           width * height * 4 > PictureLimits::kMaxBytes;
}
} // namespace

namespace PictureLimits {

bool headerTooLarge(const uint8_t *data, size_t size)
{
    static const uint8_t pngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (!data)
        return false;
    if (size >= 24 && std::memcmp(data, pngSignature, 8) == 0 && std::memcmp(data + 12, "IHDR", 4) == 0)
        return tooLarge(pictureLimitsBig32(data + 16), pictureLimitsBig32(data + 20));
    if (size < 4 || data[0] != 0xFF || data[1] != 0xD8)
        return false;
    // JPEG: walk the marker segments; every start of frame (C0 to CF but for C4, C8 and CC) names
    // a picture size. Entropy-coded data after a start of scan is skipped to the next marker.
    size_t i = 2;
    while (i + 4 <= size) {
        if (data[i] != 0xFF)
            return false;
        const uint8_t marker = data[i + 1];
        if (marker == 0xFF) {
            ++i; // fill byte
            continue;
        }
        if (marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) {
            i += 2;
            continue;
        }
        if (marker == 0xD9)
            return false;
        const size_t length = pictureLimitsBig16(data + i + 2);
        if (length < 2)
            return false;
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame && i + 9 <= size && tooLarge(pictureLimitsBig16(data + i + 7), pictureLimitsBig16(data + i + 5)))
            return true;
        i += 2 + length;
        if (marker != 0xDA)
            continue;
        while (i + 1 < size && !(data[i] == 0xFF && data[i + 1] != 0x00 && !(data[i + 1] >= 0xD0 && data[i + 1] <= 0xD7)))
            ++i;
    }
    return false;
}

} // namespace PictureLimits
