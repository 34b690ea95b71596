#pragma once

#include "reelboxtypes.h"

#include <cstdint>

struct AVFrame;

// FFmpeg frame wrappers for pictures in memory, and the host picture layouts.
namespace FrameHelpers {
// AV_PIX_FMT_BGR0, BGRA, BGR24; AV_PIX_FMT_NONE (-1) for other values.
int colorDataTypeToPixelFormat(int32_t type);
// 4, 4, 3; 0 for other values.
int colorDataTypeBytesPerPixel(int32_t type);
// A frame with its own buffers; null on failure.
AVFrame *allocVideoFrame(int width, int height, int align, int pixelFormat);
// A frame pointing into the caller's buffer (not copied, stays the caller's); null on failure.
AVFrame *wrapImageBuffer(uint8_t *buffer, int width, int height, int pixelFormat, int align, int64_t pts);
// A frame whose first plane is a zero-filled buffer of size bytes; null on failure.
AVFrame *allocRawFrame(int size);
// The same buffer set-up on an existing frame; false when the buffer cannot be allocated.
bool attachRawBuffer(AVFrame *frame, int size);
} // namespace FrameHelpers
