#pragma once

#include "cbaseinputsource.h"
#include "cqueue.h"
#include "cthread.h"

#include <atomic>
#include <cstdint>

// Base of the picture sources fed from outside the engine (host pictures, Spout senders,
// shared-memory producers): one worker queues the pictures. It keeps its own run flag, state,
// size and seek request, so Abort does not stop it.
class CPictureFeedSource : public CBaseInputSource, public CThread
{
public:
    ~CPictureFeedSource() override;

    void Uninit() override { resetState(); }
    void Close() override;
    void Play() override;
    void Pause() override;
    void Seek(int64_t position) override;
    int64_t GetCurrentPosition() override { return m_current; }
    int64_t GetDuration() override { return 0; }
    int32_t GetPlayStatus() override { return m_ownState; }
    CQueue *GetVideoQueue() override { return &m_queue; }
    CQueue *GetAudioQueue() override { return nullptr; }
    bool GetVideoFormat(int32_t *pixelFormat, int32_t *width, int32_t *height, float *aspect) override;
    bool GetAudioFormat(int32_t *, int64_t *, int32_t *, int32_t *) override { return false; }
    bool GetFileInfo(FILE_INFO *) override { return false; }
    void SetPlayProperty(const PLAY_PROPERTY &property) override { m_playProperty = property; }

protected:
    CPictureFeedSource() = default;

    // Init's common part: the given state, no size, no seek, ready to run.
    void resetFeed(int32_t state);
    // Open's common end: the queue runs and the source counts as opened.
    void openFeed(const char *queueName);
    // Clone's common end: the copy takes the owner and play property, or goes when it did not open.
    CBaseInputSource *finishClone(CPictureFeedSource *copy, bool opened);
    // For the worker: a pending seek empties the queue behind a flush marker; true when one was taken
    // (its position is m_ownSeekPosition).
    bool takeSeek();
    // Stops a running worker; derived destructors call it while their members still exist.
    void stopWorker();
    // Wakes a worker blocked outside the queue, before it is stopped.
    virtual void wakeWorker() {}
    static void feedSleep(int ms);

    CQueue m_queue;
    std::atomic<bool> m_ownRunning{true};
    std::atomic<int32_t> m_ownState{0};
    std::atomic<int32_t> m_width{0};
    std::atomic<int32_t> m_height{0};
    std::atomic<int32_t> m_pixelFormat{-1};
    std::atomic<int64_t> m_ownSeekPosition{-1};
    std::atomic<bool> m_ownSeekPending{false};
    std::atomic<int64_t> m_current{0};
};
