#include "sceneimage.h"

#include "memoryimageinfo.h"

#include "ivideorender.h"

#include <cstring>
#include <limits>

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/pixfmt.h>
}

namespace SceneImage {

size_t imageBytes(int64_t width, int64_t height, size_t bytesPerPixel)
{
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide || bytesPerPixel == 0)
        return 0;
    const auto w = static_cast<size_t>(width);
    const auto h = static_cast<size_t>(height);
    if (w > std::numeric_limits<size_t>::max() / h)
        return 0;
    const size_t pixels = w * h;
    if (pixels > std::numeric_limits<size_t>::max() / bytesPerPixel)
        return 0;
    const size_t bytes = pixels * bytesPerPixel;
    return bytes > kMaxBytes ? 0 : bytes;
}

CopyResult copyImage(const MEMORY_IMAGE_INFO *image, size_t bytesPerPixel, std::vector<uint8_t> *out, int32_t *width,
                     int32_t *height)
{
    if (!image || !image->pixels)
        return CopyResult::NoPixels;
    const size_t bytes = imageBytes(image->width, image->height, bytesPerPixel);
    if (bytes == 0)
        return CopyResult::Invalid;
    out->assign(image->pixels, image->pixels + bytes);
    *width = image->width;
    *height = image->height;
    return CopyResult::Copied;
}

bool uploadImage(const std::shared_ptr<IVideoRender> &renderer, const std::vector<uint8_t> &pixels, int32_t width,
                 int32_t height, bool rawMap, int64_t *texture, int32_t *textureWidth, int32_t *textureHeight)
{
    const size_t bytesPerPixel = rawMap ? 8 : 4;
    if (!renderer || imageBytes(width, height, bytesPerPixel) != pixels.size())
        return false;
    if (*texture && (*textureWidth != width || *textureHeight != height)) {
        renderer->ReleaseTexture(*texture);
        *texture = 0;
    }
    if (!*texture) {
        int64_t handle = 0;
        if (!renderer->CreateTexture(static_cast<uint32_t>(width), static_cast<uint32_t>(height), 0, 0, &handle))
            return false;
        *texture = handle;
    }
    *textureWidth = width;
    *textureHeight = height;
    AVFrame *frame = av_frame_alloc();
    if (!frame)
        return false;
    // The frame only points at the bytes; they stay the caller's
    frame->data[0] = const_cast<uint8_t *>(pixels.data());
    frame->linesize[0] = static_cast<int>(static_cast<size_t>(width) * bytesPerPixel);
    frame->width = width;
    frame->height = height;
    frame->format = rawMap ? AV_PIX_FMT_NONE : AV_PIX_FMT_BGRA;
    const RenderTiming timing{0, 0, 0};
    const int32_t result = renderer->UploadFrame(frame, 0, timing, *texture);
    av_frame_free(&frame);
    return result == 0;
}

} // namespace SceneImage
