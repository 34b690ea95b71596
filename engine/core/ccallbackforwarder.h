#pragma once

#include "ivideoplayercallback.h"

#include <atomic>

// The facade's own callback: every engine object calls back through it, and it forwards each
// call to the host callback when one is registered (and drops it otherwise). Registering later
// therefore takes effect for all existing objects at once.
class CCallbackForwarder : public IVideoPlayerCallback
{
public:
    void setHost(IVideoPlayerCallback *host) { m_host.store(host); }
    IVideoPlayerCallback *host() const { return m_host.load(); }

    void OnRenderNotify(IZorvaneRenderItem *item, int32_t code, int64_t renderClock, RenderNotifyRecord *record) override;
    void OnPlayStatus(EnginePlayStatus *status) override;
    void OnRequestImage(IZorvaneFile *file, void *request, CMediaSample *sample) override;
    void OnLogMessage(int32_t level, const char16_t *line) override;

private:
    std::atomic<IVideoPlayerCallback *> m_host{nullptr};
};
