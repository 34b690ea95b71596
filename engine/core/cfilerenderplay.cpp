// Media file object: host play control, file details, preview modes and thumbnails, timeline
// arithmetic, the loaded and hold tests and the play property of the render item.
#include "cfilerender.h"

#include "filerenderutils.h"

#include "cmediasample.h"
#include "caudiomixer.h"
#include "caudiorender.h"
#include "cbstr.h"
#include "ccallrecord.h"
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
// Host play control

std::optional<HRESULT> CFileRender::routePlayCommand(const char *name, int64_t at, bool unload,
                                                    std::function<void()> run)
{
    if (m_openState.load() == -2)
        return E_FAIL;
    if (onRenderThread())
        return std::nullopt;
    addTaggedLine(name, "llExecTime:%lld, llCorrectTime:%lld", static_cast<long long>(at),
                  static_cast<long long>(renderClockNow()));
    if (unload)
        m_bLoadedReady = false;
    if (!m_bAcceptCalls.load())
        return S_FALSE;
    post(name, std::move(run), at);
    return S_OK;
}

HRESULT CFileRender::Play(int64_t at)
{
    return expectPlayState(true, at);
}

HRESULT CFileRender::Pause(int64_t at)
{
    return expectPlayState(false, at);
}

HRESULT CFileRender::expectPlayState(bool play, int64_t at)
{
    if (const std::optional<HRESULT> routed =
            routePlayCommand(play ? "CFileRender::Play" : "CFileRender::Pause", at, false,
                             [this, play, at] { play ? Play(at) : Pause(at); }))
        return *routed;
    m_expPlayStatus = play ? PS_PLAYING : PS_PAUSED;
    if (isOpened()) {
        if (play)
            doPlay(m_progressPos, at);
        else
            doPause(m_progressPos, at);
    }
    addLine("m_expPlayStatus:%s", play ? "PS_PLAYING" : "PS_PAUSED");
    return S_OK;
}

HRESULT CFileRender::Stop(int64_t at)
{
    if (const std::optional<HRESULT> routed =
            routePlayCommand("CFileRender::Stop", at, true, [this, at] { Stop(at); }))
        return *routed;
    m_expPlayStatus = PS_STOPED;
    if (isOpened()) {
        setPlayStatus(isLive() ? PS_PAUSED : PS_STOPING);
        resetRenderers(false, true);
        if (!isLive())
            ExecSeek(0, 0, at);
    }
    addLine("m_expPlayStatus:%s", "PS_STOPED");
    return S_OK;
}

HRESULT CFileRender::Seek(int64_t position, int64_t at)
{
    if (m_openState.load() == -2)
        return E_FAIL;
    if (isLive()) {
        if (!onRenderThread()) {
            if (!m_bAcceptCalls.load())
                return S_FALSE;
            post("CFileRender::SeekHelper", [this, position, at] { Seek(position, at); }, at);
            return S_OK;
        }
        m_execTime = at;
        m_bLoopRestart = false;
        seekLive(position, at);
        return S_OK;
    }
    if (onRenderThread()) {
        m_execTime = at;
        m_bLoopRestart = false;
    }
    addLine("llPos[%ld]", static_cast<long>(position));
    const int32_t counter = ++m_seekCounter;
    m_bLoadedReady = false;
    return SeekHelper(position, counter, at);
}

HRESULT CFileRender::SeekHelper(int64_t position, int32_t counter, int64_t at)
{
    if (m_openState.load() == -2)
        return E_FAIL;
    if (isLive())
        return S_OK;
    if (!onRenderThread()) {
        if (!m_bAcceptCalls.load())
            return S_FALSE;
        post("CFileRender::SeekHelper", [this, position, counter, at] { SeekHelper(position, counter, at); }, at);
        return S_OK;
    }
    if (counter != m_seekCounter.load() || m_curPlayStatus.load() == PS_SEEKING)
        return S_OK;
    m_execTime = at;
    m_bLoopRestart = false;
    m_seekPos = position;
    if (position < m_playProperty.llStartTime + playLength(m_playProperty))
        m_passes.clearCount();
    seekToProgramTime(position, at);
    return S_OK;
}

