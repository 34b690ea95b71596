#include "cfilesyncview.h"

#include "engine/playback/playbacktypes.h"

#include <algorithm>

void CFileSyncView::publish(const View &view)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_view = view;
}

CFileSyncView::View CFileSyncView::published() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_view;
}

void CFileSyncView::report(View view, int32_t playStatus, int64_t *clock, int64_t *position, int32_t *state)
{
    int32_t reported;
    if (view.holdsEnd && playStatus == PS_PLAY_COMPLETE) {
        const int64_t frame = std::max<int64_t>(view.frameDuration, 100);
        view.clock -= frame;
        view.position -= frame;
        reported = PS_PLAYING;
    } else {
        reported = (playStatus == 2 || playStatus == 7 || playStatus == 8 || playStatus == 12 || playStatus == 13)
                       ? PS_PAUSED
                       : PS_PLAYING;
    }
    if (clock)
        *clock = view.clock;
    if (position)
        *position = view.position;
    if (state)
        *state = reported;
}
