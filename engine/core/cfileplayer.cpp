// Media file object: the play-state machine (play control, seeking, ends, loaded and hold tests).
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

CFilePlayer::CFilePlayer(Host &host, IZorvaneFile *file, const void *traceObject, CVideoRender &video,
                         CFileSound &sound, CFileFrameStats &stats)
    : m_host(host), m_file(file), m_traceObject(traceObject), m_video(video), m_sound(sound), m_stats(stats)
{
}

// ---------------------------------------------------------------------------------------------
// Host play commands (render thread)

void CFilePlayer::expect(bool play, int64_t at)
{
    m_expPlayStatus = play ? PS_PLAYING : PS_PAUSED;
    if (isOpened()) {
        if (play)
            doPlay(m_progressPos, at);
        else
            doPause(m_progressPos, at);
    }
}

void CFilePlayer::stop(int64_t at)
{
    m_expPlayStatus = PS_STOPED;
    if (isOpened()) {
        setStatus(isLive() ? PS_PAUSED : PS_STOPING);
        resetRenderers(false, true);
        if (!isLive())
            ExecSeek(0, 0, at);
    }
}

void CFilePlayer::seekAsked(int64_t at)
{
    m_execTime = at;
    m_bLoopRestart = false;
}

void CFilePlayer::seekLiveAt(int64_t position, int64_t at)
{
    seekAsked(at);
    seekLive(position, at);
}

void CFilePlayer::seekTo(int64_t position, int32_t counter, int64_t at)
{
    if (counter != m_seekCounter.load() || m_curPlayStatus.load() == PS_SEEKING)
        return;
    seekAsked(at);
    m_seekPos = position;
    if (position < m_playProperty.llStartTime + playLength(m_playProperty))
        m_passes.clearCount();
    seekToProgramTime(position, at);
}

void CFilePlayer::forceSync(int64_t clock, int64_t position, int32_t state)
{
    m_expPlayStatus = state;
    m_bSoftSeek = m_curPlayStatus.load() == PS_PLAYING && state == PS_PLAYING;
    m_host.playSeek(position, clock);
    m_bSoftSeek = false;
}

void CFilePlayer::setCompleted(bool completed)
{
    m_bCompleted = completed;
}

// ---------------------------------------------------------------------------------------------
// Open and close

void CFilePlayer::markOpened(int64_t now)
{
    m_openTime = now;
    m_loadTimedOut = 0;
}

void CFilePlayer::closed()
{
    m_mediaClock.Stop(0);
    m_progressClock.Stop(0);
    m_bLoopRestart = false;
    if (m_reopenState == 4)
        m_reopenState = 3;
}

void CFilePlayer::positionAfterOpen()
{
    if (m_host.playOpenState() != 2 || inFlight())
        return;
    if (m_reopenState != 0) {
        m_reopenState = 1;
        return;
    }
    if (!isLive()) {
        const bool trimmed = m_playProperty.bUseInOut != 0;
        const int64_t target = m_programTime >= 0 ? m_programTime : m_progressPos;
        if (trimmed || (m_programTime >= 0 && m_programTime > m_playProperty.llStartTime))
            m_host.playSeek(target, 0);
    } else {
        m_mediaClock.Start(0);
    }
}

void CFilePlayer::markReopen(int64_t position)
{
    m_reopenState = 4;
    m_reopenPos = position;
}

// ---------------------------------------------------------------------------------------------
// Per frame

void CFilePlayer::setFrame(int64_t renderClock, int32_t framePeriod)
{
    m_frameRenderClock = renderClock;
    m_frameRenderPeriod = framePeriod;
}

int64_t CFilePlayer::mediaPosition()
{
    if (isLive())
        return m_mediaClock.GetTime(false);
    return m_passes.mediaTime(m_timelinePos);
}

void CFilePlayer::updatePositions()
{
    if (isOpened() && !inFlight())
        refreshPositions();
    // (the loop fields are the open or close thread's while it runs)
    if (!inFlight())
        m_ptsPos = mediaPosition();
    m_progressPos = m_programTime != -1 ? m_programTime : m_progressClock.GetTime(false);
}

