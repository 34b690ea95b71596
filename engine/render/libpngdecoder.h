#pragma once

#include "cpicturedecoderbase.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// PNG pictures through libpng: grey, grey with alpha, RGB and RGBA pictures (8 bits per channel
// after expansion) as GRAY8, YA8, RGB24 and RGBA frames; palette pictures are refused.
class LibpngDecoder : public CPictureDecoderBase
{
public:
    LibpngDecoder() = default;
    ~LibpngDecoder() override;

    // Reads the header; false for an empty file, a palette picture or a damaged header.
    bool Open(const char *path) override;
    // Reads the rest of the file into memory.
    bool Buffer() override;
    bool Decode(AVFrame **frame) override;
    void Close() override;

    // For libpng's callbacks
    size_t readFromBuffer(uint8_t *out, size_t length);

private:
    bool sizeKnown() const override { return m_file != nullptr; }
    void destroyStructures();

    FILE *m_file = nullptr;
    void *m_png = nullptr;
    void *m_info = nullptr;
    std::vector<uint8_t> m_buffer;
    size_t m_readPosition = 0;
    int m_pixelFormat = -1;
};

// Writes a fully transparent RGBA picture of width x height to file (zlib's fastest level: a blank
// picture compresses at once either way). False when libpng or a write fails.
bool writeBlankPng(FILE *file, int32_t width, int32_t height);
