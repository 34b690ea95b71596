#pragma once

#include <cstdint>

struct AVPacket;
struct SDL_mutex;
struct SDL_cond;

// Packet queue of the preview player, one per stream kind. A flush marker (the process-wide
// marker packet) starts a new serial; every packet carries the serial it was queued under.
class PlayerPacketQueue
{
public:
    PlayerPacketQueue() = default;
    ~PlayerPacketQueue();
    PlayerPacketQueue(const PlayerPacketQueue &) = delete;
    PlayerPacketQueue &operator=(const PlayerPacketQueue &) = delete;

    // Creates the lock; starts aborted. False when SDL cannot make the lock.
    bool init();
    void destroy();
    // Takes the packet's reference (also on failure). -1 while aborted.
    int put(AVPacket *packet);
    // An empty packet for the stream: the end marker for its decoder.
    int putNull(int streamIndex);
    int putFlush();
    // 1 with a packet (and its serial), 0 when nothing is there and block is false, -1 aborted.
    int get(AVPacket *packet, bool block, int *serial);
    void flush();
    void abort();
    // Clears the abort request and puts the flush marker.
    void start();

    int count() const { return m_count; }
    int size() const { return m_size; }
    int64_t duration() const { return m_duration; }
    bool aborted() const { return m_abortRequest; }
    // Read by the clocks through this address.
    const int *serialAddress() const { return &m_serial; }
    int serial() const { return m_serial; }

    // The process-wide flush marker, recognised by its data pointer.
    static bool isFlush(const AVPacket *packet);

private:
    struct Node
    {
        AVPacket *packet;
        Node *next;
        int serial;
    };
    int putLocked(AVPacket *packet);

    Node *m_first = nullptr;
    Node *m_last = nullptr;
    int m_count = 0;
    int m_size = 0;
    int64_t m_duration = 0;
    volatile bool m_abortRequest = true;
    int m_serial = 0;
    SDL_mutex *m_mutex = nullptr;
    SDL_cond *m_cond = nullptr;
};
