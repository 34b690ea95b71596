#include "ccallbackforwarder.h"

void CCallbackForwarder::OnRenderNotify(IZorvaneRenderItem *item, int32_t code, int64_t renderClock,
                                        RenderNotifyRecord *record)
{
    if (IVideoPlayerCallback *target = m_host.load())
        target->OnRenderNotify(item, code, renderClock, record);
}

void CCallbackForwarder::OnPlayStatus(EnginePlayStatus *status)
{
    if (IVideoPlayerCallback *target = m_host.load())
        target->OnPlayStatus(status);
}

void CCallbackForwarder::OnRequestImage(IZorvaneFile *file, void *request, CMediaSample *sample)
{
    if (IVideoPlayerCallback *target = m_host.load())
        target->OnRequestImage(file, request, sample);
}

void CCallbackForwarder::OnLogMessage(int32_t level, const char16_t *line)
{
    if (IVideoPlayerCallback *target = m_host.load())
        target->OnLogMessage(level, line);
}
