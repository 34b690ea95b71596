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
        const std::u16string path = m_spec.path();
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
                    if (m_sound.active())
                        m_sound.render()->Play();
                    if (m_pVideoQueue)
                        m_videoRender->Play();
                } else {
                    if (m_sound.active())
                        m_sound.render()->Pause();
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
    if (m_bDecode && ((m_sound.active() && audioDone && m_sound.render()->GetEndError() != 0) ||
                      (m_pVideoQueue && videoDone && m_videoRender->GetEndError() != 0))) {
        CloseHelper(nullptr, true);
        return false;
    }

    m_bLoaded = loadedTest();
    if (m_bLoaded && m_reopenState == 1) {
        const std::u16string path = m_spec.path();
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
    if (current == PS_PLAYING && bothDone && m_passes.trueDuration() == -1) {
        const int64_t measured = std::max(m_sound.render()->GetMaxEnd(), m_videoRender->GetDuration());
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
    const std::u16string path = m_spec.path();
    if ((m_sourceType == 3 || m_sourceType == 4) && path.find(u"NDI:") == std::u16string::npos && m_pSource &&
        m_bDecode && !isPicture() && !m_bCompleted) {
        if (current == PS_BUFFERING) {
            int64_t videoBytes = 0, audioBytes = 0;
            m_pSource->GetQueueBytes(&videoBytes, &audioBytes);
            m_bufferedBytes = std::max<int64_t>(videoBytes, 0) + std::max<int64_t>(audioBytes, 0);
            const bool audioWaits = m_sound.active() && !audioDone && !m_sound.render()->HasQueued();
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
            const bool behind = (m_sound.active() && !audioDone && m_sound.render()->GetLag() > 1000) ||
                                (m_pVideoQueue && !videoDone && m_videoRender->GetLag() > 1000);
            if (empty && behind) {
                if (m_sound.active())
                    m_sound.render()->Pause();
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
        if (m_passes.seekLoop()) {
            const int64_t loops = m_passes.seekLoopsAt(position, start, end, property.bUseInOut != 0, bothDone);
            if (loops != m_passes.index()) {
                m_passes.setCount(loops);
                setPlayStatus(PS_LOOPED);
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
                                      narrow(m_spec.path()).c_str(), static_cast<long long>(now),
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
            const bool audioReady = !m_sound.active() || m_sound.render()->IsNotSeeking() || m_sound.render()->HasQueued();
            if (!videoReady || !audioReady)
                return false;
        }
        setPlayStatus(PS_SEEK_COMPLETE);
        if (position < start - kLead) {
            setPlayStatus(PS_OPENED);
        } else if (position < end) {
            if (m_bLoopRestart) {
                m_bLoopRestart = false;
                m_passes.countRestart();
            }
            const int32_t expected = m_expPlayStatus.load();
            if (expected == PS_STOPED) {
                setPlayStatus(PS_STOPED);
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
    if (current == PS_PAUSED && !isLive() && m_sourceKind == 1 && !m_bAudioOnly && property.iPlayTimeType != 0 &&
        property.iEndMode == 1 && !m_bCompleted && m_pVideoQueue && m_videoRender->IsFinished() &&
        length - m_timelinePos < m_passes.range())
        playComplete();
    (void)state;
    return false;
}

void CFileRender::setTrueDuration(int64_t duration)
{
    m_passes.setTrueDuration(duration);
    CEngineLog::logToHost("FileRender  File=%s TrueDuration=%08lld, Video=%08lld, Audio=%08lld",
                          narrow(m_spec.path()).c_str(), static_cast<long long>(duration),
                          static_cast<long long>(m_videoRender->GetDuration()),
                          static_cast<long long>(m_sound.render()->GetMaxEnd()));
}

bool CFileRender::reachesEndNow()
{
    if (isLive() || isPicture() || !isOpened() || inFlight() || m_bCompleted || m_programTime >= 0 ||
        m_curPlayStatus.load() != PS_PLAYING || m_playProperty.iPlayTimeType == 0)
        return false;
    return m_progressClock.GetTime(false) >= m_playProperty.llStartTime + playLength(m_playProperty);
}

int64_t CFileRender::nextPassBoundaryUs()
{
    int64_t bound = -1;
    if (m_pVideoQueue)
        bound = m_videoRender->NextPassBoundaryUs(m_passes.baseUs());
    if (bound < 0 && m_sound.active())
        bound = m_sound.render()->NextPassBoundaryUs(m_passes.baseUs());
    return bound;
}

int64_t CFileRender::passLimitMs()
{
    if (m_bCompleted)
        return m_passes.endLimitMs();
    if (m_passes.seekLoop() || isLive() || !countEndsAtSeam(m_playProperty, playLength(m_playProperty)))
        return INT64_MAX;
    return m_passes.limitMs(nextPassBoundaryUs(), m_playProperty.bUseInOut != 0, m_frameRenderPeriod);
}

bool CFileRender::passSeam(const PLAY_PROPERTY &property, int64_t length)
{
    int64_t passMs = 0;
    if (!m_passes.crossSeam(nextPassBoundaryUs(), m_ptsPos, &passMs))
        return false;
    m_ptsPos -= passMs;
    if (m_passes.trueDuration() == -1 && passMs > 0 && !property.bUseInOut)
        setTrueDuration(passMs);
    if (!property.bUseInOut)
        m_passes.setLoopBounds(property, length);
    if (m_passes.countPass(passMs, countEndsAtSeam(property, length), m_frameRenderPeriod)) {
        playComplete();
        return true;
    }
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
    m_sound.setMixer(mixer);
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
    const bool waiting = m_videoRender->PrepareFrame(m_timelinePos, mediaPos, m_playProperty, m_passes.offset(), item,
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
        m_stats.effectTook(took);
    }

    // Sound device binding (its fields are the render thread's; an open in flight reads the queues)
    if (!inFlight() && m_openState.load() != 0)
        m_sound.applyBinding(this);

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
            if (m_bAudioEnabled.load() && m_sound.render()->IsMuted())
                m_sound.render()->SetMute(false);
            m_programTime = programTime;
        } else if (!m_sound.render()->IsMuted()) {
            m_sound.render()->SetMute(true);
        }
        if (!skip) {
            if (isOpened() && !inFlight())
                refreshPositions();
            auto mediaPosition = [this]() {
                if (isLive())
                    return m_mediaClock.GetTime(false);
                return m_passes.mediaTime(m_timelinePos);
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
                if (m_stats.dumpRequested() && item)
                    buildStatusDump();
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

    m_stats.updateTook(begin);
    if (prepared)
        m_stats.frameShown();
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
        m_sound.applyHostVolume(completedLive);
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
    if (m_sourceKind == 4 || m_sourceKind == 5)
        pptPicture = m_spec.pathContains(u".ppt");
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
    m_stats.drawCounted();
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
    m_sound.applyItemVolume(state.reserved, parentItem);

    int64_t position;
    if (time == -1)
        position = m_timelinePos - (m_playProperty.iPlayTimeType == 0 ? m_passes.offset() : 0);
    else
        position = time - state.playProperty.llStartTime;
    PointRect sourceQuad = state.sourceRect;
    if (inPreviewMode())
        sourceQuad = PointRect{};
    PLAY_PROPERTY record = state.playProperty;
    record.llDuration = length;
    const bool drawn = m_videoRender->Draw(position, &params, sourceQuad, state.destinationRect, record,
                                           state.visible != 0, state.waterMark != 0, m_passes.offset(), item, open);
    if (m_videoRender->GetWidth() > 0 && m_videoRender->GetHeight() > 0) {
        m_spec.setImageSize(m_videoRender->GetWidth(), m_videoRender->GetHeight());
    }
    m_stats.drawTook(begin);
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
    return m_stats.fps();
}

bool CFileRender::OnDeviceLost()
{
    if (!onFileThread()) {
        if (!m_threadStarted.load()) {
            m_thumbs.releaseTexture(m_pRenderer.get());
            return true;
        }
        ++m_asyncRefCount;
        postFile("CFileRender::OnDeviceLost", [this] { OnDeviceLost(); });
        return true;
    }
    m_thumbs.releaseTexture(m_pRenderer.get());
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
    return m_sound.active() && !m_pVideoQueue;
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
    else if (m_sound.active() && !(m_sound.render()->IsNotSeeking() || m_sound.render()->HasQueued()))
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
        *volume = m_sound.programVolume();
}

void CFileRender::SetAudioVolume(int32_t volume)
{
    if (!onRenderThread() && !onFileThread()) {
        addTaggedLine("CFileRender::SetAudioVolume", "iVolume[%d]", volume);
        if (m_bAcceptCalls.load())
            post("CFileRender::SetAudioVolume", [this, volume] { SetAudioVolume(volume); });
        return;
    }
    m_sound.setVolume(volume);
}

bool CFileRender::IsAudioEnabled()
{
    return m_bAudioEnabled.load();
}

void CFileRender::SetAudioEnabled(bool on)
{
    m_bAudioEnabled = on;
    m_sound.render()->SetMute(!on);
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
    if (p.bUseInOut && m_passes.seekLoop())
        duration = p.llOutPoint - p.llInPoint;
    if (p.iPlayTimeType == 1 && p.llDuration < duration)
        duration = p.llDuration;
    m_sound.render()->SetCatchUp(false);
    if (!isLive())
        m_sound.render()->SetPlayWindow(p.llInPoint, duration < 0 ? -1 : p.llInPoint + duration);
}

void CFileRender::EndEncode()
{
    m_bEncoding = false;
    if (!isLive())
        m_sound.render()->SetCatchUp(true);
}

void CFileRender::ShiftClocks(int64_t delta)
{
    m_progressClock.Shift(delta);
    m_mediaClock.Shift(delta);
}

void CFileRender::UpdateFPS()
{
    m_stats.updateFps();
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
    CFileSound::Binding binding;
    if (!CFileSound::makeBinding(device, descriptor, &binding)) {
        CEngineLog::logToHost("fileRender BindAudioDevice failed");
        return E_FAIL;
    }
    auto store = [this, binding] { m_sound.storeBinding(binding); };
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
    CFileFrameStats::Snapshot snapshot;
    snapshot.property = m_playProperty;
    snapshot.playStatus = m_curPlayStatus.load();
    snapshot.asyncRefCount = m_asyncRefCount.load();
    snapshot.loopIndex = m_passes.index();
    snapshot.trueDuration = m_passes.trueDuration();
    snapshot.seekPos = m_seekPos;
    snapshot.loaded = m_bLoaded;
    snapshot.seekDone = m_bSeekDone;
    snapshot.progressPos = m_progressPos;
    snapshot.ptsPos = m_ptsPos;
    char line[512];
    std::u16string dump = CTextConv::toUtf16(m_stats.head(snapshot).c_str());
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
            if (m_sound.active()) {
                std::snprintf(line, sizeof(line), "%-15s = %lld(ms)\r\n", "A-V",
                              static_cast<long long>(m_sound.render()->GetPosition() - m_videoRender->GetCurrentPts()));
                dump += CTextConv::toUtf16(line);
            }
        }
        if (m_sound.active())
            dump += m_sound.render()->GetStatusText(static_cast<int32_t>(std::max<int64_t>(audioBytes, 0)));
    }
    m_stats.setDump(std::move(dump));
}

