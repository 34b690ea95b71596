#pragma once

#include <cstddef>
#include <cstdint>

// The largest picture any decoder of the engine accepts, checked before anything is allocated for
// it: at most 16384 x 16384 pixels and at most 1 GiB of decoded pixels; picture files of at most
// 1 GiB.
namespace PictureLimits {
constexpr int64_t kMaxSide = 16384;
constexpr int64_t kMaxBytes = int64_t{1} << 30;
constexpr int64_t kMaxFileBytes = int64_t{1} << 30;

// Whether a width x height picture of bytesPerPixel bytes per pixel may be decoded.
inline bool fits(int64_t width, int64_t height, int64_t bytesPerPixel)
{
    return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide && bytesPerPixel > 0 &&
           width * height * bytesPerPixel <= kMaxBytes;
}

// Whether a PNG file's header or a frame header of a JPEG file declares a side or a 4-byte-per-
// pixel picture beyond the limits; false for other data.
bool headerTooLarge(const uint8_t *data, size_t size);
} // namespace PictureLimits
