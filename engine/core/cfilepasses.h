#pragma once

#include "engine/playback/playbacktypes.h"

#include <atomic>
#include <climits>
#include <cstdint>

// The passes of a media file object through its media: the probed and the measured length of one
// pass, the loop range, the passes counted and the offset they add to the media time, whether a
// loop is played by seeking or by a source that loops by itself, and the seams of such a source.
// The render thread keeps it; the open thread sets the durations and loop range an open finds.
class CFilePasses
{
public:
    // Durations (ms). The true duration is the measured length of one pass, -1 before it is known.
    int64_t mediaDuration() const { return m_mediaDuration.load(); }
    void setMediaDuration(int64_t duration) { m_mediaDuration = duration; }
    int64_t trueDuration() const { return m_trueDuration.load(); }
    void setTrueDuration(int64_t duration) { m_trueDuration = duration; }
    // The measured length of a pass, else the probed one.
    int64_t passDuration() const { return m_trueDuration > 0 ? m_trueDuration.load() : m_mediaDuration.load(); }
    // The length the play property plays: measuredEnd is the renderers' measured end (INT64_MIN
    // when they cannot be asked).
    int64_t playLength(const PLAY_PROPERTY &property, int64_t measuredEnd) const;
    // Length of one pass: the in-out range when in force, else the media's duration.
    int64_t passLengthOf(const PLAY_PROPERTY &property) const;
    // Whether the play ends before the source reaches the end of its first pass.
    bool endsInFirstPass(const PLAY_PROPERTY &property) const;

    // The loop range: the in and out points, else from 0 to the shortest of the durations and
    // limit (ignored when not positive).
    int64_t loopStart() const { return m_loopStart.load(); }
    int64_t loopEnd() const { return m_loopEnd.load(); }
    int64_t range() const { return m_loopEnd - m_loopStart; }
    void setLoopBounds(const PLAY_PROPERTY &property, int64_t limit);
    // The media time of a position on the play's own timeline.
    int64_t mediaTime(int64_t timelinePos) const;

    // The passes counted and the time they add.
    int32_t index() const { return m_loopIndex; }
    int64_t offset() const { return m_loopOffset; }
    void clearCount();
    void setCount(int64_t loops);
    // A seek to elapsed (ms after the play's start): the pass it lands in is counted; the file
    // position inside it, or fallback when no range is known.
    int64_t placeSeek(int64_t elapsed, int64_t fallback);
    // The count a completed play by length or count stands at.
    void countCompleted(const PLAY_PROPERTY &property);
    // A restart after the end of a pass played without seeking.
    void countRestart();
    // Closed: no passes counted, no seam passed.
    void reset();

    // Whether a loop is played by seeking (else the source loops by itself).
    bool seekLoop() const { return m_seekLoop; }
    // Decides it for the play property; true when the source loops the in-out range itself.
    bool decideSeekLoop(const PLAY_PROPERTY &property, bool preview);
    // The passes a loop by seeking stands at, at position on the play's timeline.
    int64_t seekLoopsAt(int64_t position, int64_t start, int64_t end, bool inOut, bool bothDone) const;
    // Whether a play at m (ms on the program, else on its own timeline) seeks again when its play
    // property changes from old (of length oldLength): its window or loop range moved under it.
    bool needsReseek(const PLAY_PROPERTY &old, const PLAY_PROPERTY &property, int64_t oldLength, int64_t m,
                     bool onProgram) const;
    // True when a play by count or length counts the passes the source loops by itself.
    bool passesCounted(const PLAY_PROPERTY &property, bool onProgram) const;
    // Whether the next seam completes a whole-file play by count.
    bool countEndsAtSeam(const PLAY_PROPERTY &property, int64_t length, bool onProgram) const;

    // Seams of a source that loops by itself: the sum of the passes the renderers played on
    // through without a restart (their times run on by it).
    int64_t baseUs() const { return m_passBaseUs; }
    int64_t baseMs() const { return (m_passBaseUs + 500) / 1000; }
    void resetSeams();
    // After a play completed at a seam: the last media time its pictures may show.
    int64_t endLimitMs() const { return m_passEndLimitMs; }
    // The last media time before the seam at boundaryUs (-1: not known) that completes the play.
    int64_t limitMs(int64_t boundaryUs, bool inOut, int32_t framePeriod) const;
    // Passes the seam at boundaryUs once the media time reached it; passMs is the pass's length.
    bool crossSeam(int64_t boundaryUs, int64_t mediaPosMs, int64_t *passMs);
    // Counts the pass crossed; true when it completes the play (its pictures stop before the seam).
    bool countPass(int64_t passMs, bool completes, int32_t framePeriod);

private:
    // Written by the open thread too (the duration and loop bounds an open finds), read by the
    // render thread and GetDuration on any thread
    std::atomic<int64_t> m_mediaDuration{0};
    std::atomic<int64_t> m_trueDuration{-1};
    std::atomic<int64_t> m_loopStart{0};
    std::atomic<int64_t> m_loopEnd{0};
    int32_t m_loopIndex = 0;
    int64_t m_loopOffset = 0;
    int64_t m_passBaseUs = 0;
    int64_t m_lastSeamMs = 0;
    int64_t m_passEndLimitMs = INT64_MAX;
    bool m_seekLoop = true;
};