HRESULT CFileRender::GetCurrentPosition(int64_t *position)
{
    if (!position)
        return E_POINTER;
    if (!onRenderThread() || inFlight()) {
        *position = publishedSyncView().position;
        return S_OK;
    }
    return currentPosition(position);
}

HRESULT CFileRender::currentPosition(int64_t *position)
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
    if (!isLive() && !isPicture() && m_sourceType != 0) {
        m_videoPosSample = m_videoRender->GetPosition();
        m_audioPosSample = m_sound.render()->GetPosition();
        int64_t pos = (m_bAudioOnly || !m_pVideoQueue) ? m_audioPosSample : m_videoPosSample;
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

HRESULT CFileRender::GetDuration(int64_t *length)
{
    if (!length)
        return E_POINTER;
    // Known at once after an open, on any thread
    *length = duration();
    return S_OK;
}

int64_t CFileRender::duration() const
{
    if (m_programTime >= 0)
        return const_cast<CFileRender *>(this)->playLength(m_playProperty);
    if (m_playProperty.iPlayTimeType == 0)
        return 0;
    return m_passes.passDuration();
}

HRESULT CFileRender::GetPlayStatus(int32_t *status)
{
    if (!status)
        return E_POINTER;
    *status = m_curPlayStatus.load();
    return S_OK;
}

HRESULT CFileRender::GetVideoInfo(int32_t *width, int32_t *height, int32_t *sampleAspect)
{
    if (m_width.load() == 0)
        return E_FAIL;
    if (width)
        *width = m_width.load();
    if (height)
        *height = m_height.load();
    if (sampleAspect) {
        const float aspect = m_sampleAspect.load();
        std::memcpy(sampleAspect, &aspect, sizeof(float));
    }
    return S_OK;
}

HRESULT CFileRender::GetAudioInfo(int32_t *channels, int32_t *sampleRate, int32_t *bits)
{
    return m_sound.info(channels, sampleRate, bits);
}

HRESULT CFileRender::SetAudioProperty(AUDIO_PROPERTY property)
{
    if (!onRenderThread()) {
        addTaggedLine("CFileRender::SetAudioProperty", "Volume[%d]", property.volume);
        if (!m_bAcceptCalls.load())
            return S_FALSE;
        post("CFileRender::SetAudioProperty", [this, property] { SetAudioProperty(property); });
        return S_OK;
    }
    m_sound.setHostVolume(property.volume);
    return S_OK;
}

HRESULT CFileRender::SetHardwareDecoding(int32_t enable)
{
    if (!onRenderThread()) {
        addTaggedLine("CFileRender::SetHardwareDecoding", "Enable[%d]", enable);
        if (!m_bAcceptCalls.load())
            return S_FALSE;
        post("CFileRender::SetHardwareDecoding", [this, enable] { SetHardwareDecoding(enable); });
        return S_OK;
    }
    m_hardwareDecoding = enable;
    return S_OK;
}

HRESULT CFileRender::GetStatusText(BSTR *text)
{
    if (!text)
        return E_POINTER;
    const int32_t state = m_openState.load();
    return m_stats.statusText(text, state == 2 || state == -2);
}

HRESULT CFileRender::EnableStream(int32_t video, int32_t audio)
{
    addLine("bVideo[%d] bAudio[%d]", video, audio);
    m_bAudioEnabled = audio != 0;
    m_bVideoEnabled = video != 0;
    SetVideoEnabled(video != 0);
    SetAudioEnabled(audio != 0);
    return S_OK;
}

HRESULT CFileRender::AudioPropChangeByProgram(int32_t flag)
{
    if (!onRenderThread()) {
        if (!m_bAcceptCalls.load())
            return S_FALSE;
        post("CFileRender::AudioPropChangeByProgram", [this, flag] { AudioPropChangeByProgram(flag); });
        return S_OK;
    }
    m_sound.setVolumeByProgram(flag);
    return S_OK;
}

HRESULT CFileRender::SetVideoRenderOption(int32_t option)
{
    m_videoRender->SetDeinterlaceMode(option);
    return S_OK;
}

CFileRender::SyncView CFileRender::computeSyncView()
{
    SyncView view;
    view.clock = renderClockNow();
    currentPosition(&view.position);
    view.holdsEnd = (m_sourceKind == 1 || m_sourceKind == 7) && !m_bAudioOnly && m_playProperty.iEndMode == 1;
    view.frameDuration = m_videoRender->GetFrameDuration();
    return view;
}

CFileRender::SyncView CFileRender::publishedSyncView() const
{
    std::lock_guard<std::mutex> guard(m_syncLock);
    return m_syncView;
}

void CFileRender::publishSyncView()
{
    // An open or close in flight owns the fields and renderers the view is made of: the last one stays
    if (inFlight())
        return;
    const SyncView view = computeSyncView();
    std::lock_guard<std::mutex> guard(m_syncLock);
    m_syncView = view;
}

HRESULT CFileRender::GetSyncInfo(int64_t *clock, int64_t *position, int32_t *state)
{
    SyncView view;
    if (onRenderThread() && !inFlight()) {
        view = computeSyncView();
    } else {
        // The position of the last update; the render clock is published for every thread
        view = publishedSyncView();
        view.clock = renderClockNow();
    }
    const int32_t current = m_curPlayStatus.load();
    int32_t reported;
    if (view.holdsEnd && current == PS_PLAY_COMPLETE) {
        const int64_t frame = std::max<int64_t>(view.frameDuration, 100);
        view.clock -= frame;
        view.position -= frame;
        reported = PS_PLAYING;
    } else {
        reported = (current == 2 || current == 7 || current == 8 || current == 12 || current == 13) ? PS_PAUSED
                                                                                                  : PS_PLAYING;
    }
    if (clock)
        *clock = view.clock;
    if (position)
        *position = view.position;
    if (state)
        *state = reported;
    return S_OK;
}

HRESULT CFileRender::SetForceSyncInfo(int64_t clock, int64_t position, int32_t state)
{
    if (!onRenderThread()) {
        if (!m_bAcceptCalls.load())
            return S_FALSE;
        post("CFileRender::SetForceSyncInfo", [this, clock, position, state] { SetForceSyncInfo(clock, position, state); });
        return S_OK;
    }
    if (!CEngineClock::IsEngineClockSynced() || inFlight() || m_openState.load() == -2)
        return S_OK;
    m_expPlayStatus = state;
    m_bSoftSeek = m_curPlayStatus.load() == PS_PLAYING && state == PS_PLAYING;
    Seek(position, clock);
    m_bSoftSeek = false;
    return S_OK;
}

HRESULT CFileRender::IsLoaded(int32_t *loaded)
{
    if (!m_bDecode) {
        if (loaded)
            *loaded = 1;
        return S_OK;
    }
    if (onRenderThread()) {
        const bool ok = loadedTest();
        m_loadedResult = ok ? 1 : -1;
        if (loaded)
            *loaded = ok ? 1 : 0;
        m_bLoadedReady = true;
        return S_OK;
    }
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
        post("CFileRender::IsLoaded", [this] { IsLoaded(nullptr); });
    }
    return S_OK;
}

