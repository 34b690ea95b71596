#pragma once

#include <cstdint>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
}

struct SDL_mutex;
struct SDL_cond;
class PlayerPacketQueue;

// A decoded picture, sound block or subtitle of the preview player.
struct PlayerFrame
{
    AVFrame *frame = nullptr;
    AVSubtitle sub{};
    int serial = 0;
    // Seconds; NAN when unknown
    double pts = 0;
    double duration = 0;
    int64_t pos = 0;
    int width = 0;
    int height = 0;
    int format = 0;
    AVRational sar{0, 1};
    bool uploaded = false;
    bool flipVertical = false;
};

// Ring of at most 16 decoded frames between a decoder thread and the player's output.
class PlayerFrameQueue
{
public:
    static constexpr int kMaxSize = 16;

    PlayerFrameQueue() = default;
    ~PlayerFrameQueue();
    PlayerFrameQueue(const PlayerFrameQueue &) = delete;
    PlayerFrameQueue &operator=(const PlayerFrameQueue &) = delete;

    bool init(PlayerPacketQueue *packets, int maxSize, bool keepLast);
    void destroy();
    // Wakes waiters (the packet queue was aborted).
    void signal();
    PlayerFrame *peek();
    PlayerFrame *peekNext();
    PlayerFrame *peekLast();
    // Waits for room; null when the packet queue is aborted.
    PlayerFrame *peekWritable();
    // Waits for a frame beyond the shown one; null when aborted.
    PlayerFrame *peekReadable();
    void push();
    void next();
    int remaining() const { return m_size - m_rindexShown; }
    int64_t lastPosition();
    SDL_mutex *mutex() const { return m_mutex; }
    bool shown() const { return m_rindexShown != 0; }

private:
    static void unrefItem(PlayerFrame *frame);

    PlayerFrame m_queue[kMaxSize];
    int m_rindex = 0;
    int m_windex = 0;
    int m_size = 0;
    int m_maxSize = 0;
    bool m_keepLast = false;
    int m_rindexShown = 0;
    SDL_mutex *m_mutex = nullptr;
    SDL_cond *m_cond = nullptr;
    PlayerPacketQueue *m_packets = nullptr;
};
