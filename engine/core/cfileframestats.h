#pragma once

#include "engine/playback/playbacktypes.h"
#include "reelboxtypes.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

class CAudioRender;
class CBaseInputSource;
class CVideoRender;

// The per-frame figures of a media file object and its status text: draws counted, frames shown
// per second, the longest update, draw and effect times of the last second, and the text the
// host asks for with GetStatusText. The render thread counts and builds the text; any thread
// asks for it.
class CFileFrameStats
{
public:
    // The play figures of the text's head, as the render thread sees them.
    struct Snapshot
    {
        PLAY_PROPERTY property{};
        int32_t playStatus = 0;
        int32_t asyncRefCount = 0;
        int32_t loopIndex = 0;
        int64_t trueDuration = 0;
        int64_t seekPos = 0;
        int64_t progressPos = 0;
        int64_t ptsPos = 0;
        bool loaded = false;
        bool seekDone = false;
    };

    // Times from tickNow() at the start of the step to now.
    void updateTook(uint32_t begin);
    void drawTook(uint32_t begin);
    void effectTook(int64_t ms);
    void drawCounted() { ++m_renderCount; }
    void resetDraws() { m_renderCount = 0; }
    void frameShown() { ++m_frameCount; }
    // The frames shown since the last call, per second.
    void updateFps();
    float fps() const { return m_fileFps.load(); }

    // The last text built, for a host that asks while the media is open or failed (settled); a
    // new one is asked for. E_FAIL while one is still asked for or not settled.
    HRESULT statusText(BSTR *text, bool settled);
    bool dumpRequested() const { return m_dumpRequested.load() != 0; }
    // The head of the text: the figures above and the play figures of the snapshot.
    std::string head(const Snapshot &snapshot) const;
    // The source's part of the text, and the picture's and sound's renderers' (null: no stream).
    static std::u16string streamsText(CBaseInputSource *source, CVideoRender *video, CAudioRender *audio);
    // Keeps the text (addresses masked, at most 8192 characters) and answers the request.
    void setDump(std::u16string dump);

private:
    int64_t m_renderCount = 0;
    int32_t m_frameCount = 0;
    uint32_t m_fpsTime = 0;
    std::atomic<float> m_fileFps{0.0f};
    uint32_t m_maxUpdateTime = 0;
    uint32_t m_updateWindowStart = 0;
    uint32_t m_maxDrawTime = 0;
    uint32_t m_drawWindowStart = 0;
    std::atomic<int64_t> m_maxEffectTime{0};
    std::mutex m_dumpLock;
    std::u16string m_dump;
    std::atomic<int32_t> m_dumpRequested{0};
};
