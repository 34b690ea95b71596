// Media file object: host play control, file details, preview modes and thumbnails, timeline
// arithmetic, the loaded and hold tests and the play property of the render item.
#include "cfilerender.h"

#include "filerenderutils.h"

#include "caudiorender.h"
#include "cbaseinputsource.h"
#include "cbstr.h"
#include "ccallrecord.h"
#include "cengineclock.h"
#include "cenginelog.h"
#include "crenderitem.h"
#include "crendertarget.h"
#include "ctextconv.h"
#include "cvideorender.h"
#include "itemdrawparams.h"
#include "ivideoplayercallback.h"
#include "ivideorender.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstring>
#include <thread>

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
        m_player.unload();
    return postToRender(name, std::move(run), at);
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
    m_player.expect(play, at);
    addLine("m_expPlayStatus:%s", play ? "PS_PLAYING" : "PS_PAUSED");
    return S_OK;
}

HRESULT CFileRender::Stop(int64_t at)
{
    if (const std::optional<HRESULT> routed =
            routePlayCommand("CFileRender::Stop", at, true, [this, at] { Stop(at); }))
        return *routed;
    m_player.stop(at);
    addLine("m_expPlayStatus:%s", "PS_STOPED");
    return S_OK;
}

HRESULT CFileRender::Seek(int64_t position, int64_t at)
{
    if (m_openState.load() == -2)
        return E_FAIL;
    if (isLive()) {
        if (!onRenderThread())
            return postToRender(
                "CFileRender::SeekHelper", [this, position, at] { Seek(position, at); }, at);
        m_player.seekLiveAt(position, at);
        return S_OK;
    }
    if (onRenderThread())
        m_player.seekAsked(at);
    addLine("llPos[%ld]", static_cast<long>(position));
    const int32_t counter = m_player.nextSeekCounter();
    m_player.unload();
    return SeekHelper(position, counter, at);
}

HRESULT CFileRender::SeekHelper(int64_t position, int32_t counter, int64_t at)
{
    if (m_openState.load() == -2)
        return E_FAIL;
    if (isLive())
        return S_OK;
    if (!onRenderThread())
        return postToRender(
            "CFileRender::SeekHelper", [this, position, counter, at] { SeekHelper(position, counter, at); }, at);
    m_player.seekTo(position, counter, at);
    return S_OK;
}

HRESULT CFileRender::GetCurrentPosition(int64_t *position)
{
    if (!position)
        return E_POINTER;
    if (!onRenderThread() || inFlight()) {
        *position = m_syncView.published().position;
        return S_OK;
    }
    return m_player.currentPosition(position);
}

HRESULT CFileRender::GetDuration(int64_t *length)
{
    if (!length)
        return E_POINTER;
    // Known at once after an open, on any thread
    *length = m_player.duration();
    return S_OK;
}

HRESULT CFileRender::GetPlayStatus(int32_t *status)
{
    if (!status)
        return E_POINTER;
    *status = m_player.status();
    return S_OK;
}

HRESULT CFileRender::GetVideoInfo(int32_t *width, int32_t *height, int32_t *sampleAspect)
{
    return m_picture.info(width, height, sampleAspect);
}

HRESULT CFileRender::GetAudioInfo(int32_t *channels, int32_t *sampleRate, int32_t *bits)
{
    return m_sound.info(channels, sampleRate, bits);
}

HRESULT CFileRender::SetAudioProperty(AUDIO_PROPERTY property)
{
    if (!onRenderThread()) {
        addTaggedLine("CFileRender::SetAudioProperty", "Volume[%d]", property.volume);
        return postToRender("CFileRender::SetAudioProperty", [this, property] { SetAudioProperty(property); });
    }
    m_sound.setHostVolume(property.volume);
    return S_OK;
}

HRESULT CFileRender::SetHardwareDecoding(int32_t enable)
{
    if (!onRenderThread()) {
        addTaggedLine("CFileRender::SetHardwareDecoding", "Enable[%d]", enable);
        return postToRender("CFileRender::SetHardwareDecoding", [this, enable] { SetHardwareDecoding(enable); });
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
    if (!onRenderThread())
        return postToRender("CFileRender::AudioPropChangeByProgram", [this, flag] { AudioPropChangeByProgram(flag); });
    m_sound.setVolumeByProgram(flag);
    return S_OK;
}

HRESULT CFileRender::SetVideoRenderOption(int32_t option)
{
    m_picture.render().SetDeinterlaceMode(option);
    return S_OK;
}

CFileSyncView::View CFileRender::computeSyncView()
{
    CFileSyncView::View view;
    view.clock = renderClockNow();
    m_player.currentPosition(&view.position);
    view.holdsEnd =
        (m_opening.kind() == 1 || m_opening.kind() == 7) && !m_bAudioOnly && m_player.property().iEndMode == 1;
    view.frameDuration = m_picture.render().GetFrameDuration();
    return view;
}

void CFileRender::publishSyncView()
{
    // An open or close in flight owns the fields and renderers the view is made of: the last one stays
    if (!inFlight())
        m_syncView.publish(computeSyncView());
}

HRESULT CFileRender::GetSyncInfo(int64_t *clock, int64_t *position, int32_t *state)
{
    CFileSyncView::View view;
    if (onRenderThread() && !inFlight()) {
        view = computeSyncView();
    } else {
        // The position of the last update; the render clock is published for every thread
        view = m_syncView.published();
        view.clock = renderClockNow();
    }
    CFileSyncView::report(view, m_player.status(), clock, position, state);
    return S_OK;
}

HRESULT CFileRender::SetForceSyncInfo(int64_t clock, int64_t position, int32_t state)
{
    if (!onRenderThread())
        return postToRender("CFileRender::SetForceSyncInfo",
                            [this, clock, position, state] { SetForceSyncInfo(clock, position, state); });
    if (!CEngineClock::IsEngineClockSynced() || inFlight() || m_openState.load() == -2)
        return S_OK;
    m_player.forceSync(clock, position, state);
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
        const bool ok = m_player.reportLoaded();
        if (loaded)
            *loaded = ok ? 1 : 0;
        return S_OK;
    }
    bool ask = false;
    const HRESULT result = m_player.askLoaded(loaded, &ask);
    if (ask)
        post("CFileRender::IsLoaded", [this] { IsLoaded(nullptr); });
    return result;
}

