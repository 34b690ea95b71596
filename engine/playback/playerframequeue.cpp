#include "playerframequeue.h"

#include "playerpacketqueue.h"

#include <SDL2/SDL_mutex.h>

#include <algorithm>

PlayerFrameQueue::~PlayerFrameQueue()
{
    destroy();
}

void PlayerFrameQueue::unrefItem(PlayerFrame *frame)
{
    if (frame->frame)
        av_frame_unref(frame->frame);
    avsubtitle_free(&frame->sub);
}

bool PlayerFrameQueue::init(PlayerPacketQueue *packets, int maxSize, bool keepLast)
{
    m_mutex = SDL_CreateMutex();
    m_cond = SDL_CreateCond();
    if (!m_mutex || !m_cond)
        return false;
    m_packets = packets;
    m_maxSize = std::min(maxSize, kMaxSize);
    m_keepLast = keepLast;
    m_rindex = m_windex = m_size = m_rindexShown = 0;
    for (int i = 0; i < m_maxSize; ++i)
        if (!(m_queue[i].frame = av_frame_alloc()))
            return false;
    return true;
}

void PlayerFrameQueue::destroy()
{
    for (PlayerFrame &frame : m_queue) {
        unrefItem(&frame);
        av_frame_free(&frame.frame);
    }
    if (m_mutex)
        SDL_DestroyMutex(m_mutex);
    if (m_cond)
        SDL_DestroyCond(m_cond);
    m_mutex = nullptr;
    m_cond = nullptr;
}

void PlayerFrameQueue::signal()
{
    SDL_LockMutex(m_mutex);
    SDL_CondSignal(m_cond);
    SDL_UnlockMutex(m_mutex);
}

PlayerFrame *PlayerFrameQueue::peek()
{
    return &m_queue[(m_rindex + m_rindexShown) % m_maxSize];
}

PlayerFrame *PlayerFrameQueue::peekNext()
{
    return &m_queue[(m_rindex + m_rindexShown + 1) % m_maxSize];
}

PlayerFrame *PlayerFrameQueue::peekLast()
{
    return &m_queue[m_rindex];
}

PlayerFrame *PlayerFrameQueue::peekWritable()
{
    SDL_LockMutex(m_mutex);
    while (m_size >= m_maxSize && !m_packets->aborted())
        SDL_CondWait(m_cond, m_mutex);
    SDL_UnlockMutex(m_mutex);
    if (m_packets->aborted())
        return nullptr;
    return &m_queue[m_windex];
}

PlayerFrame *PlayerFrameQueue::peekReadable()
{
    SDL_LockMutex(m_mutex);
    while (m_size - m_rindexShown <= 0 && !m_packets->aborted())
        SDL_CondWait(m_cond, m_mutex);
    SDL_UnlockMutex(m_mutex);
    if (m_packets->aborted())
        return nullptr;
    return &m_queue[(m_rindex + m_rindexShown) % m_maxSize];
}

void PlayerFrameQueue::push()
{
    if (++m_windex == m_maxSize)
        m_windex = 0;
    SDL_LockMutex(m_mutex);
    ++m_size;
    SDL_CondSignal(m_cond);
    SDL_UnlockMutex(m_mutex);
}

void PlayerFrameQueue::next()
{
    if (m_keepLast && !m_rindexShown) {
        m_rindexShown = 1;
        return;
    }
    unrefItem(&m_queue[m_rindex]);
    if (++m_rindex == m_maxSize)
        m_rindex = 0;
    SDL_LockMutex(m_mutex);
    --m_size;
    SDL_CondSignal(m_cond);
    SDL_UnlockMutex(m_mutex);
}

int64_t PlayerFrameQueue::lastPosition()
{
    PlayerFrame *frame = &m_queue[m_rindex];
    if (m_rindexShown && frame->serial == *m_packets->serialAddress())
        return frame->pos;
    return -1;
}
