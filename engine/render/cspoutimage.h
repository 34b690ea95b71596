#pragma once

#include "cbaseinputsource.h"
#include "cqueue.h"
#include "cthread.h"

#include <atomic>
#include <cstdint>
#include <string>

// The media source of pictures another program publishes under a Spout sender name. The worker
// keeps one receiver for the name, takes each new picture as an RGBA frame (time stamp 0) and
// tries again every 10 ms while the sender is missing, so a sender that starts later is picked
// up. Keeps its own run flag, state and positions, so Abort does not stop it.
class CSpoutImage : public CBaseInputSource, public CThread
{
public:
    CSpoutImage();
    ~CSpoutImage() override;

    bool Init() override;
    void Uninit() override { resetState(); }
    CBaseInputSource *Clone() override;
    void Close() override;
    void Play() override;
    void Pause() override;
    void Seek(int64_t position) override;
    int64_t GetCurrentPosition() override { return m_current; }
    int64_t GetDuration() override { return 0; }
    int32_t GetPlayStatus() override { return m_ownState; }
    int32_t GetSourceKind() override { return m_live ? 1 : 2; }
    CQueue *GetVideoQueue() override { return &m_queue; }
    CQueue *GetAudioQueue() override { return nullptr; }
    bool GetVideoFormat(int32_t *pixelFormat, int32_t *width, int32_t *height, float *aspect) override;
    bool GetAudioFormat(int32_t *, int64_t *, int32_t *, int32_t *) override { return false; }
    bool GetFileInfo(FILE_INFO *) override { return false; }
    void SetPlayProperty(const PLAY_PROPERTY &property) override { m_playProperty = property; }

    // Never fails: the sender may start later. State 1.
    bool Open(const std::u16string &name, int32_t width, int32_t height, int64_t playDuration, bool live);

    // Pictures received from the sender so far.
    int64_t receivedFrames() const { return m_received; }

protected:
    int ThreadProc() override;

private:
    std::u16string m_name;
    CQueue m_queue;
    std::atomic<bool> m_ownRunning{true};
    std::atomic<int32_t> m_ownState{0};
    std::atomic<int32_t> m_width{0};
    std::atomic<int32_t> m_height{0};
    std::atomic<int64_t> m_ownSeekPosition{-1};
    std::atomic<bool> m_ownSeekPending{false};
    std::atomic<int64_t> m_current{0};
    std::atomic<int64_t> m_received{0};
    bool m_live = false;
};
