// Media file object: the play-state machine's frame step (automatic open, start, ends, counts,
// buffering, loops and seeks settling).
#include "cfileplayer.h"

#include "filerenderutils.h"

#include "engine/playback/caudiorender.h"
#include "engine/playback/cbaseinputsource.h"
#include "ccallrecord.h"
#include "cengineclock.h"
#include "cenginelog.h"
#include "cfileframestats.h"
#include "cfilesound.h"
#include "cfilesourcespec.h"
#include "cplaystatusevent.h"
#include "crenderitem.h"
#include "engine/playback/cvideorender.h"
#include "ivideoplayercallback.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <thread>

using namespace filerender;

bool CFilePlayer::advance(int64_t position, IZorvaneRenderItem *item, const RenderItemProperties *state)
{
    if (inFlight())
        return false;
    const PLAY_PROPERTY property = item ? m_playProperty : PLAY_PROPERTY{0, 0, 0, 0x7fffffff, 0, 0, 0, 0, 0, 0};
    const int64_t length = playLength(property);
    const int64_t start = property.llStartTime;
    const int64_t end = endOf(start, length);
    const int32_t open = m_host.playOpenState();

    // Automatic open
    if (!m_host.playSource() && m_host.playSourceKind() != 0 && open == 0) {
        bool openNow = false;
        const std::u16string path = m_host.playPath();
        const bool liveInput = m_host.playSourceKind() == 3 || m_host.playSourceKind() == 4 ||
                               m_host.playSourceKind() == 6 ||
                               (m_host.playSourceKind() == 1 && !CFileSourceSpec::isLocalPath(path));
        if (liveInput) {
            if (m_bAlwaysOpen.load())
                openNow = true;
            else if (m_programTime >= 0)
                openNow = m_pfnCanOpen && m_pfnCanOpen(m_pCanOpenUser, m_host.playFile());
            else
                openNow = position >= start && position < end;
        } else if (item) {
            // A length counted in plays of the media is not known before the first open: the
            // file opens from its lead time on (the item's own length bounds it when given)
            const int64_t openEnd =
                length > 0 ? end : (property.llDuration > 0 ? endOf(start, property.llDuration) : INT64_MAX);
            if (m_programTime >= 0)
                openNow = position >= start - kLead && position < openEnd;
            else
                openNow = length <= 0 || (position >= start && position < end);
        }
        if (openNow && !m_host.playCloseRequested() && m_host.playAcceptsCalls())
            m_host.playOpenNow();
        return false;
    }
    if (!isOpened())
        return false;

    // First step after an open: the source delivers, the first picture is held
    if (m_bStartPending) {
        CRenderItem *renderItem = item ? dynamic_cast<CRenderItem *>(item) : nullptr;
        const bool bound = renderItem && renderItem->current().destination;
        if ((m_host.playSourceKind() != 4 && m_host.playSourceKind() != 5 && m_host.playSourceKind() != 6) || bound) {
            if (m_host.playDecodes()) {
                if (isLive()) {
                    if (m_sound.active())
                        m_sound.render()->Play();
                    if (m_host.playHasVideo())
                        m_video.Play();
                } else {
                    if (m_sound.active())
                        m_sound.render()->Pause();
                    if (m_host.playHasVideo())
                        m_video.Pause();
                }
                if (m_host.playSource())
                    m_host.playSource()->Play();
            }
            m_bStartPending = false;
        }
    }

    // End tests
    bool audioDone = false, videoDone = false;
    endFlags(property, position, false, &audioDone, &videoDone);
    const bool bothDone = audioDone && videoDone;

    // A stream that ended with an error closes the object
    if (m_host.playDecodes() && ((m_sound.active() && audioDone && m_sound.render()->GetEndError() != 0) ||
                                 (m_host.playHasVideo() && videoDone && m_video.GetEndError() != 0))) {
        m_host.playCloseOnFault();
        return false;
    }

    m_bLoaded = loadedTest();
    if (m_bLoaded && m_reopenState == 1) {
        const std::u16string path = m_host.playPath();
        if (endsWith(lower(path), u".gif")) {
            if (m_expPlayStatus.load() == PS_PLAYING)
                doPlay(position, 0);
            else
                doPause(position, 0);
        } else {
            const int64_t target = m_reopenPos;
            m_reopenState = 0;
            m_host.playSeek(target, 0);
        }
        m_reopenState = 0;
    }

    if (m_loadTimedOut == 0 && !m_bLoaded && m_openTime > 0 &&
        CEngineClock::GetRenderClock() - m_openTime > m_loadTimeout)
        m_loadTimedOut = -1;

    const int32_t current = m_curPlayStatus.load();
    if (current == PS_PLAYING && bothDone && m_passes.trueDuration() == -1) {
        const int64_t measured = std::max(m_sound.render()->GetMaxEnd(), m_video.GetDuration());
        if (measured > 0)
            setTrueDuration(measured);
        m_passes.setLoopBounds(property, length);
    }

    // Completion by count
    if (!isLive() && property.iPlayTimeType != 0 && (current == PS_PLAYING || current == PS_BUFFERING) &&
        !m_bCompleted) {
        const bool wholeFile = m_passes.passesCounted(property, m_programTime >= 0);
        const int64_t pass = m_passes.passLengthOf(property);
        if (property.iPlayTimeType == 1 && wholeFile && pass > 0 && length % pass == 0) {
            if (bothDone && m_passes.index() >= length / pass - 1) {
                playComplete();
                return false;
            }
        } else if (property.iPlayTimeType == 2 && wholeFile) {
            if (bothDone && m_passes.index() >= property.llPlayCount - 1) {
                playComplete();
                return false;
            }
        } else if (position >= end) {
            playComplete();
            return false;
        }
    } else if (isLive() && property.iPlayTimeType != 0 && !m_bCompleted &&
               (current == PS_PLAYING || current == PS_BUFFERING) && position >= end) {
        playComplete();
        return false;
    }

    // Delayed start
    if (m_expPlayStatus.load() == PS_PLAYING && current != PS_SEEKING && current != PS_PAUSING &&
        current != PS_PLAYING && current != PS_STOPING && start > 0 && position >= start && !m_bCompleted) {
        doPlay(position, 0);
        return false;
    }

    // Network streams running dry
    const std::u16string path = m_host.playPath();
    if ((m_host.playSourceType() == 3 || m_host.playSourceType() == 4) && path.find(u"NDI:") == std::u16string::npos &&
        m_host.playSource() && m_host.playDecodes() && !isPicture() && !m_bCompleted) {
        if (current == PS_BUFFERING) {
            int64_t videoBytes = 0, audioBytes = 0;
            m_host.playSource()->GetQueueBytes(&videoBytes, &audioBytes);
            m_bufferedBytes = std::max<int64_t>(videoBytes, 0) + std::max<int64_t>(audioBytes, 0);
            const bool audioWaits = m_sound.active() && !audioDone && !m_sound.render()->HasQueued();
            const bool videoWaits = m_host.playHasVideo() && !videoDone && !m_video.HasFrame(false);
            const bool short_ = m_bufferedBytes < 512000 && !m_host.playSource()->IsBufferFull();
            if (!(audioWaits || videoWaits || short_)) {
                if (m_expPlayStatus.load() == PS_PLAYING)
                    doPlay(position, 0);
                else
                    doPause(position, 0);
            }
            return false;
        }
        if (current != PS_SEEKING && current != PS_PAUSING) {
            int64_t videoBytes = 0, audioBytes = 0;
            m_host.playSource()->GetQueueBytes(&videoBytes, &audioBytes);
            const bool empty = videoBytes <= 0 && audioBytes <= 0;
            const bool behind = (m_sound.active() && !audioDone && m_sound.render()->GetLag() > 1000) ||
                                (m_host.playHasVideo() && !videoDone && m_video.GetLag() > 1000);
            if (empty && behind) {
                if (m_sound.active())
                    m_sound.render()->Pause();
                if (m_host.playHasVideo())
                    m_video.Pause();
                m_mediaClock.Pause(0);
                if (isLive())
                    m_progressClock.Pause(0);
                setStatus(PS_BUFFERING);
                return false;
            }
        }
    }

    // Looping
    if (!isLive() && current == PS_PLAYING) {
        if (m_passes.seekLoop()) {
            const int64_t loops = m_passes.seekLoopsAt(position, start, end, property.bUseInOut != 0, bothDone);
            if (loops != m_passes.index()) {
                m_passes.setCount(loops);
                setStatus(PS_LOOPED);
                resetRenderers(true, false);
                m_execTime = m_progressClock.ToRenderClock(position);
                const bool timeline = m_programTime >= 0 || property.iPlayTimeType != 0;
                if (!timeline) {
                    // The own timeline restarts with the media: so does the loop count.
                    m_passes.clearCount();
                }
                ExecSeek(0, timeline ? position : 0, m_execTime);
                return false;
            }
        } else if (passSeam(property, length)) {
            return false;
        } else if (bothDone) {
            if (m_programTime < 0) {
                const int64_t expect = m_passes.offset() + m_passes.trueDuration();
                m_execTime = m_progressClock.ToRenderClock(expect);
                const int64_t now = m_progressClock.GetTime(false);
                CEngineLog::logToHost("FileRender  File=%s ResetParam, Current: %lld, expect: %lld, diff: %lld",
                                      narrow(m_host.playPath()).c_str(), static_cast<long long>(now),
                                      static_cast<long long>(expect), static_cast<long long>(now - expect));
            } else {
                m_execTime = m_progressClock.ToRenderClock(position);
            }
            m_progressClock.Pause(m_execTime);
            setStatus(PS_LOOPED);
            resetRenderers(false, false);
            m_bLoopRestart = true;
            setStatus(PS_SEEKING);
            return true;
        }
    }

    // A seek settles once the renderers have data again
    if (current == PS_SEEKING) {
        if (m_host.playDecodes() && !m_bCompleted) {
            const bool videoReady = !m_host.playHasVideo() || m_video.IsNotSeeking();
            const bool audioReady =
                !m_sound.active() || m_sound.render()->IsNotSeeking() || m_sound.render()->HasQueued();
            if (!videoReady || !audioReady)
                return false;
        }
        setStatus(PS_SEEK_COMPLETE);
        if (position < start - kLead) {
            setStatus(PS_OPENED);
        } else if (position < end) {
            if (m_bLoopRestart) {
                m_bLoopRestart = false;
                m_passes.countRestart();
            }
            const int32_t expected = m_expPlayStatus.load();
            if (expected == PS_STOPED) {
                setStatus(PS_STOPED);
                m_expPlayStatus = PS_PAUSED;
            } else if (expected == PS_PLAYING) {
                if (m_bEncoding && m_sound.active()) {
                    const int64_t remaining = end - position;
                    const int64_t pass = m_passes.seekLoop() ? std::min(m_passes.range(), remaining) : remaining;
                    m_sound.render()->SetPlayWindow(property.llInPoint, property.llInPoint + pass);
                }
                doPlay(position, m_execTime);
            } else {
                doPause(position, m_execTime);
            }
        } else if (m_expPlayStatus.load() == PS_PLAYING) {
            playComplete();
        }
        return false;
    }

    // Paused at the end of a stream file
    if (current == PS_PAUSED && !isLive() && m_host.playSourceKind() == 1 && !m_host.playAudioOnly() &&
        property.iPlayTimeType != 0 && property.iEndMode == 1 && !m_bCompleted && m_host.playHasVideo() &&
        m_video.IsFinished() && length - m_timelinePos < m_passes.range())
        playComplete();
    (void)state;
    return false;
}
