#pragma once

#include "iencodeoutput.h"

class COutput;

// The frame side of a stream output as the engine's frame cycle drives it. Holds no state of its
// own beyond the last copy of the output's settings.
class COutputEncodeFeed : public IEncodeOutput
{
public:
    explicit COutputEncodeFeed(COutput *output) : m_output(output) {}
    COutput *output() const { return m_output; }

    bool IsOutputRunning() override;
    int64_t RenderTexture(int32_t *width, int32_t *height) override;
    void SetRenderTexture(int64_t texture, int32_t width, int32_t height) override;
    const EncodeOutputSettings &EncodeSettings() override;
    int64_t LastFrameTime() override;
    void SetLastFrameTime(int64_t time) override;
    int64_t TakeFreeTexture() override;
    size_t QueuedFrameCount() override;
    void QueueFrame(int64_t texture, int64_t pts) override;
    bool ApplyPendingSettings() override;
    HRESULT StartOutput() override;
    HRESULT StopOutput() override;

private:
    COutput *m_output;
    EncodeOutputSettings m_settings;
};