void CFilePlayer::refreshAfterStep()
{
    refreshPositions();
    m_ptsPos = mediaPosition();
}

int64_t CFilePlayer::drawPosition() const
{
    return m_timelinePos - (m_playProperty.iPlayTimeType == 0 ? m_passes.offset() : 0);
}

bool CFilePlayer::advance(IZorvaneRenderItem *item, const RenderItemProperties *state)
{
    return advance(m_progressPos, item, state);
}

void CFilePlayer::follow(const PLAY_PROPERTY &property)
{
    if (!samePlayProperty(property, m_playProperty))
        setPlayProperty(property);
}

int64_t CFilePlayer::duration()
{
    if (m_programTime >= 0)
        return playLength(m_playProperty);
    if (m_playProperty.iPlayTimeType == 0)
        return 0;
    return m_passes.passDuration();
}

// ---------------------------------------------------------------------------------------------
// Loaded and hold tests

bool CFilePlayer::reportLoaded()
{
    const bool ok = loadedTest();
    m_loadedResult = ok ? 1 : -1;
    m_bLoadedReady = true;
    return ok;
}

HRESULT CFilePlayer::askLoaded(int32_t *loaded, bool *post)
{
    if (loaded)
        *loaded = 0;
    if (m_bHolding.load())
        return S_FALSE;
    if (m_bLoadedReady.load()) {
        if (loaded)
            *loaded = m_loadedResult.load() > 0 ? 1 : 0;
        m_bLoadedReady = false;
    } else if (m_loadedResult.load() != 0) {
        m_loadedResult = 0;
        *post = true;
    }
    return S_OK;
}

// ---------------------------------------------------------------------------------------------
// Play control

HRESULT CFilePlayer::currentPosition(int64_t *position)
{
    *position = 0;
    if (m_clampedPos < 0)
        return S_OK;
    const PLAY_PROPERTY &p = m_playProperty;
    const bool typed = p.iPlayTimeType == 1 || p.iPlayTimeType == 2;
    if (typed && m_bCompleted && m_playLength > 0) {
        *position = m_playLength;
        return S_OK;
    }
    if (!isLive() && !isPicture() && m_host.playSourceType() != 0) {
        m_videoPosSample = m_video.GetPosition();
        m_audioPosSample = m_sound.render()->GetPosition();
        int64_t pos = (m_host.playAudioOnly() || !m_host.playHasVideo()) ? m_audioPosSample : m_videoPosSample;
        pos -= passBaseMs();
        if (p.bUseInOut)
            pos -= p.llInPoint;
        if (typed)
            pos += m_passes.offset();
        *position = std::max<int64_t>(pos, 0);
        return S_OK;
    }
    int64_t pos = m_clampedPos;
    if (p.iPlayTimeType == 0)
        pos -= m_passes.offset();
    *position = pos;
    return S_OK;
}

int64_t CFilePlayer::playLength(const PLAY_PROPERTY &property)
{
    // The renderers' measured ends, unless an open or close in flight is resetting them
    const int64_t measured = inFlight() ? INT64_MIN : std::max(m_sound.render()->GetMaxEnd(), m_video.GetDuration());
    return m_passes.playLength(property, measured);
}

PLAY_PROPERTY CFilePlayer::propertyCopy() const
{
    std::lock_guard<std::mutex> guard(m_playPropertyLock);
    return m_playProperty;
}

void CFilePlayer::storePlayProperty(const PLAY_PROPERTY &property)
{
    std::lock_guard<std::mutex> guard(m_playPropertyLock);
    m_playProperty = property;
}