// ---------------------------------------------------------------------------------------------
// File details

int32_t CFileRender::GetFullInfo(FILE_INFO *info)
{
    if (!m_bDecode)
        return 0;
    if (onRenderThread()) {
        if (m_opening.source() && info && !inFlight())
            m_opening.source()->GetFileInfo(info);
        return 0;
    }
    CCallRecord trace(this, "CFileRender::GetFullInfo");
    if (!m_bAcceptCalls.load() || m_player.holding())
        return 1;
    return callOn([this, info] { return static_cast<HRESULT>(GetFullInfo(info)); }, "CFileRender::GetFullInfo");
}

HRESULT CFileRender::SetStream(int32_t videoIndex, int32_t audioIndex)
{
    addLine("videoIndex[%d] AudioIndex[%d]", videoIndex, audioIndex);
    if (m_bDecode && m_opening.source() && !inFlight())
        return m_opening.source()->SetStream(videoIndex, audioIndex) != 0 ? S_FALSE : S_OK;
    return S_OK;
}

HRESULT CFileRender::GetStream(int32_t *videoIndex, int32_t *audioIndex)
{
    CCallRecord trace(this, "CFileRender::GetStream");
    if (m_bDecode && m_opening.source() && !inFlight())
        return m_opening.source()->GetStream(videoIndex, audioIndex) != 0 ? S_FALSE : S_OK;
    return S_OK;
}

HRESULT CFileRender::SetRefcount(int32_t value)
{
    if (!onRenderThread())
        return postToRender("CFileRender::SetRefcount", [this, value] { SetRefcount(value); });
    m_player.resetRenderers(false, false);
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
    *time = m_player.audioPosSample();
    return S_OK;
}

HRESULT CFileRender::GetBufferedTime(int64_t *time)
{
    if (CheckOpened() != S_OK || !time)
        return E_FAIL;
    *time = m_picture.render().GetShownSince();
    return S_OK;
}

HRESULT CFileRender::SetAlwaysOpen(int32_t flag)
{
    m_player.setAlwaysOpen(flag != 0);
    return S_OK;
}

void CFileRender::setVideoRenderFlag(bool flag)
{
    m_picture.render().SetVideoShown(flag);
}

int64_t CFileRender::currentVideoTime()
{
    return m_picture.render().GetCurrentPts();
}

int32_t CFileRender::openStateIfIdle() const
{
    return inFlight() ? 0 : m_openState.load();
}

void CFileRender::setBuiltinPictures(int64_t openFailed, int64_t audioOnly, int64_t waterMark)
{
    m_picture.setBuiltinPictures(openFailed, audioOnly, waterMark);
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
        m_picture.render().SetVideoShown(mode != VPM_NO_PICTURE);
        if (mode != m_previewMode.load() && !m_bAudioOnly) {
            m_previewMode = mode;
            m_picture.render().SetPreviewMode(mode);
            post("CFileRender::SetVideoPreviewMode", [this, mode] { SetVideoPreviewMode(mode); });
        }
        return S_OK;
    }
    if (isOpened()) {
        int64_t position = 0;
        GetCurrentPosition(&position);
        m_player.markReopen(position);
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
    m_picture.render().SetVideoShown(mode != VPM_NO_PICTURE);
    if (mode == m_previewMode.load() || m_bAudioOnly)
        return;
    m_previewMode = mode;
    m_picture.render().SetPreviewMode(mode);
    if (isOpened()) {
        int64_t position = 0;
        GetCurrentPosition(&position);
        m_player.markReopen(position);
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
    if (!onRenderThread())
        return postToRender("CFileRender::EnableRealThumbnail", [this, enable] { EnableRealThumbnail(enable); });
    m_thumbs.setEnabled(enable != 0);
    return S_OK;
}

HRESULT CFileRender::SetRealThumbnailSize(int32_t width, int32_t height)
{
    if (!onRenderThread())
        return postToRender("CFileRender::SetRealThumbnailSize",
                            [this, width, height] { SetRealThumbnailSize(width, height); });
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

// ---------------------------------------------------------------------------------------------
// Loaded and hold tests

// ---------------------------------------------------------------------------------------------
// Play property of the render item
