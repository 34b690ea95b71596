// Media file object: the per-frame step, the IFileRender operations and the status dump.
#include "cfilerender.h"

#include "filerenderutils.h"

#include "cmediasample.h"
#include "caudiomixer.h"
#include "caudiorender.h"
#include "cbstr.h"
#include "ccallrecord.h"
#include "ceffectinstance.h"
#include "cengineclock.h"
#include "cenginelog.h"
#include "cfileinfo.h"
#include "cimagedecoder.h"
#include "cmediasourceregistry.h"
#include "cmemoryimage.h"
#include "cplaystatusevent.h"
#include "cqueue.h"
#include "crenderitem.h"
#include "crendertarget.h"
#include "ctextconv.h"
#include "cvideocapturedecoder.h"
#include "cvideorender.h"
#include "ffplayer.h"
#include "streamurlmask.h"
#include "itemdrawparams.h"
#include "ivideoplayercallback.h"
#include "ivideorender.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <thread>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

using namespace filerender;

// ---------------------------------------------------------------------------------------------
// Per-frame step

bool CFileRender::advance(int64_t position, IZorvaneRenderItem *item, const RenderItemProperties *state)
{
    if (inFlight())
        return false;
    const PLAY_PROPERTY property = item ? m_playProperty : PLAY_PROPERTY{0, 0, 0, 0x7fffffff, 0, 0, 0, 0, 0, 0};
    const int64_t length = playLength(property);
    const int64_t start = property.llStartTime;
    const int64_t end = endOf(start, length);
    const int32_t open = m_openState.load();

    // Automatic open
    if (!m_pSource && m_sourceKind != 0 && open == 0) {
        bool openNow = false;
        std::u16string path;
        {
            std::lock_guard<std::mutex> guard(m_nameLock);
            path = m_strPath;
        }
        const bool liveInput = m_sourceKind == 3 || m_sourceKind == 4 || m_sourceKind == 6 ||
                               (m_sourceKind == 1 && !isLocalPath(path));
        if (liveInput) {
            if (m_bAlwaysOpen.load())
                openNow = true;
            else if (m_programTime >= 0)
                openNow = m_pfnCanOpen && m_pfnCanOpen(m_pCanOpenUser, this);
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
        if (openNow && !m_closeRequested.load() && m_bAcceptCalls.load())
            OpenHelper(nullptr);
        return false;
    }
    if (!isOpened())
        return false;

    // First step after an open: the source delivers, the first picture is held
    if (m_bStartPending) {
        CRenderItem *renderItem = item ? dynamic_cast<CRenderItem *>(item) : nullptr;
        const bool bound = renderItem && renderItem->current().destination;
        if ((m_sourceKind != 4 && m_sourceKind != 5 && m_sourceKind != 6) || bound) {
            if (m_bDecode) {
                if (isLive()) {
                    if (m_pAudioQueue)
                        m_audioRender->Play();
                    if (m_pVideoQueue)
                        m_videoRender->Play();
                } else {
                    if (m_pAudioQueue)
                        m_audioRender->Pause();
                    if (m_pVideoQueue)
                        m_videoRender->Pause();
                }
                if (m_pSource)
                    m_pSource->Play();
            }
            m_bStartPending = false;
        }
    }

    // End tests
    bool audioDone = false, videoDone = false;
    endFlags(property, position, false, &audioDone, &videoDone);
    const bool bothDone = audioDone && videoDone;

    // A stream that ended with an error closes the object
    if (m_bDecode && ((m_pAudioQueue && audioDone && m_audioRender->GetEndError() != 0) ||
                      (m_pVideoQueue && videoDone && m_videoRender->GetEndError() != 0))) {
        CloseHelper(nullptr, true);
        return false;
    }

    m_bLoaded = loadedTest();
    if (m_bLoaded && m_reopenState == 1) {
        std::u16string path;
        {
            std::lock_guard<std::mutex> guard(m_nameLock);
            path = m_strPath;
        }
        if (endsWith(lower(path), u".gif")) {
            if (m_expPlayStatus.load() == PS_PLAYING)
                doPlay(position, 0);
            else
                doPause(position, 0);
        } else {
            const int64_t target = m_reopenPos;
            m_reopenState = 0;
            Seek(target, 0);
        }
        m_reopenState = 0;
    }

    if (m_loadTimedOut == 0 && !m_bLoaded && m_openTime > 0 && renderClockNow() - m_openTime > m_loadTimeout)
        m_loadTimedOut = -1;

    const int32_t current = m_curPlayStatus.load();
    if (current == PS_PLAYING && bothDone && m_trueDuration == -1) {
        const int64_t measured = std::max(m_audioRender->GetMaxEnd(), m_videoRender->GetDuration());
        if (measured > 0)
            setTrueDuration(measured);
        if (property.bUseInOut) {
            m_loopStart = property.llInPoint;
            m_loopEnd = property.llOutPoint;
        } else {
            m_loopStart = 0;
            m_loopEnd = smallestPositive({m_mediaDuration, m_trueDuration, length});
        }
    }

    // Completion by count
    if (!isLive() && property.iPlayTimeType != 0 && (current == PS_PLAYING || current == PS_BUFFERING) &&
        !m_bCompleted) {
        const bool wholeFile = passesCounted(property);
        const int64_t pass = passLengthOf(property);
        if (property.iPlayTimeType == 1 && wholeFile && pass > 0 && length % pass == 0) {
            if (bothDone && m_loopIndex >= length / pass - 1) {
                playComplete();
                return false;
            }
        } else if (property.iPlayTimeType == 2 && wholeFile) {
            if (bothDone && m_loopIndex >= property.llPlayCount - 1) {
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
    std::u16string path;
    {
        std::lock_guard<std::mutex> guard(m_nameLock);
        path = m_strPath;
    }
    if ((m_sourceType == 3 || m_sourceType == 4) && path.find(u"NDI:") == std::u16string::npos && m_pSource &&
        m_bDecode && !isPicture() && !m_bCompleted) {
        if (current == PS_BUFFERING) {
            int64_t videoBytes = 0, audioBytes = 0;
            m_pSource->GetQueueBytes(&videoBytes, &audioBytes);
            m_bufferedBytes = std::max<int64_t>(videoBytes, 0) + std::max<int64_t>(audioBytes, 0);
            const bool audioWaits = m_pAudioQueue && !audioDone && !m_audioRender->HasQueued();
            const bool videoWaits = m_pVideoQueue && !videoDone && !m_videoRender->HasFrame(false);
            const bool short_ = m_bufferedBytes < 512000 && !m_pSource->IsBufferFull();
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
            m_pSource->GetQueueBytes(&videoBytes, &audioBytes);
            const bool empty = videoBytes <= 0 && audioBytes <= 0;
            const bool behind = (m_pAudioQueue && !audioDone && m_audioRender->GetLag() > 1000) ||
                                (m_pVideoQueue && !videoDone && m_videoRender->GetLag() > 1000);
            if (empty && behind) {
                if (m_pAudioQueue)
                    m_audioRender->Pause();
                if (m_pVideoQueue)
                    m_videoRender->Pause();
                m_mediaClock.Pause(0);
                if (isLive())
                    m_progressClock.Pause(0);
                setPlayStatus(PS_BUFFERING);
                return false;
            }
        }
    }

    // Looping
    if (!isLive() && current == PS_PLAYING) {
        const int64_t range = m_loopEnd - m_loopStart;
        if (m_bSeekLoop) {
            int64_t loops = 0;
            const int64_t diff = std::min(position, end) - start;
            if (range > 0 && m_loopStart >= 0 && diff >= 0)
                loops = diff / range;
            if (!property.bUseInOut && !bothDone && loops > m_loopIndex)
                --loops;
            if (loops != m_loopIndex) {
                m_loopIndex = static_cast<int32_t>(loops);
                m_loopOffset = loops == 0 ? 0 : loops * range;
                setPlayStatus(PS_LOOPED);
                resetRenderers(true, false);
                m_execTime = m_progressClock.ToRenderClock(position);
                const bool timeline = m_programTime >= 0 || property.iPlayTimeType != 0;
                if (!timeline) {
                    // The own timeline restarts with the media: so does the loop count.
                    m_loopIndex = 0;
                    m_loopOffset = 0;
                }
                ExecSeek(0, timeline ? position : 0, m_execTime);
                return false;
            }
        } else if (passSeam(property, length)) {
            return false;
        } else if (bothDone) {
            if (m_programTime < 0) {
                const int64_t expect = m_loopOffset + m_trueDuration;
                m_execTime = m_progressClock.ToRenderClock(expect);
                const int64_t now = m_progressClock.GetTime(false);
                std::lock_guard<std::mutex> guard(m_nameLock);
                CEngineLog::logToHost("FileRender  File=%s ResetParam, Current: %lld, expect: %lld, diff: %lld",
                                      narrow(m_strPath).c_str(), static_cast<long long>(now),
                                      static_cast<long long>(expect), static_cast<long long>(now - expect));
            } else {
                m_execTime = m_progressClock.ToRenderClock(position);
            }
            m_progressClock.Pause(m_execTime);
            setPlayStatus(PS_LOOPED);
            resetRenderers(false, false);
            m_bLoopRestart = true;
            setPlayStatus(PS_SEEKING);
            return true;
        }
    }

    // A seek settles once the renderers have data again
    if (current == PS_SEEKING) {
        if (m_bDecode && !m_bCompleted) {
            const bool videoReady = !m_pVideoQueue || m_videoRender->IsNotSeeking();
            const bool audioReady = !m_pAudioQueue || m_audioRender->IsNotSeeking() || m_audioRender->HasQueued();
            if (!videoReady || !audioReady)
                return false;
        }
        setPlayStatus(PS_SEEK_COMPLETE);
        if (position < start - kLead) {
            setPlayStatus(PS_OPENED);
        } else if (position < end) {
            if (m_bLoopRestart) {
                m_bLoopRestart = false;
                m_loopOffset += m_trueDuration > 0 ? m_trueDuration.load() : m_mediaDuration.load();
                ++m_loopIndex;
            }
            const int32_t expected = m_expPlayStatus.load();
            if (expected == PS_STOPED) {
                setPlayStatus(PS_STOPED);
                m_expPlayStatus = PS_PAUSED;
            } else if (expected == PS_PLAYING) {
                if (m_bEncoding && m_pAudioQueue) {
                    const int64_t remaining = end - position;
                    const int64_t pass = m_bSeekLoop ? std::min(m_loopEnd - m_loopStart, remaining) : remaining;
                    m_audioRender->SetPlayWindow(property.llInPoint, property.llInPoint + pass);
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
    if (current == PS_PAUSED && !isLive() && m_sourceKind == 1 && !m_bAudioOnly && property.iPlayTimeType != 0 &&
        property.iEndMode == 1 && !m_bCompleted && m_pVideoQueue && m_videoRender->IsFinished() &&
        length - m_timelinePos < m_loopEnd - m_loopStart)
        playComplete();
    (void)state;
    return false;
}

void CFileRender::setTrueDuration(int64_t duration)
{
    m_trueDuration = duration;
    std::lock_guard<std::mutex> guard(m_nameLock);
    CEngineLog::logToHost("FileRender  File=%s TrueDuration=%08lld, Video=%08lld, Audio=%08lld",
                          narrow(m_strPath).c_str(), static_cast<long long>(m_trueDuration),
                          static_cast<long long>(m_videoRender->GetDuration()),
                          static_cast<long long>(m_audioRender->GetMaxEnd()));
}

bool CFileRender::reachesEndNow()
{
    if (isLive() || isPicture() || !isOpened() || inFlight() || m_bCompleted || m_programTime >= 0 ||
        m_curPlayStatus.load() != PS_PLAYING || m_playProperty.iPlayTimeType == 0)
        return false;
    return m_progressClock.GetTime(false) >= m_playProperty.llStartTime + playLength(m_playProperty);
}

bool CFileRender::countEndsAtSeam(const PLAY_PROPERTY &property, int64_t length) const
{
    const int64_t pass = passLengthOf(property);
    return passesCounted(property) &&
           ((property.iPlayTimeType == 2 && m_loopIndex + 1 >= property.llPlayCount) ||
            (property.iPlayTimeType == 1 && pass > 0 && length % pass == 0 && m_loopIndex + 1 >= length / pass));
}

bool CFileRender::passesCounted(const PLAY_PROPERTY &property) const
{
    // Without a program the play counts the source's passes: the whole file, or in and out points
    // that the source loops by itself
    return m_programTime < 0 && (!property.bUseInOut || !m_bSeekLoop);
}

int64_t CFileRender::passLengthOf(const PLAY_PROPERTY &property) const
{
    return property.bUseInOut ? property.llOutPoint - property.llInPoint : m_mediaDuration.load();
}

int64_t CFileRender::passLimitMs()
{
    if (m_bCompleted)
        return m_passEndLimitMs;
    if (m_bSeekLoop || isLive() || !countEndsAtSeam(m_playProperty, playLength(m_playProperty)))
        return INT64_MAX;
    int64_t bound = -1;
    if (m_pVideoQueue)
        bound = m_videoRender->NextPassBoundaryUs(m_passBaseUs);
    if (bound < 0 && m_pAudioQueue)
        bound = m_audioRender->NextPassBoundaryUs(m_passBaseUs);
    // A decoder behind (a busy machine) hands the renderer the next pass's start in the frame that
    // would show its first picture: the measured length of a pass places the boundary meanwhile
    if (bound < 0 && !m_playProperty.bUseInOut && m_trueDuration > 0)
        bound = m_passBaseUs + m_trueDuration * 1000;
    // The pass that completes the play shows no picture of the pass the source read ahead: the
    // frame's whole window stays before the boundary
    return bound < 0 ? INT64_MAX : (bound + 500) / 1000 - 1 - std::max<int64_t>(m_frameRenderPeriod, 0);
}

bool CFileRender::passSeam(const PLAY_PROPERTY &property, int64_t length)
{
    int64_t bound = -1;
    if (m_pVideoQueue)
        bound = m_videoRender->NextPassBoundaryUs(m_passBaseUs);
    if (bound < 0 && m_pAudioQueue)
        bound = m_audioRender->NextPassBoundaryUs(m_passBaseUs);
    const int64_t boundMs = (bound + 500) / 1000;
    if (bound < 0 || m_ptsPos - m_loopStart + passBaseMs() < boundMs)
        return false;
    // The renderers went on into the next pass: count the loop, move nothing
    const int64_t passMs = boundMs - passBaseMs();
    m_passBaseUs = bound;
    m_ptsPos -= passMs;
    if (m_trueDuration == -1 && passMs > 0 && !property.bUseInOut)
        setTrueDuration(passMs);
    if (!property.bUseInOut) {
        m_loopStart = 0;
        m_loopEnd = smallestPositive({m_mediaDuration, m_trueDuration, length});
    }
    const bool countReached = countEndsAtSeam(property, length);
    m_loopOffset += passMs;
    if (countReached) {
        m_passEndLimitMs = boundMs - 1 - std::max<int64_t>(m_frameRenderPeriod, 0);
        playComplete();
        return true;
    }
    ++m_loopIndex;
    setPlayStatus(PS_LOOPED);
    setPlayStatus(PS_SEEKING);
    setPlayStatus(PS_SEEK_COMPLETE);
    setPlayStatus(PS_PLAYING);
    return false;
}

// ---------------------------------------------------------------------------------------------
// IFileRender

void CFileRender::SetFlag(bool) {}

void CFileRender::SetRenderer(const std::shared_ptr<IVideoRender> &renderer, IZorvaneAudioMixer *mixer)
{
    m_pRenderer = renderer;
    // The mixer stays alive while this object holds it, also past the engine's end
    if (mixer != m_pAudioMixer) {
        if (mixer)
            mixer->AddRef();
        IZorvaneAudioMixer *previous = m_pAudioMixer;
        m_pAudioMixer = mixer;
        if (previous)
            previous->Release();
    }
    m_videoRender->SetRenderer(renderer);
}

void CFileRender::SetCallback(IVideoPlayerCallback *callback)
{
    m_pCallback = callback;
}

void CFileRender::SetAcceptCalls(bool accept)
{
    m_bAcceptCalls = accept;
}

bool CFileRender::GetAcceptCalls()
{
    return m_bAcceptCalls.load();
}

void CFileRender::RunPendingCalls(bool *hadCalls)
{
    if (hadCalls)
        *hadCalls = queuedCount() > 0;
    PerformPending();
}

bool CFileRender::preparePicture(IZorvaneRenderItem *item, const RenderItemProperties *state, int32_t seeking)
{
    const int32_t status = m_curPlayStatus.load();
    if (status == PS_OPEN_FAILED || status == PS_BUFFERING)
        return false;
    if (!isLive() && !isPicture() && m_bEncoding && m_encodeMode == 1) {
        const uint32_t begin = tickNow();
        while (m_curPlayStatus.load() == PS_PLAYING && !m_bCompleted && m_bEncoding &&
               !m_videoRender->HasFrame(false) && tickNow() - begin < 500)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    bool newPicture = false;
    const int64_t mediaPos = std::min(m_ptsPos + passBaseMs(), passLimitMs());
    const bool waiting = m_videoRender->PrepareFrame(m_timelinePos, mediaPos, m_playProperty, m_loopOffset, item,
                                                     state, seeking != 0, &newPicture, m_frameRenderClock,
                                                     m_frameRenderPeriod);
    const bool ready = waiting || newPicture;
    if (m_sourceType == 3 && !m_bAudioOnly && ready && !m_bHadFrame)
        m_mediaClock.SetTimeNow(m_videoRender->GetPosition());
    m_bHadFrame = ready;
    if (m_videoRender->GetWidth() > 0 && m_videoRender->GetHeight() > 0) {
        m_width = m_videoRender->GetWidth();
        m_height = m_videoRender->GetHeight();
    }
    return ready;
}

void CFileRender::Update(IZorvaneRenderItem *item, int64_t programTime, int32_t seeking, int32_t enabled,
                         const RenderItemProperties *state, bool *redraw, int64_t renderClock, int32_t framePeriod)
{
    const uint32_t begin = tickNow();
    bool redrawOut = false;
    m_frameRenderClock = renderClock;
    m_frameRenderPeriod = framePeriod;

    // The host's render notification, timed
    if (item) {
        const auto notifyStart = std::chrono::steady_clock::now();
        redrawOut = renderNotify(item, enabled);
        const int64_t took = std::chrono::duration_cast<std::chrono::milliseconds>(
                                 std::chrono::steady_clock::now() - notifyStart)
                                 .count();
        if (took > m_maxEffectTime.load())
            m_maxEffectTime = took;
    }

    // Sound device binding (its fields are the render thread's; an open in flight reads the queues)
    if (!inFlight() && m_bBindPending && m_pAudioQueue && m_openState.load() != 0 && m_pAudioMixer) {
        auto *mixer = static_cast<CAudioMixer *>(m_pAudioMixer);
        if (m_boundDevice == kNoDevice)
            mixer->InputCancelBind(this);
        else
            mixer->InputBindOutputStream(this, m_boundDevice,
                                         reinterpret_cast<const float(*)[32]>(m_deviceDescriptor.get()));
        m_bBindPending = false;
    }

    bool prepared = false;
    const bool firstOfFrame = !m_bFirstUpdateDone;
    if (firstOfFrame || isLive()) {
        bool skip = false;
        if (firstOfFrame) {
            m_bFirstUpdateDone = 1;
            m_bDrawnThisFrame = false;
        }
        if (!isLive() && !m_bAlwaysOpen.load()) {
            if (!item)
                skip = true;
            else
                m_programTime = programTime;
        } else if (item) {
            if (m_bAudioEnabled.load() && m_audioRender->IsMuted())
                m_audioRender->SetMute(false);
            m_programTime = programTime;
        } else if (!m_audioRender->IsMuted()) {
            m_audioRender->SetMute(true);
        }
        if (!skip) {
            if (isOpened() && !inFlight())
                refreshPositions();
            auto mediaPosition = [this]() {
                if (isLive())
                    return m_mediaClock.GetTime(false);
                int64_t pos = m_timelinePos;
                if (m_loopOffset <= pos)
                    pos -= m_loopOffset;
                return pos + m_loopStart;
            };
            // (the loop fields are the open or close thread's while it runs)
            if (!inFlight())
                m_ptsPos = mediaPosition();
            m_progressPos = m_programTime != -1 ? m_programTime : m_progressClock.GetTime(false);
            if (item && state) {
                m_itemLook = state->videoProperty;
                if (!samePlayProperty(state->playProperty, m_playProperty))
                    setPlayProperty(state->playProperty);
            }
            m_videoRender->SetRenderItem(item);
            if (!inFlight()) {
                if (m_bDumpRequested.load() && item) {
                    buildStatusDump();
                    m_bDumpRequested = 0;
                }
                if (isOpened() && !m_bAudioOnly && !m_bDrawnThisFrame) {
                    prepared = preparePicture(item, state, seeking);
                    if (prepared) {
                        m_bDrawnThisFrame = true;
                        if (item)
                            redrawOut = true;
                    }
                }
                if (isOpened() && m_curPlayStatus.load() == PS_PLAYING &&
                    ((m_sourceKind == 7 && m_videoRender->Is60Fps()) ||
                     (m_sourceKind == 1 && m_pVideoQueue && m_videoRender->IsFinished())))
                    redrawOut = true;
            }
            if (advance(m_progressPos, item, state)) {
                refreshPositions();
                m_ptsPos = mediaPosition();
                if (isOpened() && !m_bAudioOnly && preparePicture(item, state, seeking)) {
                    prepared = true;
                    m_bDrawnThisFrame = true;
                }
            }
        }
    }

    if (m_bRedrawThisFrame || redrawOut || needsContinuousRedraw(item)) {
        redrawOut = true;
        m_bRedrawThisFrame = true;
        m_videoRender->MarkRedraw();
    }
    if (redraw)
        *redraw = redrawOut || (redraw && *redraw);

    publishSyncView();

    const uint32_t now = tickNow();
    if (now - m_updateWindowStart >= 1000) {
        m_updateWindowStart = now;
        m_maxUpdateTime = 0;
    }
    m_maxUpdateTime = std::max(m_maxUpdateTime, now - begin);
    if (prepared)
        ++m_frameCount;
}

bool CFileRender::renderNotify(IZorvaneRenderItem *item, int32_t enabled)
{
    auto *renderItem = dynamic_cast<CRenderItem *>(item);
    if (!renderItem)
        return false;
    bool changed = false;
    renderItem->setNotifying(true);
    IVideoPlayerCallback *callback = m_pCallback.load();
    if (callback && enabled && renderItem->renderNotify()) {
        const RenderItemProperties &state = renderItem->current();
        RenderNotifyRecord record{state.videoProperty, state.sourceRect, state.destinationRect};
        const RenderNotifyRecord copy = record;
        callback->OnRenderNotify(item, static_cast<int32_t>(m_progressPos), renderClockNow(), &record);
        if (std::memcmp(&record, &copy, sizeof(record)) != 0) {
            renderItem->SetMedia(state.source, &record.sourceRect, state.destination, &record.destinationRect);
            renderItem->SetVideoProperty(&record.videoProperty);
            changed = renderItem->ApplyPending();
        }
        // Effect parameters the host set meanwhile take effect in this frame
        for (const RenderItemEffect &entry : renderItem->CurrentEffects())
            if (auto *effect = dynamic_cast<CEffectInstance *>(entry.effect))
                effect->ApplyPending();
        const bool completedLive = isLive() && m_bCompleted;
        if (m_pAudioQueue && m_audioVolume != -1 && !completedLive && m_audioVolume != m_audioRender->GetVolume())
            m_audioRender->SetVolume(m_audioVolume);
    }
    renderItem->setNotifying(false);
    return changed;
}

bool CFileRender::needsContinuousRedraw(IZorvaneRenderItem *item)
{
    auto *renderItem = dynamic_cast<CRenderItem *>(item);
    if (!renderItem)
        return false;
    static const char16_t *const movingEffects[] = {u"Wave",        u"Screen_blink", u"Roll",
                                                    u"ScrollText",  u"Scale_shake",  u"Horse_race_lamp"};
    bool pptPicture = false;
    if (m_sourceKind == 4 || m_sourceKind == 5) {
        std::lock_guard<std::mutex> guard(m_nameLock);
        pptPicture = m_strPath.find(u".ppt") != std::u16string::npos;
    }
    const bool stillPicture = (m_sourceKind == 2 || pptPicture) && m_curPlayStatus.load() != PS_PAUSED;
    for (const RenderItemEffect &entry : renderItem->CurrentEffects()) {
        auto *effect = dynamic_cast<CEffectInstance *>(entry.effect);
        if (!entry.enabled || !effect)
            continue;
        if (effect->IsChanged())
            return true;
        if (stillPicture)
            for (const char16_t *name : movingEffects)
                if (effect->CurrentSettings().effectName == name)
                    return true;
    }
    return false;
}

bool CFileRender::Draw(IZorvaneRenderItem *item, int64_t time, const RenderItemProperties *parentItem,
                       CRenderTarget *target)
{
    const int32_t open = m_openState.load();
    if ((open != 2 && open != -2) || inFlight() || !item)
        return false;
    auto *renderItem = dynamic_cast<CRenderItem *>(item);
    if (!renderItem)
        return false;
    const RenderItemProperties &state = renderItem->current();
    if (m_bAudioOnly && target && dynamic_cast<CRenderTarget *>(state.destination) != target)
        return false;
    const uint32_t begin = tickNow();
    ++m_renderCount;
    const int64_t length = playLength(state.playProperty);

    ItemDrawParams params;
    params.alpha = m_itemLook.alpha;
    params.bright = m_itemLook.brightness;
    params.contrast = m_itemLook.contrast;
    params.saturation = m_itemLook.saturation;
    params.feather = m_itemLook.feather;
    params.circleCorner = m_itemLook.cornerRadius;
    params.leftClip = m_itemLook.clipLeft;
    params.rightClip = m_itemLook.clipRight;
    params.upClip = m_itemLook.clipTop;
    params.downClip = m_itemLook.clipBottom;
    params.fileAlpha = state.alphaChannel;
    params.noBars = state.ratioNoBars;
    params.aspect = state.ratio;
    const float sampleAspect = m_sampleAspect.load();
    if (params.aspect == 0.0f && m_height.load() > 0)
        params.aspect = static_cast<float>(m_width.load()) * (sampleAspect > 0 ? sampleAspect : 1.0f) /
                        static_cast<float>(m_height.load());
    params.barColor = state.ratioColor;
    params.matteOn = state.matteEnabled;
    params.matteColor = state.matteColor;
    params.matteRange = state.matteRange;
    params.coverOn = state.coverEnabled;
    params.coverReverse = state.coverReversed;
    params.coverTexture = renderItem->CoverTexture();
    params.foreColorOn = state.foreColorEnabled;
    params.foreColor = state.foreColor;
    params.mapOn = state.mapEnabled;
    params.mapTexture = renderItem->MapTexture();
    params.presetLook = state.hdrToSdr;
    params.horMirror = state.horMirror;
    params.verMirror = state.verMirror;
    params.clipStretch = state.clipStretch;
    params.ratioMode = state.ratioEnabled ? (state.ratioMode ? state.ratioMode : 1) : 0;
    params.darkCompensateOn = state.darkCompensate;
    params.darkCompensateColor = state.darkCompColor;
    if (parentItem)
        params.alpha *= parentItem->videoProperty.alpha;

    // Volume of the item, scaled by the program's item when asked
    if (m_pAudioQueue && state.reserved != -1) {
        int32_t volume = state.reserved;
        if (m_bVolumeByProgram && parentItem && parentItem->reserved >= 0)
            volume = volume * parentItem->reserved / 100;
        if (volume >= 0 && volume != m_audioRender->GetVolume())
            m_audioRender->SetVolume(volume);
    }

    int64_t position;
    if (time == -1)
        position = m_timelinePos - (m_playProperty.iPlayTimeType == 0 ? m_loopOffset : 0);
    else
        position = time - state.playProperty.llStartTime;
    PointRect sourceQuad = state.sourceRect;
    if (inPreviewMode())
        sourceQuad = PointRect{};
    PLAY_PROPERTY record = state.playProperty;
    record.llDuration = length;
    const bool drawn = m_videoRender->Draw(position, &params, sourceQuad, state.destinationRect, record,
                                           state.visible != 0, state.waterMark != 0, m_loopOffset, item, open);
    if (m_videoRender->GetWidth() > 0 && m_videoRender->GetHeight() > 0) {
        m_imageWidth = m_videoRender->GetWidth();
        m_imageHeight = m_videoRender->GetHeight();
    }
    const uint32_t now = tickNow();
    if (now - m_drawWindowStart >= 1000) {
        m_drawWindowStart = now;
        m_maxDrawTime = 0;
    }
    m_maxDrawTime = std::max(m_maxDrawTime, now - begin);
    return drawn;
}

void CFileRender::EndFrame()
{
    // What the frame drew is what other threads read until the next one
    publishSyncView();
    m_bRedrawThisFrame = false;
    m_bFirstUpdateDone = 0;
}

float CFileRender::GetFileFPS()
{
    return m_fileFps.load();
}

bool CFileRender::OnDeviceLost()
{
    if (!onFileThread()) {
        if (!m_threadStarted.load()) {
            if (m_pRenderer && m_thumbTexture)
                m_pRenderer->ReleaseTexture(m_thumbTexture);
            m_thumbTexture = 0;
            m_thumbTexWidth = m_thumbTexHeight = 0;
            return true;
        }
        ++m_asyncRefCount;
        postFile("CFileRender::OnDeviceLost", [this] { OnDeviceLost(); });
        return true;
    }
    if (m_pRenderer && m_thumbTexture)
        m_pRenderer->ReleaseTexture(m_thumbTexture);
    m_thumbTexture = 0;
    m_thumbTexWidth = m_thumbTexHeight = 0;
    const int32_t open = m_openState.load();
    if (m_bDecode && m_pSource && (open == 2 || open == -2)) {
        m_pSource->OnDeviceLost();
        m_videoRender->ReleaseTextures();
    }
    --m_asyncRefCount;
    return true;
}

bool CFileRender::OnDeviceReset()
{
    if (!onFileThread()) {
        if (!m_threadStarted.load())
            return true;
        ++m_asyncRefCount;
        postFile("CFileRender::OnDeviceReset", [this] { OnDeviceReset(); });
        return true;
    }
    const int32_t open = m_openState.load();
    if (m_pSource && (open == 2 || open == -2))
        m_pSource->OnDeviceReset();
    --m_asyncRefCount;
    return true;
}

bool CFileRender::IsAudioOnly()
{
    return m_pAudioQueue && !m_pVideoQueue;
}

bool CFileRender::IsSeeking()
{
    return m_curPlayStatus.load() == PS_SEEKING;
}

bool CFileRender::IsSeekDone()
{
    bool done;
    const int32_t state = m_curPlayStatus.load();
    if (state == PS_CLOSING || state == PS_CLOSED)
        done = true;
    else if (inFlight())
        done = false;
    else if (m_bCompleted || isLive())
        done = true;
    else if (m_pAudioQueue && !(m_audioRender->IsNotSeeking() || m_audioRender->HasQueued()))
        done = false;
    else if (m_pVideoQueue && !m_videoRender->IsNotSeeking())
        done = false;
    else
        done = state != PS_SEEKING;
    m_bSeekDone = done;
    return done;
}

void CFileRender::GetProgramVolume(int32_t *volume)
{
    if (volume)
        *volume = m_programVolume;
}

void CFileRender::SetAudioVolume(int32_t volume)
{
    if (!onRenderThread() && !onFileThread()) {
        addTaggedLine("CFileRender::SetAudioVolume", "iVolume[%d]", volume);
        if (m_bAcceptCalls.load())
            post("CFileRender::SetAudioVolume", [this, volume] { SetAudioVolume(volume); });
        return;
    }
    m_audioVolume = volume;
    m_programVolume = volume;
    if (m_pAudioQueue && volume >= 0)
        m_audioRender->SetVolume(volume);
}

bool CFileRender::IsAudioEnabled()
{
    return m_bAudioEnabled.load();
}

void CFileRender::SetAudioEnabled(bool on)
{
    m_bAudioEnabled = on;
    m_audioRender->SetMute(!on);
}

bool CFileRender::IsVideoEnabled()
{
    return m_bVideoEnabled.load();
}

void CFileRender::SetVideoEnabled(bool on)
{
    m_bVideoEnabled = on;
    m_videoRender->SetVideoShown(on);
}

void CFileRender::GetPlayLength(int64_t *length)
{
    if (length)
        *length = playLength(m_playProperty);
}

void CFileRender::BeginEncode(int32_t mode, int64_t duration)
{
    m_encodeMode = mode;
    m_bEncoding = true;
    const PLAY_PROPERTY &p = m_playProperty;
    // A range looped by seeking plays one pass between seeks; one the source loops runs on from
    // its in point as a whole file does from 0
    if (p.bUseInOut && m_bSeekLoop)
        duration = p.llOutPoint - p.llInPoint;
    if (p.iPlayTimeType == 1 && p.llDuration < duration)
        duration = p.llDuration;
    m_audioRender->SetCatchUp(false);
    if (!isLive())
        m_audioRender->SetPlayWindow(p.llInPoint, duration < 0 ? -1 : p.llInPoint + duration);
}

void CFileRender::EndEncode()
{
    m_bEncoding = false;
    if (!isLive())
        m_audioRender->SetCatchUp(true);
}

void CFileRender::ShiftClocks(int64_t delta)
{
    m_progressClock.Shift(delta);
    m_mediaClock.Shift(delta);
}

void CFileRender::UpdateFPS()
{
    const uint32_t now = tickNow();
    if (m_fpsTime == 0 || now == m_fpsTime)
        m_fileFps = static_cast<float>(m_frameCount);
    else
        m_fileFps = static_cast<float>(static_cast<int>(m_frameCount * 1000.0 / (now - m_fpsTime) + 0.5));
    m_fpsTime = now;
    m_frameCount = 0;
}

void CFileRender::EnableDecode(bool on)
{
    m_bDecode = on;
}

void CFileRender::EnableRender(bool on)
{
    m_bRender = on;
    m_videoRender->SetRenderEnabled(on);
}

HRESULT CFileRender::BindAudioDevice(int32_t device, const void *descriptor)
{
    std::shared_ptr<uint8_t> copy;
    if (device != kNoDevice) {
        copy.reset(new (std::nothrow) uint8_t[4096], std::default_delete<uint8_t[]>());
        if (!copy) {
            CEngineLog::logToHost("fileRender BindAudioDevice failed");
            return E_FAIL;
        }
        if (descriptor)
            std::memcpy(copy.get(), descriptor, 4096);
        else
            std::memset(copy.get(), 0, 4096);
    }
    auto store = [this, device, copy] {
        m_boundDevice = device;
        if (copy)
            std::memcpy(m_deviceDescriptor.get(), copy.get(), 4096);
        m_bBindPending = true;
    };
    if (onRenderThread())
        store();
    else
        post("CFileRender::BindAudioDevice", store);
    return S_OK;
}

// ---------------------------------------------------------------------------------------------
// Status dump

void CFileRender::buildStatusDump()
{
    std::string text;
    char line[512];
    auto add = [&](const char *format, auto... values) {
        std::snprintf(line, sizeof(line), format, values...);
        text += line;
    };
    const PLAY_PROPERTY &p = m_playProperty;
    add("%-15s = %lld\r\n", "RenderTimes", static_cast<long long>(m_renderCount));
    text += "\r\n";
    add("%-15s = %d/%d(ms)\r\n", "Start/Render", static_cast<int>(m_maxUpdateTime), static_cast<int>(m_maxDrawTime));
    add("%-15s = %0.3f\r\n", "FileFPS", static_cast<double>(m_fileFps.load()));
    add("%-15s = %d\r\n", "AsyncRefCount", m_asyncRefCount.load());
    add("%-15s = (%lld_%lld-%lld_%lld)\r\n", "PlayProperty", static_cast<long long>(p.llStartTime),
        static_cast<long long>(p.llInPoint), static_cast<long long>(p.llOutPoint), static_cast<long long>(p.llDuration));
    add("%-15s = %s\r\n", "PlayStatus", stateName(m_curPlayStatus.load()));
    if (p.iPlayTimeType != 0)
        add("%-15s = (Times:%lld_Now:%ld)\r\n", "PlayLoop", static_cast<long long>(p.llPlayCount),
            static_cast<long>(m_loopIndex));
    else
        add("%-15s = (Loop:%d_Now:%ld)\r\n", "PlayLoop", 1, static_cast<long>(m_loopIndex));
    add("%-15s = %lld\r\n", "TrueDuration", static_cast<long long>(m_trueDuration));
    add("%-15s = %lld\r\n", "SeekPos", static_cast<long long>(m_seekPos));
    add("%-15s = %d/%d\r\n", "Loaded/Seeked", m_bLoaded ? 1 : 0, m_bSeekDone ? 1 : 0);
    add("%-15s = %lld\r\n", "PgsClock", static_cast<long long>(m_progressPos));
    add("%-15s = %lld\r\n", "PtsClock", static_cast<long long>(m_ptsPos));
    add("%-15s = %lld(ms)\r\n", "MaxEffectTime", static_cast<long long>(m_maxEffectTime.load()));
    text += "\r\n";
    std::u16string dump = CTextConv::toUtf16(text.c_str());
    if (m_pSource && m_bDecode) {
        dump += m_pSource->GetStatusText();
        dump += u"\r\n";
        int64_t videoBytes = -1, audioBytes = -1;
        m_pSource->GetQueueBytes(&videoBytes, &audioBytes);
        if (m_pVideoQueue) {
            if (videoBytes != -1) {
                std::snprintf(line, sizeof(line), "%-15s = %d(byte)\r\n", "DemuxData", static_cast<int>(videoBytes));
                dump += CTextConv::toUtf16(line);
            }
            dump += m_videoRender->GetStatusText();
            if (m_pAudioQueue) {
                std::snprintf(line, sizeof(line), "%-15s = %lld(ms)\r\n", "A-V",
                              static_cast<long long>(m_audioRender->GetPosition() - m_videoRender->GetCurrentPts()));
                dump += CTextConv::toUtf16(line);
            }
        }
        if (m_pAudioQueue)
            dump += m_audioRender->GetStatusText(static_cast<int32_t>(std::max<int64_t>(audioBytes, 0)));
    }
    // Addresses keep their passwords and stream keys out of the status text
    if (dump.find(u"://") != std::u16string::npos)
        dump = CTextConv::toUtf16(maskUrlsInText(CTextConv::toUtf8(dump)).c_str());
    if (dump.size() > 8192)
        dump.resize(8192);
    std::lock_guard<std::mutex> guard(m_dumpLock);
    m_strDump = dump;
}