void CFilePlayer::applyDuration(int64_t duration)
{
    if (duration <= 0)
        return;
    m_passes.setMediaDuration(duration);
    if (!m_host.playDecodes() || m_host.playSourceKind() == 2 || m_host.playSourceKind() == 3 ||
        m_host.playSourceKind() == 4 || m_host.playSourceKind() == 6 || m_host.playPreviewing())
        m_video.SetDuration(duration);
    const PLAY_PROPERTY property = propertyCopy();
    m_passes.setLoopBounds(property, property.llDuration);
}

void CFilePlayer::decideSeekLoop()
{
    const PLAY_PROPERTY p = propertyCopy();
    const bool sourceRange = m_passes.decideSeekLoop(p, m_host.playPreviewing());
    // The reader goes on into a next pass only where the play has one: a play that ends within
    // its first pass gets the end of the stream, not the pictures and sound of another pass
    if (m_host.playSource()) {
        m_host.playSource()->SetPassRange(sourceRange ? p.llInPoint : 0, sourceRange ? p.llOutPoint : 0);
        m_host.playSource()->SetSourceFlag(m_passes.seekLoop() || m_passes.endsInFirstPass(p) ? 1 : 0);
    }
}

void CFilePlayer::refreshPositions()
{
    m_playLength = playLength(m_playProperty);
    const int64_t end = endOf(m_playProperty.llStartTime, m_playLength);
    int64_t pos;
    if (m_programTime < 0 && m_curPlayStatus.load() <= PS_OPEN_FAILED)
        pos = 0;
    else if (m_bCompleted && m_playProperty.iPlayTimeType != 0)
        pos = end;
    else if (m_programTime < 0)
        pos = m_progressClock.GetTime(false);
    else
        pos = m_programTime - m_playProperty.llStartTime;
    m_timelinePos = pos;
    m_clampedPos = std::min(pos, end);
}

bool CFilePlayer::clocksOnlyOrOpening(bool play, int64_t position, int64_t at)
{
    if (!m_host.playDecodes()) {
        setStatus(play ? PS_PLAYING : PS_PAUSED);
        if (play) {
            m_progressClock.Start(at);
            m_mediaClock.Start(at);
        } else {
            m_progressClock.Pause(at);
            m_mediaClock.Pause(at);
        }
        return true;
    }
    const int64_t start = m_playProperty.llStartTime;
    const int64_t lead = start > 0 ? start - kLead : start;
    const int64_t windowEnd = endOf(start, m_playProperty.llDuration);
    if (position >= lead && position < windowEnd && !m_host.playSource() && !inFlight()) {
        if (m_curPlayStatus.load() != PS_OPENING)
            m_host.playOpenAgain();
        return true;
    }
    return false;
}

void CFilePlayer::doPlay(int64_t position, int64_t at)
{
    if (clocksOnlyOrOpening(true, position, at))
        return;
    const int64_t start = m_playProperty.llStartTime;
    const int64_t lead = start > 0 ? start - kLead : start;
    if (position >= lead && position < start && m_host.playSource())
        return;
    setStatus(PS_PLAYING);
    if (m_sound.active())
        m_sound.render()->Play();
    if (m_host.playHasVideo())
        m_video.Play();
    m_progressClock.Start(at);
    m_mediaClock.Start(at);
    if (m_host.playSource() && !inFlight())
        m_host.playSource()->Play();
}

void CFilePlayer::doPause(int64_t position, int64_t at)
{
    if (clocksOnlyOrOpening(false, position, at))
        return;
    setStatus(PS_PAUSED);
    m_progressClock.Pause(at);
    if (isLive()) {
        m_mediaClock.Start(at);
        if (m_sound.active())
            m_sound.render()->Play();
        if (m_host.playHasVideo())
            m_video.Play();
    } else {
        m_mediaClock.Pause(at);
        if (m_sound.active())
            m_sound.render()->Pause();
        if (m_host.playHasVideo())
            m_video.Pause();
    }
    if (m_host.playSource() && !inFlight())
        m_host.playSource()->Play();
}

