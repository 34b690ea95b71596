#pragma once

#include "iimagedecoder.h"

#include <string>
#include <vector>

// The general picture decoder (every format FFmpeg's image decoders read): BGR24 frames with
// rows aligned to 16 bytes, fitted into the maximum texture size.
class CGdiDecoder : public IImageDecoder
{
public:
    CGdiDecoder() = default;
    ~CGdiDecoder() override;

    void SetContext(void *context) override { m_context = context; }
    // Valid for files of 11 bytes up to 1 GiB holding a picture of non-zero size.
    bool Open(const char *path) override;
    bool GetSize(int32_t *width, int32_t *height) override;
    bool Buffer() override;
    bool Decode(AVFrame **frame) override;
    void Close() override;
    void SetPts(int64_t ms) override { m_pts = ms; }

private:
    void *m_context = nullptr;
    std::string m_path;
    int64_t m_pts = 0;
    bool m_opened = false;
    int32_t m_width = 0;
    int32_t m_height = 0;
    int64_t m_fileSize = 0;
    std::vector<uint8_t> m_file;
    bool m_buffered = false;
};
