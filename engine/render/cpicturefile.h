#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct AVFrame;

// Picture files through FFmpeg's image decoders (JPEG, PNG, BMP, TIFF, ICO, GIF ...): decoded
// to 32-bit B, G, R, A rows (top row first) or to a frame of a chosen pixel format.
class CPictureFile
{
public:
    struct Picture
    {
        int32_t width = 0;
        int32_t height = 0;
        // width x height x 4 bytes, B, G, R, A, rows without gaps
        std::vector<uint8_t> bgra;
    };

    // The first picture of a file; null when it cannot be read or decoded.
    static AVFrame *decodeFrame(const std::string &path);
    static AVFrame *decodeFrameFromMemory(const uint8_t *data, size_t size);
    // The frame converted (and scaled, bilinear) to width x height of the pixel format, rows
    // aligned to align bytes; null on failure.
    static AVFrame *convertFrame(const AVFrame *frame, int32_t width, int32_t height, int pixelFormat, int align);

    static bool decodeFile(const std::string &path, Picture *out);
    static bool decodeMemory(const uint8_t *data, size_t size, Picture *out);
    static bool fromFrame(const AVFrame *frame, int32_t width, int32_t height, Picture *out);
    // Scaled copy (bilinear); the same size copies.
    static bool scale(const Picture &in, int32_t width, int32_t height, Picture *out);
    // Opaque black pixels become fully transparent (the colour key of loaded pictures).
    static void keyOpaqueBlack(Picture *picture);
};