void CFilePlayer::resetRenderers(bool seek, bool clearLoops)
{
    m_video.ResetParams(seek);
    m_sound.render()->ResetParams(seek);
    if (seek)
        m_passes.resetSeams();
    if (!isLive()) {
        m_mediaClock.SetStartPosition(m_passes.loopStart());
        m_mediaClock.Stop(0);
    }
    if (clearLoops) {
        m_progressClock.SetStartPosition(0);
        m_passes.clearCount();
    }
    if (isLive())
        m_progressClock.Stop(0);
    m_stats.resetDraws();
    m_seekPos = 0;
}

void CFilePlayer::ExecSeek(int64_t filePosition, int64_t programPosition, int64_t at)
{
    if (isLive())
        return;
    CCallRecord trace(m_traceObject, "CFilePlayer::ExecSeek", "FilePos[%ld]", static_cast<long>(filePosition));
    if (m_playProperty.bUseInOut)
        filePosition += m_playProperty.llInPoint;
    if (m_bCompleted) {
        m_bCompleted = false;
        m_video.SetCompleted(false);
    } else if (m_bSoftSeek) {
        int64_t current = 0;
        m_host.playPosition(&current);
        const int64_t ahead = at - CEngineClock::GetRenderClock();
        const int64_t expected = ahead >= 0 ? current + ahead : current;
        if (std::llabs(expected - programPosition) < 1000) {
            // The renderers' times run on past the passes they played through
            m_mediaClock.Seek(filePosition + passBaseMs(), at);
            m_progressClock.Seek(programPosition, at);
            return;
        }
    }
    const int32_t state = m_curPlayStatus.load();
    if (state != PS_PAUSING && state != PS_PAUSED) {
        m_progressClock.Pause(at);
        m_mediaClock.Pause(at);
    }
    m_passes.resetSeams();
    m_mediaClock.Seek(filePosition, at);
    m_progressClock.Seek(programPosition, at);
    if (m_host.playDecodes()) {
        if (m_host.playHasVideo()) {
            m_video.Pause();
            m_video.Seek(filePosition);
        }
        if (m_sound.active()) {
            m_sound.render()->Pause();
            m_sound.render()->Seek(filePosition);
        }
        if (m_host.playSource())
            m_host.playSource()->Seek(filePosition);
    }
    setStatus(PS_SEEKING);
}

void CFilePlayer::seekToProgramTime(int64_t position, int64_t at)
{
    const int64_t start = std::max<int64_t>(m_playProperty.llStartTime, 0);
    const int64_t length = playLength(m_playProperty);
    const int64_t end = endOf(start, length);
    if (position >= 0 && position < start - kLead) {
        if (m_host.playSource() && m_host.playDecodes()) {
            m_host.playClose();
        }
        return;
    }
    if (position < start) {
        if (m_host.playSource() || !m_host.playDecodes()) {
            resetRenderers(true, true);
            ExecSeek(0, position, at);
            return;
        }
    } else if (position >= end) {
        playComplete();
        return;
    } else if (m_host.playSource() || !m_host.playDecodes()) {
        const int64_t elapsed = std::min(position, end) - start;
        ExecSeek(m_passes.placeSeek(elapsed, position), position, at);
        return;
    }
    if (m_curPlayStatus.load() != PS_OPENING) {
        m_host.playOpenAgain();
    }
}

void CFilePlayer::seekLive(int64_t position, int64_t at)
{
    m_bCompleted = false;
    m_video.SetCompleted(false);
    const int64_t start = m_playProperty.llStartTime;
    if (m_host.playDecodes() && m_programTime >= 0 &&
        (position < start || position > endOf(start, m_playProperty.llDuration))) {
        if (!canOpenNow()) {
            if (!m_bAlwaysOpen.load() && isOpened()) {
                m_host.playClose();
            }
            return;
        }
        if (!isOpened())
            m_host.playOpenAgain();
    }
    const int32_t previous = m_curPlayStatus.load();
    if (position == 0) {
        if (m_sound.active())
            m_sound.restore();
        resetRenderers(false, true);
        if (previous == PS_PLAY_COMPLETE)
            setStatus(PS_PAUSED, false);
    } else {
        m_progressClock.SetStartPosition(position);
        m_progressClock.Seek(position, at);
    }
    setStatus(PS_SEEK_COMPLETE);
    if (previous == PS_PLAYING) {
        m_progressClock.Start(0);
        setStatus(PS_PLAYING);
    } else {
        m_progressClock.Pause(0);
        setStatus(PS_PAUSED);
    }
}