// ---------------------------------------------------------------------------------------------
// File details

int32_t CFileRender::GetFullInfo(FILE_INFO *info)
{
    if (!m_bDecode)
        return 0;
    if (onRenderThread()) {
        if (m_pSource && info && !inFlight())
            m_pSource->GetFileInfo(info);
        return 0;
    }
    CCallRecord trace(this, "CFileRender::GetFullInfo");
    if (!m_bAcceptCalls.load() || m_bHolding.load())
        return 1;
    return callOn([this, info] { return static_cast<HRESULT>(GetFullInfo(info)); }, "CFileRender::GetFullInfo");
}

HRESULT CFileRender::SetStream(int32_t videoIndex, int32_t audioIndex)
{
    addLine("videoIndex[%d] AudioIndex[%d]", videoIndex, audioIndex);
    if (m_bDecode && m_pSource && !inFlight())
        return m_pSource->SetStream(videoIndex, audioIndex) != 0 ? S_FALSE : S_OK;
    return S_OK;
}

HRESULT CFileRender::GetStream(int32_t *videoIndex, int32_t *audioIndex)
{
    CCallRecord trace(this, "CFileRender::GetStream");
    if (m_bDecode && m_pSource && !inFlight())
        return m_pSource->GetStream(videoIndex, audioIndex) != 0 ? S_FALSE : S_OK;
    return S_OK;
}

