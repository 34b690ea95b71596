#pragma once

#include <cstdint>
#include <mutex>

// What a media file object reports of its place on the clock (GetSyncInfo, GetCurrentPosition) as
// the render thread saw it: published after every update so that other threads read it under
// its lock instead of the render thread's fields.
class CFileSyncView
{
public:
    struct View
    {
        int64_t clock = 0;
        int64_t position = 0;
        // A stream file without sound that holds its last frame at the end (end mode 1)
        bool holdsEnd = false;
        int64_t frameDuration = 0;
    };

    void publish(const View &view);
    View published() const;
    // The clock, position and state (playing or paused) reported for the view in the play
    // state: a held last frame counts as playing, one frame before the end.
    static void report(View view, int32_t playStatus, int64_t *clock, int64_t *position, int32_t *state);

private:
    mutable std::mutex m_lock;
    View m_view;
};
