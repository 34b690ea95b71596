#pragma once

#include "ffmuxer.h"

// Pushes FLV to an RTMP server; connects in open. A lost connection is retried every few seconds
// with ten attempts in a row, reported through play-status records of category 6 naming the
// owner: 24 retrying, 25 reconnected, 26 given up.
class FFRtmpMuxer : public FFMuxer
{
public:
    static constexpr int kStatusRetrying = 24;
    static constexpr int kStatusRecovered = 25;
    static constexpr int kStatusGivenUp = 26;
    static constexpr int kRetries = 10;

    explicit FFRtmpMuxer(const std::string &url);
    ~FFRtmpMuxer() override;

    void close() override;
    // Pause between attempts (3 s by default).
    void setRetryDelayMs(int ms) { m_retryDelayMs = ms; }
    int retriesLeft() const { return m_retries.load(); }

protected:
    int ThreadProc() override;

private:
    void postStatus(int code);

    std::atomic<int> m_retries{kRetries};
    int m_retryDelayMs = 3000;
};