HRESULT CFileRender::SetRefcount(int32_t value)
{
    if (!onRenderThread()) {
        if (!m_bAcceptCalls.load())
            return S_FALSE;
        post("CFileRender::SetRefcount", [this, value] { SetRefcount(value); });
        return S_OK;
    }
    resetRenderers(false, false);
    return S_OK;
}

HRESULT CFileRender::CheckOpened()
{
    return m_openState.load() == 2 && m_asyncRefCount.load() <= 0 ? S_OK : E_FAIL;
}

HRESULT CFileRender::GetStartTime(int64_t *time)
{
    if (CheckOpened() != S_OK || !time)
        return E_FAIL;
    *time = m_audioPosSample;
    return S_OK;
}

HRESULT CFileRender::GetBufferedTime(int64_t *time)
{
    if (CheckOpened() != S_OK || !time)
        return E_FAIL;
    *time = m_videoRender->GetShownSince();
    return S_OK;
}

HRESULT CFileRender::SetAlwaysOpen(int32_t flag)
{
    m_bAlwaysOpen = flag != 0;
    return S_OK;
}

void CFileRender::setCanOpenCallback(void *user, CanOpenCallback callback)
{
    m_pCanOpenUser = user;
    m_pfnCanOpen = callback;
}

void CFileRender::setVideoRenderFlag(bool flag)
{
    m_videoRender->SetVideoShown(flag);
}

int64_t CFileRender::currentVideoTime()
{
    return m_videoRender->GetCurrentPts();
}

int32_t CFileRender::openStateIfIdle() const
{
    return inFlight() ? 0 : m_openState.load();
}

void CFileRender::setBuiltinPictures(int64_t openFailed, int64_t audioOnly, int64_t waterMark)
{
    m_builtin[0] = openFailed;
    m_builtin[1] = audioOnly;
    m_builtin[2] = waterMark;
    m_videoRender->SetFailedPicture(openFailed);
    m_videoRender->SetAudioPicture(audioOnly);
    m_videoRender->SetWatermarkPicture(waterMark);
}

// ---------------------------------------------------------------------------------------------
// Preview modes and thumbnails

HRESULT CFileRender::SetVideoPreviewMode(tagVideoPreviewMode mode)
{
    if (!onRenderThread()) {
        m_requestedPreviewMode = mode;
        if (!m_bAcceptCalls.load())
            return S_FALSE;
        addTaggedLine("CFileRender::SetVideoPreviewMode", "enMode[%d]", static_cast<int>(mode));
        m_videoRender->SetVideoShown(mode != VPM_NO_PICTURE);
        if (mode != m_previewMode.load() && !m_bAudioOnly) {
            m_previewMode = mode;
            m_videoRender->SetPreviewMode(mode);
            post("CFileRender::SetVideoPreviewMode", [this, mode] { SetVideoPreviewMode(mode); });
        }
        return S_OK;
    }
    if (isOpened()) {
        m_reopenState = 4;
        GetCurrentPosition(&m_reopenPos);
        CloseHelper(nullptr, false);
        OpenHelper(nullptr);
    }
    return S_OK;
}

void CFileRender::SetVideoPreviewModeForPlayList(tagVideoPreviewMode mode, bool reopen)
{
    m_requestedPreviewMode = mode;
    if (!onRenderThread())
        return;
    addTaggedLine("CFileRender::SetVideoPreviewModeForPlayList", "enMode[%d]", static_cast<int>(mode));
    m_videoRender->SetVideoShown(mode != VPM_NO_PICTURE);
    if (mode == m_previewMode.load() || m_bAudioOnly)
        return;
    m_previewMode = mode;
    m_videoRender->SetPreviewMode(mode);
    if (isOpened()) {
        m_reopenState = 4;
        GetCurrentPosition(&m_reopenPos);
        CloseHelper(nullptr, false);
        if (reopen)
            OpenHelper(nullptr);
    }
}

