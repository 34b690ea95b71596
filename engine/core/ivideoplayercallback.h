#pragma once

#include "reelboxtypes.h"

class IZorvaneRenderItem;
class IZorvaneFile;
class CMediaSample;

// Implemented by the host; no reference counting. The engine expects no result from any call.
class IVideoPlayerCallback
{
public:
    // Render thread, once per frame for each notified render item. The host may rewrite the
    // record; a changed record is taken back into the item.
    virtual void OnRenderNotify(IZorvaneRenderItem *item, int32_t code, int64_t renderClock, RenderNotifyRecord *record) = 0;
    // Play-status thread (or the posting thread for synchronous records). The record lives
    // only during the call.
    virtual void OnPlayStatus(EnginePlayStatus *status) = 0;
    // A memory-image source's own thread, asking for the next picture of the file.
    virtual void OnRequestImage(IZorvaneFile *file, void *request, CMediaSample *sample) = 0;
    // Any engine thread that writes a log line; level is always 2. Must not block.
    virtual void OnLogMessage(int32_t level, const char16_t *line) = 0;

protected:
    ~IVideoPlayerCallback() = default;
};