bool CFilePlayer::canOpenNow()
{
    return !m_pfnCanOpen || m_pfnCanOpen(m_pCanOpenUser, m_host.playFile());
}

void CFilePlayer::playComplete()
{
    if (m_bCompleted)
        return;
    m_bCompleted = true;
    m_video.SetCompleted(true);
    const bool sounding = m_sound.active() && m_sound.render()->GetState() == PS_PLAYING;
    doPause(m_progressPos, 0);
    // A play of a set length ends on its last sample, which a frame-stepped recording pulls
    // after this frame
    const int64_t length = playLength(m_playProperty);
    if (sounding && !isLive() && m_playProperty.iPlayTimeType == 1 && length > 0)
        m_sound.render()->PauseAtEnd(m_playProperty.llInPoint + length);
    {
        CEngineLog::logToHost("***********Notify File Play Complete, File Name = %s",
                              narrow(m_host.playPath()).c_str());
    }
    setStatus(PS_PLAY_COMPLETE);
    if (m_host.playDecodes()) {
        if (m_programTime >= 0 && !m_bEncoding) {
            if (!isLive()) {
                m_host.playClose();
            } else if (!m_bAlwaysOpen.load() && m_pfnCanOpen && !m_pfnCanOpen(m_pCanOpenUser, m_host.playFile())) {
                m_host.playClose();
            }
        } else if (m_programTime < 0 && isLive() && m_sound.active()) {
            m_sound.silence();
        }
    }
    m_passes.countCompleted(m_playProperty);
}

void CFilePlayer::endFlags(const PLAY_PROPERTY &property, int64_t position, bool forLoadedTest, bool *audioDone,
                           bool *videoDone)
{
    const bool opened = isOpened();
    const int64_t start = property.llStartTime;
    const int64_t liveEnd = endOf(start, forLoadedTest ? property.llDuration : playLength(property));
    bool audio = !m_sound.active() && opened && m_host.playDecodes();
    if (m_sound.active()) {
        if (isLive())
            audio = position >= liveEnd;
        else
            audio = m_sound.render()->IsEndOfStream() && m_sound.render()->GetMaxEnd() <= position - m_passes.offset();
    }
    bool video = !m_host.playHasVideo() && opened && m_host.playDecodes();
    if (m_host.playHasVideo()) {
        const int64_t videoEnd = (forLoadedTest && (isLive() || isPicture())) ? endOf(start, property.llDuration)
                                                                              : endOf(start, playLength(property));
        if (isLive() || isPicture())
            video = position >= videoEnd;
        else
            video = m_video.IsFinished();
    }
    *audioDone = audio;
    *videoDone = video;
}

bool CFilePlayer::loadedTest()
{
    return ready(true);
}

bool CFilePlayer::ready(bool withEnds)
{
    const PLAY_PROPERTY &p = m_playProperty;
    if (m_programTime >= 0 &&
        (m_programTime < p.llStartTime - kLead || m_programTime >= endOf(p.llStartTime, p.llDuration)))
        return true;
    const int32_t state = m_host.playOpenState();
    if (state == -2 || state == -3 || m_loadTimedOut == -1 || !m_host.playAcceptsCalls())
        return true;
    // The renderers and queues are the open or close thread's while it runs; IsLoaded asks
    // outside the frame step, which waits for it
    if (inFlight())
        return false;
    bool audioDone = false, videoDone = false;
    if (withEnds) {
        endFlags(p, m_progressPos, true, &audioDone, &videoDone);
        if (audioDone && videoDone)
            return true;
    }
    if (!isOpened())
        return false;
    if (isLive())
        return true;
    if (m_host.playAudioOnly() && m_sound.active() && !audioDone && !m_sound.render()->HasQueued())
        return false;
    if (m_host.playHasVideo() && !videoDone && !videoHasPicture())
        return false;
    return true;
}