HRESULT CFileRender::GetVideoPreviewMode(int32_t *mode)
{
    if (!mode)
        return E_POINTER;
    *mode = m_requestedPreviewMode.load();
    return S_OK;
}

HRESULT CFileRender::SetVideoPreviewPicPath(const char16_t *path)
{
    const std::u16string text = path ? path : u"";
    addLine("pFile[%s]", narrow(text).c_str());
    m_thumbs.setPreviewPicture(text);
    return S_OK;
}

HRESULT CFileRender::EnableRealThumbnail(int32_t enable)
{
    if (!onRenderThread()) {
        if (!m_bAcceptCalls.load())
            return S_FALSE;
        post("CFileRender::EnableRealThumbnail", [this, enable] { EnableRealThumbnail(enable); });
        return S_OK;
    }
    m_thumbs.setEnabled(enable != 0);
    return S_OK;
}

HRESULT CFileRender::SetRealThumbnailSize(int32_t width, int32_t height)
{
    if (!onRenderThread()) {
        if (!m_bAcceptCalls.load())
            return S_FALSE;
        post("CFileRender::SetRealThumbnailSize", [this, width, height] { SetRealThumbnailSize(width, height); });
        return S_OK;
    }
    m_thumbs.setWantedSize(width, height);
    return S_OK;
}

HRESULT CFileRender::GetThumbnailFrame(void *destination, int32_t value)
{
    if (!destination)
        return E_POINTER;
    std::shared_ptr<IVideoRender> renderer = m_pRenderer;
    return m_thumbs.takeFrame(renderer.get(), destination, value);
}

// ---------------------------------------------------------------------------------------------
// Timeline arithmetic

int64_t CFileRender::playLength(const PLAY_PROPERTY &property)
{
    // The renderers' measured ends, unless an open or close in flight is resetting them
    const int64_t measured =
        inFlight() ? INT64_MIN : std::max(m_sound.render()->GetMaxEnd(), m_videoRender->GetDuration());
    return m_passes.playLength(property, measured);
}

PLAY_PROPERTY CFileRender::playPropertyCopy() const
{
    std::lock_guard<std::mutex> guard(m_playPropertyLock);
    return m_playProperty;
}

void CFileRender::storePlayProperty(const PLAY_PROPERTY &property)
{
    std::lock_guard<std::mutex> guard(m_playPropertyLock);
    m_playProperty = property;
}

void CFileRender::applyDuration(int64_t duration)
{
    if (duration <= 0)
        return;
    m_passes.setMediaDuration(duration);
    if (!m_bDecode || m_sourceKind == 2 || m_sourceKind == 3 || m_sourceKind == 4 || m_sourceKind == 6 ||
        inPreviewMode())
        m_videoRender->SetDuration(duration);
    const PLAY_PROPERTY property = playPropertyCopy();
    m_passes.setLoopBounds(property, property.llDuration);
}

void CFileRender::decideSeekLoop()
{
    const PLAY_PROPERTY p = playPropertyCopy();
    const bool sourceRange = m_passes.decideSeekLoop(p, inPreviewMode());
    // The reader goes on into a next pass only where the play has one: a play that ends within
    // its first pass gets the end of the stream, not the pictures and sound of another pass
    if (m_pSource) {
        m_pSource->SetPassRange(sourceRange ? p.llInPoint : 0, sourceRange ? p.llOutPoint : 0);
        m_pSource->SetSourceFlag(m_passes.seekLoop() || m_passes.endsInFirstPass(p) ? 1 : 0);
    }
}

void CFileRender::refreshPositions()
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

