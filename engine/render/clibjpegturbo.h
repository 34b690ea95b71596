#pragma once

#include "iimagedecoder.h"

#include <cstdio>
#include <string>
#include <vector>

// JPEG pictures through libjpeg (header) and TurboJPEG (pixels): pictures that need no fitting
// keep their YUV layout (4:2:0, 4:2:2, 4:4:4, full range) for the GPU to convert; fitted,
// grey and other pictures become RGB24 at the largest scale that fits.
class CLibJpegTurbo : public IImageDecoder
{
public:
    CLibJpegTurbo() = default;
    ~CLibJpegTurbo() override;

    void SetContext(void *context) override { m_context = context; }
    // Valid for files of 11 bytes up to 1 GiB whose header gives a positive size.
    bool Open(const char *path) override;
    bool GetSize(int32_t *width, int32_t *height) override;
    bool Buffer() override;
    // A damaged picture fails instead of coming out half decoded.
    bool Decode(AVFrame **frame) override;
    void Close() override;
    void SetPts(int64_t ms) override { m_pts = ms; }

private:
    void *m_context = nullptr;
    std::string m_path;
    int64_t m_pts = 0;
    FILE *m_file = nullptr;
    int64_t m_fileSize = 0;
    std::vector<uint8_t> m_buffer;
    bool m_buffered = false;
    bool m_opened = false;
    int32_t m_width = 0;
    int32_t m_height = 0;
    int32_t m_components = 0;
};
