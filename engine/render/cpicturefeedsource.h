#pragma once

#include "cpictureworkersource.h"

#include <atomic>
#include <cstdint>

// Base of the picture sources fed from outside the engine (host pictures, Spout senders,
// shared-memory producers): one worker queues the pictures. It keeps its own run flag, state,
// size and seek request, so Abort does not stop it.
class CPictureFeedSource : public CPictureWorkerSource
{
public:
    ~CPictureFeedSource() override;

    void Uninit() override { resetState(); }
    void Seek(int64_t position) override;
    int64_t GetCurrentPosition() override { return m_current; }

protected:
    CPictureFeedSource();

    // Init's common part: the given state, no size, no seek, ready to run.
    void resetFeed(int32_t state);
    // Open's common end: the queue runs and the source counts as opened.
    void openFeed(const char *queueName);
    // For the worker: a pending seek empties the queue behind a flush marker; true when one was taken
    // (its position is m_ownSeekPosition).
    bool takeSeek();
    static void feedSleep(int ms);

    std::atomic<bool> m_ownRunning{true};
    std::atomic<int32_t> m_ownState{0};
    std::atomic<int64_t> m_ownSeekPosition{-1};
    std::atomic<bool> m_ownSeekPending{false};
    std::atomic<int64_t> m_current{0};
};
