#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>

// The frames an output has been handed and the textures it gave back, shared by the render
// thread and the output's own thread, each list under its own lock.
class COutputFrameQueue
{
public:
    struct Frame
    {
        int64_t texture = 0;
        int64_t pts = 0;
    };

    void push(int64_t texture, int64_t pts);
    // The oldest frame; false when none waits.
    bool pop(Frame *frame);
    size_t size();
    // A texture read and given back, for the next frame.
    void giveBack(int64_t texture);
    // 0 when none was given back.
    int64_t takeFree();
    // Every texture of both lists, which are emptied (to be released through the renderer).
    std::deque<int64_t> takeAll();

private:
    std::mutex m_frameLock;
    std::deque<Frame> m_frames;
    std::mutex m_freeLock;
    std::deque<int64_t> m_free;
};
