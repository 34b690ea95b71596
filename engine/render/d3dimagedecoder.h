#pragma once

#include "cpicturedecoderbase.h"

#include <string>
#include <vector>

// The decoder whose frames go straight to the renderer: the whole picture at its own size as
// 32-bit BGRA frames, which the renderer copies as they are.
class D3DImageDecoder : public CPictureDecoderBase
{
public:
    D3DImageDecoder() = default;
    ~D3DImageDecoder() override;

    bool Open(const char *path) override;
    bool Buffer() override;
    bool Decode(AVFrame **frame) override;
    void Close() override;

private:
    std::vector<uint8_t> m_file;
};