bool CFilePlayer::videoHasPicture()
{
    return m_video.HasFrame(true) || m_video.CurrentPicture().texture != 0;
}

void CFilePlayer::setPlayProperty(const PLAY_PROPERTY &property)
{
    if (inFlight()) {
        storePlayProperty(property);
        return;
    }
    const PLAY_PROPERTY old = m_playProperty;
    if (m_host.playDecodes() && m_host.playSource())
        m_host.playSource()->SetPlayProperty(property);
    const int64_t oldLength = playLength(old);
    const int64_t newLength = playLength(property);
    if (old.iPlayTimeType == 0 && property.iPlayTimeType != 0) {
        if (newLength <= 0) {
            storePlayProperty(property);
            return;
        }
        if (endOf(property.llStartTime, newLength) <= m_progressPos) {
            storePlayProperty(property);
            playComplete();
            return;
        }
    }
    storePlayProperty(property);
    if (!isLive() && m_host.playSourceType() != 0)
        decideSeekLoop();
    if (old.iPlayTimeType == property.iPlayTimeType) {
        m_passes.setLoopBounds(property, property.llDuration);
    }
    if (m_host.playSourceKind() == 2)
        applyDuration(newLength);
    if (newLength > oldLength && m_bCompleted) {
        m_bCompleted = false;
        m_video.SetCompleted(false);
        if (m_programTime < 0 && !isLive()) {
            if (m_curPlayStatus.load() != PS_PAUSED)
                doPlay(m_progressPos, 0);
            return;
        }
    }
    bool reseek = false;
    if (old.iPlayTimeType == property.iPlayTimeType && (m_programTime >= 0 || old.bUseInOut || property.bUseInOut)) {
        int64_t m = m_programTime;
        if (m < 0)
            m_host.playPosition(&m);
        reseek = m_passes.needsReseek(old, property, oldLength, m, m_programTime >= 0);
    }
    if (isLive()) {
        applyDuration(newLength);
        if (m_programTime >= 0 && m_pfnCanOpen) {
            const bool permitted = m_pfnCanOpen(m_pCanOpenUser, m_host.playFile());
            if (permitted && !isOpened()) {
                m_host.playOpenAgain();
            } else if (!permitted && !m_bAlwaysOpen.load() && isOpened()) {
                m_host.playClose();
            }
        }
    } else if (reseek && isOpened()) {
        m_execTime = m_progressClock.ToRenderClock(m_progressPos);
        seekToProgramTime((m_programTime >= 0 || property.iPlayTimeType != 0) ? m_progressPos : 0, m_execTime);
    }
}

bool CFilePlayer::holds(const std::u16string &name)
{
    bool hold;
    if (m_host.playCloseRequested()) {
        hold = false;
    } else if (inFlight() || m_curPlayStatus.load() == PS_SEEKING) {
        hold = true;
    } else {
        const std::u16string l = lower(name);
        const bool playCall = l == u"cfilerender::pause" || l == u"cfilerender::play" || l == u"cfilerender::stop";
        if (!isOpened() || !playCall) {
            hold = false;
        } else {
            // Before the item's start a file waits for it; else a play call waits for the media
            // being ready as the load test sees it, the ends aside
            hold = (m_programTime >= 0 && m_programTime < m_playProperty.llStartTime && !isLive()) || !ready(false);
        }
    }
    m_bHolding = hold;
    return hold;
}

void CFilePlayer::setCanOpenCallback(void *user, CanOpenCallback callback)
{
    m_pCanOpenUser = user;
    m_pfnCanOpen = callback;
}

