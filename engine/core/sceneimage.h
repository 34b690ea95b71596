#pragma once

#include "reelboxtypes.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class IVideoRender;
struct MEMORY_IMAGE_INFO;

// Pictures the host hands to scene objects (blend and special-shaped maps, warp tables, effect
// cover pictures): checked and copied at the call, uploaded on the render thread.
namespace SceneImage {

enum class CopyResult { Copied, NoPixels, Invalid };

// Largest accepted width or height and byte size of a host picture.
constexpr int32_t kMaxSide = 16384;
constexpr size_t kMaxBytes = size_t(1) << 29;

// Byte size of width x height pixels of bytesPerPixel, computed in size_t; 0 when a side is not
// positive, larger than kMaxSide, or the size overflows or exceeds kMaxBytes.
size_t imageBytes(int64_t width, int64_t height, size_t bytesPerPixel);

// Copies the record's pixels (rows of width x bytesPerPixel bytes without gaps). NoPixels for a
// null record or pixel pointer (out untouched); Invalid for a refused size (out untouched).
CopyResult copyImage(const MEMORY_IMAGE_INFO *image, size_t bytesPerPixel, std::vector<uint8_t> *out, int32_t *width,
                     int32_t *height);

// A texture of the picture's size (a new one when *texture is missing or of another size),
// uploaded with the picture: 32-bit BGRA (rawMap false) or a raw map of 8 bytes per pixel.
// Render thread; false when the texture could not be made or filled.
bool uploadImage(const std::shared_ptr<IVideoRender> &renderer, const std::vector<uint8_t> &pixels, int32_t width,
                 int32_t height, bool rawMap, int64_t *texture, int32_t *textureWidth, int32_t *textureHeight);

} // namespace SceneImage
