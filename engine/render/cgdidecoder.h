#pragma once

#include "cpicturedecoderbase.h"

#include <string>
#include <vector>

// The general picture decoder (every format FFmpeg's image decoders read): BGR24 frames with
// rows aligned to 16 bytes, fitted into the maximum texture size.
class CGdiDecoder : public CPictureDecoderBase
{
public:
    CGdiDecoder() = default;
    ~CGdiDecoder() override;

    // Valid for files of 11 bytes up to 1 GiB holding a picture of non-zero size.
    bool Open(const char *path) override;
    bool Buffer() override;
    bool Decode(AVFrame **frame) override;
    void Close() override;

private:
    std::vector<uint8_t> m_file;
    bool m_buffered = false;
};