void CFilePlayer::setTrueDuration(int64_t duration)
{
    m_passes.setTrueDuration(duration);
    CEngineLog::logToHost("FileRender  File=%s TrueDuration=%08lld, Video=%08lld, Audio=%08lld",
                          narrow(m_host.playPath()).c_str(), static_cast<long long>(duration),
                          static_cast<long long>(m_video.GetDuration()),
                          static_cast<long long>(m_sound.render()->GetMaxEnd()));
}

bool CFilePlayer::reachesEndNow()
{
    if (isLive() || isPicture() || !isOpened() || inFlight() || m_bCompleted || m_programTime >= 0 ||
        m_curPlayStatus.load() != PS_PLAYING || m_playProperty.iPlayTimeType == 0)
        return false;
    return m_progressClock.GetTime(false) >= m_playProperty.llStartTime + playLength(m_playProperty);
}

int64_t CFilePlayer::nextPassBoundaryUs()
{
    int64_t bound = -1;
    if (m_host.playHasVideo())
        bound = m_video.NextPassBoundaryUs(m_passes.baseUs());
    if (bound < 0 && m_sound.active())
        bound = m_sound.render()->NextPassBoundaryUs(m_passes.baseUs());
    return bound;
}

int64_t CFilePlayer::passLimitMs()
{
    if (m_bCompleted)
        return m_passes.endLimitMs();
    if (m_passes.seekLoop() || isLive() || !countEndsAtSeam(m_playProperty, playLength(m_playProperty)))
        return INT64_MAX;
    return m_passes.limitMs(nextPassBoundaryUs(), m_playProperty.bUseInOut != 0, m_frameRenderPeriod);
}

bool CFilePlayer::passSeam(const PLAY_PROPERTY &property, int64_t length)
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
    setStatus(PS_LOOPED);
    setStatus(PS_SEEKING);
    setStatus(PS_SEEK_COMPLETE);
    setStatus(PS_PLAYING);
    return false;
}

bool CFilePlayer::preparePicture(IZorvaneRenderItem *item, const RenderItemProperties *state, int32_t seeking)
{
    const int32_t status = m_curPlayStatus.load();
    if (status == PS_OPEN_FAILED || status == PS_BUFFERING)
        return false;
    if (!isLive() && !isPicture() && m_bEncoding && m_encodeMode == 1) {
        const uint32_t begin = tickNow();
        while (m_curPlayStatus.load() == PS_PLAYING && !m_bCompleted && m_bEncoding && !m_video.HasFrame(false) &&
               tickNow() - begin < 500)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    bool newPicture = false;
    const int64_t mediaPos = std::min(m_ptsPos + passBaseMs(), passLimitMs());
    const bool waiting = m_video.PrepareFrame(m_timelinePos, mediaPos, m_playProperty, m_passes.offset(), item, state,
                                              seeking != 0, &newPicture, m_frameRenderClock, m_frameRenderPeriod);
    const bool ready = waiting || newPicture;
    if (m_host.playSourceType() == 3 && !m_host.playAudioOnly() && ready && !m_bHadFrame)
        m_mediaClock.SetTimeNow(m_video.GetPosition());
    m_bHadFrame = ready;
    return ready;
}

void CFilePlayer::beginEncode(int32_t mode, int64_t duration)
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

void CFilePlayer::endEncode()
{
    m_bEncoding = false;
    if (!isLive())
        m_sound.render()->SetCatchUp(true);
}

bool CFilePlayer::seekDone()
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
    else if (m_host.playHasVideo() && !m_video.IsNotSeeking())
        done = false;
    else
        done = state != PS_SEEKING;
    m_bSeekDone = done;
    return done;
}

void CFilePlayer::shiftClocks(int64_t delta)
{
    m_progressClock.Shift(delta);
    m_mediaClock.Shift(delta);
}

void CFilePlayer::setStatus(int32_t state, bool notify)
{
    m_curPlayStatus.exchange(state);
    if (!notify)
        return;
    EnginePlayStatus record{state, PSC_FILE, reinterpret_cast<intptr_t>(m_file), 0};
    CPlayStatusEvent::postRecord(record, true);
}
