#include "coutputframequeue.h"

void COutputFrameQueue::push(int64_t texture, int64_t pts)
{
    std::lock_guard<std::mutex> guard(m_frameLock);
    m_frames.push_back(Frame{texture, pts});
}

bool COutputFrameQueue::pop(Frame *frame)
{
    std::lock_guard<std::mutex> guard(m_frameLock);
    if (m_frames.empty())
        return false;
    *frame = m_frames.front();
    m_frames.pop_front();
    return true;
}

size_t COutputFrameQueue::size()
{
    std::lock_guard<std::mutex> guard(m_frameLock);
    return m_frames.size();
}

void COutputFrameQueue::giveBack(int64_t texture)
{
    if (texture == 0)
        return;
    std::lock_guard<std::mutex> guard(m_freeLock);
    m_free.push_back(texture);
}

int64_t COutputFrameQueue::takeFree()
{
    std::lock_guard<std::mutex> guard(m_freeLock);
    if (m_free.empty())
        return 0;
    const int64_t texture = m_free.front();
    m_free.pop_front();
    return texture;
}

std::deque<int64_t> COutputFrameQueue::takeAll()
{
    std::deque<int64_t> all;
    {
        std::lock_guard<std::mutex> guard(m_frameLock);
        for (const Frame &frame : m_frames)
            all.push_back(frame.texture);
        m_frames.clear();
    }
    std::lock_guard<std::mutex> guard(m_freeLock);
    all.insert(all.end(), m_free.begin(), m_free.end());
    m_free.clear();
    return all;
}
