#pragma once

#include "cpicturedecoderbase.h"

#include <cstdio>
#include <string>
#include <vector>

// JPEG pictures through libjpeg (header) and TurboJPEG (pixels): pictures that need no fitting
// keep their YUV layout (4:2:0, 4:2:2, 4:4:4, full range) for the GPU to convert; fitted,
// grey and other pictures become RGB24 at the largest scale that fits.
class CLibJpegTurbo : public CPictureDecoderBase
{
public:
    CLibJpegTurbo() = default;
    ~CLibJpegTurbo() override;

    // Valid for files of 11 bytes up to 1 GiB whose header gives a positive size.
    bool Open(const char *path) override;
    bool Buffer() override;
    // A damaged picture fails instead of coming out half decoded.
    bool Decode(AVFrame **frame) override;
    void Close() override;

private:
    FILE *m_file = nullptr;
    std::vector<uint8_t> m_buffer;
    bool m_buffered = false;
    int32_t m_components = 0;
};