bool CFileRender::clocksOnlyOrOpening(bool play, int64_t position, int64_t at)
{
    if (!m_bDecode) {
        setPlayStatus(play ? PS_PLAYING : PS_PAUSED);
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
    if (position >= lead && position < windowEnd && !m_pSource && !inFlight()) {
        if (m_curPlayStatus.load() != PS_OPENING)
            openAsync();
        return true;
    }
    return false;
}

void CFileRender::doPlay(int64_t position, int64_t at)
{
    if (clocksOnlyOrOpening(true, position, at))
        return;
    const int64_t start = m_playProperty.llStartTime;
    const int64_t lead = start > 0 ? start - kLead : start;
    if (position >= lead && position < start && m_pSource)
        return;
    setPlayStatus(PS_PLAYING);
    if (m_sound.active())
        m_sound.render()->Play();
    if (m_pVideoQueue)
        m_videoRender->Play();
    m_progressClock.Start(at);
    m_mediaClock.Start(at);
    if (m_pSource && !inFlight())
        m_pSource->Play();
}

void CFileRender::doPause(int64_t position, int64_t at)
{
    if (clocksOnlyOrOpening(false, position, at))
        return;
    setPlayStatus(PS_PAUSED);
    m_progressClock.Pause(at);
    if (isLive()) {
        m_mediaClock.Start(at);
        if (m_sound.active())
            m_sound.render()->Play();
        if (m_pVideoQueue)
            m_videoRender->Play();
    } else {
        m_mediaClock.Pause(at);
        if (m_sound.active())
            m_sound.render()->Pause();
        if (m_pVideoQueue)
            m_videoRender->Pause();
    }
    if (m_pSource && !inFlight())
        m_pSource->Play();
}

void CFileRender::resetRenderers(bool seek, bool clearLoops)
{
    m_videoRender->ResetParams(seek);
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

void CFileRender::ExecSeek(int64_t filePosition, int64_t programPosition, int64_t at)
{
    if (isLive())
        return;
    CCallRecord trace(this, "CFileRender::ExecSeek", "FilePos[%ld]", static_cast<long>(filePosition));
    if (m_playProperty.bUseInOut)
        filePosition += m_playProperty.llInPoint;
    if (m_bCompleted) {
        m_bCompleted = false;
        m_videoRender->SetCompleted(false);
    } else if (m_bSoftSeek) {
        int64_t current = 0;
        GetCurrentPosition(&current);
        const int64_t ahead = at - renderClockNow();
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
    if (m_bDecode) {
        if (m_pVideoQueue) {
            m_videoRender->Pause();
            m_videoRender->Seek(filePosition);
        }
        if (m_sound.active()) {
            m_sound.render()->Pause();
            m_sound.render()->Seek(filePosition);
        }
        if (m_pSource)
            m_pSource->Seek(filePosition);
    }
    setPlayStatus(PS_SEEKING);
}

void CFileRender::seekToProgramTime(int64_t position, int64_t at)
{
    const int64_t start = std::max<int64_t>(m_playProperty.llStartTime, 0);
    const int64_t length = playLength(m_playProperty);
    const int64_t end = endOf(start, length);
    if (position >= 0 && position < start - kLead) {
        if (m_pSource && m_bDecode) {
            Close();
            m_closeRequested = 0;
        }
        return;
    }
    if (position < start) {
        if (m_pSource || !m_bDecode) {
            resetRenderers(true, true);
            ExecSeek(0, position, at);
            return;
        }
    } else if (position >= end) {
        playComplete();
        return;
    } else if (m_pSource || !m_bDecode) {
        const int64_t elapsed = std::min(position, end) - start;
        ExecSeek(m_passes.placeSeek(elapsed, position), position, at);
        return;
    }
    if (m_curPlayStatus.load() != PS_OPENING) {
        m_closeRequested = 0;
        openAsync();
    }
}

void CFileRender::seekLive(int64_t position, int64_t at)
{
    m_bCompleted = false;
    m_videoRender->SetCompleted(false);
    const int64_t start = m_playProperty.llStartTime;
    if (m_bDecode && m_programTime >= 0 &&
        (position < start || position > endOf(start, m_playProperty.llDuration))) {
        if (!canOpenNow()) {
            if (!m_bAlwaysOpen.load() && isOpened()) {
                Close();
                m_closeRequested = 0;
            }
            return;
        }
        if (!isOpened())
            openAsync();
    }
    const int32_t previous = m_curPlayStatus.load();
    if (position == 0) {
        if (m_sound.active())
            m_sound.restore();
        resetRenderers(false, true);
        if (previous == PS_PLAY_COMPLETE)
            setPlayStatus(PS_PAUSED, false);
    } else {
        m_progressClock.SetStartPosition(position);
        m_progressClock.Seek(position, at);
    }
    setPlayStatus(PS_SEEK_COMPLETE);
    if (previous == PS_PLAYING) {
        m_progressClock.Start(0);
        setPlayStatus(PS_PLAYING);
    } else {
        m_progressClock.Pause(0);
        setPlayStatus(PS_PAUSED);
    }
}

bool CFileRender::canOpenNow()
{
    return !m_pfnCanOpen || m_pfnCanOpen(m_pCanOpenUser, this);
}

void CFileRender::playComplete()
{
    if (m_bCompleted)
        return;
    m_bCompleted = true;
    m_videoRender->SetCompleted(true);
    const bool sounding = m_sound.active() && m_sound.render()->GetState() == PS_PLAYING;
    doPause(m_progressPos, 0);
    // A play of a set length ends on its last sample, which a frame-stepped recording pulls
    // after this frame
    const int64_t length = playLength(m_playProperty);
    if (sounding && !isLive() && m_playProperty.iPlayTimeType == 1 && length > 0)
        m_sound.render()->PauseAtEnd(m_playProperty.llInPoint + length);
    {
        CEngineLog::logToHost("***********Notify File Play Complete, File Name = %s", narrow(m_spec.path()).c_str());
    }
    setPlayStatus(PS_PLAY_COMPLETE);
    if (m_bDecode) {
        if (m_programTime >= 0 && !m_bEncoding) {
            if (!isLive()) {
                Close();
                m_closeRequested = 0;
            } else if (!m_bAlwaysOpen.load() && m_pfnCanOpen && !m_pfnCanOpen(m_pCanOpenUser, this)) {
                Close();
                m_closeRequested = 0;
            }
        } else if (m_programTime < 0 && isLive() && m_sound.active()) {
            m_sound.silence();
        }
    }
    m_passes.countCompleted(m_playProperty);
}

// ---------------------------------------------------------------------------------------------
// Loaded and hold tests

void CFileRender::endFlags(const PLAY_PROPERTY &property, int64_t position, bool forLoadedTest, bool *audioDone,
                           bool *videoDone)
{
    const bool opened = isOpened();
    const int64_t start = property.llStartTime;
    const int64_t liveEnd =
        endOf(start, forLoadedTest ? property.llDuration : playLength(property));
    bool audio = !m_sound.active() && opened && m_bDecode;
    if (m_sound.active()) {
        if (isLive())
            audio = position >= liveEnd;
        else
            audio = m_sound.render()->IsEndOfStream() && m_sound.render()->GetMaxEnd() <= position - m_passes.offset();
    }
    bool video = !m_pVideoQueue && opened && m_bDecode;
    if (m_pVideoQueue) {
        const int64_t videoEnd =
            (forLoadedTest && (isLive() || isPicture())) ? endOf(start, property.llDuration) : endOf(start, playLength(property));
        if (isLive() || isPicture())
            video = position >= videoEnd;
        else
            video = m_videoRender->IsFinished();
    }
    *audioDone = audio;
    *videoDone = video;
}

bool CFileRender::loadedTest()
{
    const PLAY_PROPERTY &p = m_playProperty;
    if (m_programTime >= 0 &&
        (m_programTime < p.llStartTime - kLead || m_programTime >= endOf(p.llStartTime, p.llDuration)))
        return true;
    const int32_t state = m_openState.load();
    if (state == -2 || state == -3 || m_loadTimedOut == -1 || !m_bAcceptCalls.load())
        return true;
    // The renderers and queues are the open or close thread's while it runs; IsLoaded asks
    // outside the frame step, which waits for it
    if (inFlight())
        return false;
    bool audioDone = false, videoDone = false;
    endFlags(p, m_progressPos, true, &audioDone, &videoDone);
    if (audioDone && videoDone)
        return true;
    if (!isOpened())
        return false;
    if (isLive())
        return true;
    if (m_bAudioOnly && m_sound.active() && !audioDone && !m_sound.render()->HasQueued())
        return false;
    if (m_pVideoQueue && !videoDone && !videoHasPicture())
        return false;
    return true;
}

bool CFileRender::videoHasPicture()
{
    return m_videoRender->HasFrame(true) || m_videoRender->CurrentPicture().texture != 0;
}

bool CFileRender::preFilter(const std::u16string &name)
{
    bool hold;
    if (m_closeRequested.load()) {
        hold = false;
    } else if (inFlight() || m_curPlayStatus.load() == PS_SEEKING) {
        hold = true;
    } else {
        const std::u16string l = lower(name);
        const bool playCall = l == u"cfilerender::pause" || l == u"cfilerender::play" || l == u"cfilerender::stop";
        if (!isOpened() || !playCall) {
            hold = false;
        } else {
            const PLAY_PROPERTY &p = m_playProperty;
            const int32_t state = m_openState.load();
            if (m_programTime >= 0 && m_programTime < p.llStartTime && !isLive())
                hold = true;
            else if (m_programTime >= 0 &&
                     (m_programTime < p.llStartTime - kLead || m_programTime >= endOf(p.llStartTime, p.llDuration)))
                hold = false;
            else if (state == -2 || state == -3 || m_loadTimedOut == -1 || !m_bAcceptCalls.load())
                hold = false;
            else if (inFlight() || !isOpened())
                hold = true;
            else if (isLive())
                hold = false;
            else if (m_bAudioOnly && m_sound.active() && !m_sound.render()->HasQueued())
                hold = true;
            else if (m_pVideoQueue && !videoHasPicture())
                hold = true;
            else
                hold = false;
        }
    }
    m_bHolding = hold;
    return hold;
}

// ---------------------------------------------------------------------------------------------
// Play property of the render item

void CFileRender::setPlayProperty(const PLAY_PROPERTY &property)
{
    if (inFlight()) {
        storePlayProperty(property);
        return;
    }
    const PLAY_PROPERTY old = m_playProperty;
    if (m_bDecode && m_pSource)
        m_pSource->SetPlayProperty(property);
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
    if (!isLive() && m_sourceType != 0)
        decideSeekLoop();
    if (old.iPlayTimeType == property.iPlayTimeType) {
        m_passes.setLoopBounds(property, property.llDuration);
    }
    if (m_sourceKind == 2)
        applyDuration(newLength);
    if (newLength > oldLength && m_bCompleted) {
        m_bCompleted = false;
        m_videoRender->SetCompleted(false);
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
            GetCurrentPosition(&m);
        const int64_t oldEnd = endOf(old.llStartTime, oldLength);
        const int64_t oldLoopStart = old.bUseInOut ? old.llInPoint : 0;
        const int64_t newLoopStart = property.bUseInOut ? property.llInPoint : 0;
        const int64_t oldLoopEnd = old.bUseInOut ? old.llOutPoint : old.llDuration;
        const int64_t newLoopEnd = property.bUseInOut ? property.llOutPoint : property.llDuration;
        if (m >= old.llStartTime && m <= oldEnd) {
            if (old.llStartTime != property.llStartTime || oldLoopStart != newLoopStart)
                reseek = true;
            else if (oldLoopEnd != newLoopEnd) {
                const int64_t inOld = m - old.llStartTime;
                const bool insideBoth = inOld >= oldLoopStart && inOld < oldLoopEnd && inOld >= newLoopStart &&
                                        inOld < newLoopEnd;
                reseek = !insideBoth || (m_programTime < 0 && m_passes.index() > 0);
            }
        } else if (m_programTime >= 0) {
            auto inLead = [m](const PLAY_PROPERTY &p) {
                return m >= p.llStartTime - kLead && m <= endOf(p.llStartTime, p.llDuration);
            };
            reseek = inLead(old) != inLead(property);
        }
    }
    if (isLive()) {
        applyDuration(newLength);
        if (m_programTime >= 0 && m_pfnCanOpen) {
            const bool permitted = m_pfnCanOpen(m_pCanOpenUser, this);
            if (permitted && !isOpened()) {
                m_closeRequested = 0;
                openAsync();
            } else if (!permitted && !m_bAlwaysOpen.load() && isOpened()) {
                Close();
                m_closeRequested = 0;
            }
        }
    } else if (reseek && isOpened()) {
        m_execTime = m_progressClock.ToRenderClock(m_progressPos);
        seekToProgramTime((m_programTime >= 0 || property.iPlayTimeType != 0) ? m_progressPos : 0, m_execTime);
    }
}

