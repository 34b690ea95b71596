#include "playerpacketqueue.h"

#include <SDL2/SDL_mutex.h>

extern "C" {
#include <libavcodec/packet.h>
}

namespace {
// Its address is the flush marker's data pointer
uint8_t playerPacketQueueFlushMarker;
} // namespace

PlayerPacketQueue::~PlayerPacketQueue()
{
    destroy();
}

bool PlayerPacketQueue::isFlush(const AVPacket *packet)
{
    return packet && packet->data == &playerPacketQueueFlushMarker;
}

bool PlayerPacketQueue::init()
{
    m_mutex = SDL_CreateMutex();
    m_cond = SDL_CreateCond();
    m_abortRequest = true;
    return m_mutex && m_cond;
}

void PlayerPacketQueue::destroy()
{
    if (m_mutex)
        flush();
    if (m_mutex)
        SDL_DestroyMutex(m_mutex);
    if (m_cond)
        SDL_DestroyCond(m_cond);
    m_mutex = nullptr;
    m_cond = nullptr;
}

int PlayerPacketQueue::putLocked(AVPacket *packet)
{
    if (m_abortRequest)
        return -1;
    Node *node = new Node{packet, nullptr, 0};
    if (isFlush(packet))
        ++m_serial;
    node->serial = m_serial;
    if (!m_last)
        m_first = node;
    else
        m_last->next = node;
    m_last = node;
    ++m_count;
    m_size += packet->size + static_cast<int>(sizeof(Node));
    m_duration += packet->duration;
    SDL_CondSignal(m_cond);
    return 0;
}

int PlayerPacketQueue::put(AVPacket *packet)
{
    AVPacket *own = av_packet_alloc();
    if (!own) {
        av_packet_unref(packet);
        return -1;
    }
    av_packet_move_ref(own, packet);
    SDL_LockMutex(m_mutex);
    const int result = putLocked(own);
    SDL_UnlockMutex(m_mutex);
    if (result < 0)
        av_packet_free(&own);
    return result;
}

int PlayerPacketQueue::putNull(int streamIndex)
{
    AVPacket *packet = av_packet_alloc();
    if (!packet)
        return -1;
    packet->stream_index = streamIndex;
    const int result = put(packet);
    av_packet_free(&packet);
    return result;
}

int PlayerPacketQueue::putFlush()
{
    AVPacket *marker = av_packet_alloc();
    if (!marker)
        return -1;
    marker->data = &playerPacketQueueFlushMarker;
    SDL_LockMutex(m_mutex);
    const int result = putLocked(marker);
    SDL_UnlockMutex(m_mutex);
    if (result < 0)
        av_packet_free(&marker);
    return result;
}

int PlayerPacketQueue::get(AVPacket *packet, bool block, int *serial)
{
    int result;
    SDL_LockMutex(m_mutex);
    for (;;) {
        if (m_abortRequest) {
            result = -1;
            break;
        }
        Node *node = m_first;
        if (node) {
            m_first = node->next;
            if (!m_first)
                m_last = nullptr;
            --m_count;
            m_size -= node->packet->size + static_cast<int>(sizeof(Node));
            m_duration -= node->packet->duration;
            av_packet_unref(packet);
            av_packet_move_ref(packet, node->packet);
            if (serial)
                *serial = node->serial;
            av_packet_free(&node->packet);
            delete node;
            result = 1;
            break;
        }
        if (!block) {
            result = 0;
            break;
        }
        SDL_CondWait(m_cond, m_mutex);
    }
    SDL_UnlockMutex(m_mutex);
    return result;
}

void PlayerPacketQueue::flush()
{
    SDL_LockMutex(m_mutex);
    for (Node *node = m_first; node;) {
        Node *next = node->next;
        av_packet_free(&node->packet);
        delete node;
        node = next;
    }
    m_first = m_last = nullptr;
    m_count = 0;
    m_size = 0;
    m_duration = 0;
    SDL_UnlockMutex(m_mutex);
}

void PlayerPacketQueue::abort()
{
    SDL_LockMutex(m_mutex);
    m_abortRequest = true;
    SDL_CondSignal(m_cond);
    SDL_UnlockMutex(m_mutex);
}

void PlayerPacketQueue::start()
{
    SDL_LockMutex(m_mutex);
    m_abortRequest = false;
    SDL_UnlockMutex(m_mutex);
    putFlush();
}
