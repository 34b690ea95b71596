#pragma once

#include "iimagedecoder.h"

#include <string>
#include <vector>

// The decoder whose frames go straight to the renderer: the whole picture at its own size as
// 32-bit BGRA frames, which the renderer copies as they are.
class D3DImageDecoder : public IImageDecoder
{
public:
    D3DImageDecoder() = default;
    ~D3DImageDecoder() override;

    void SetContext(void *context) override { m_context = context; }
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
    std::vector<uint8_t> m_file;
};
