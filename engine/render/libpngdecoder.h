#pragma once

#include "iimagedecoder.h"

#include <cstdio>
#include <string>
#include <vector>

// PNG pictures through libpng: grey, grey with alpha, RGB and RGBA pictures (8 bits per channel
// after expansion) as GRAY8, YA8, RGB24 and RGBA frames; palette pictures are refused.
class LibpngDecoder : public IImageDecoder
{
public:
    LibpngDecoder() = default;
    ~LibpngDecoder() override;

    void SetContext(void *context) override { m_context = context; }
    // Reads the header; false for an empty file, a palette picture or a damaged header.
    bool Open(const char *path) override;
    bool GetSize(int32_t *width, int32_t *height) override;
    // Reads the rest of the file into memory.
    bool Buffer() override;
    bool Decode(AVFrame **frame) override;
    void Close() override;
    void SetPts(int64_t ms) override { m_pts = ms; }

    // For libpng's callbacks
    size_t readFromBuffer(uint8_t *out, size_t length);

private:
    void destroyStructures();

    void *m_context = nullptr;
    std::string m_path;
    int64_t m_pts = 0;
    FILE *m_file = nullptr;
    int32_t m_width = 0;
    int32_t m_height = 0;
    int64_t m_fileSize = 0;
    void *m_png = nullptr;
    void *m_info = nullptr;
    std::vector<uint8_t> m_buffer;
    size_t m_readPosition = 0;
    int m_pixelFormat = -1;
};
