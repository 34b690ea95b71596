// Media file object: the host's play control, file details, preview modes and thumbnails.
#include "cfileplaycontrol.h"

#include "filerenderutils.h"

#include "engine/playback/cbaseinputsource.h"
#include "ccallrecord.h"
#include "cengineclock.h"
#include "cenginelog.h"
#include "cfileframestats.h"
#include "cfileopening.h"
#include "cfilepicture.h"
#include "cfileplayer.h"
#include "cfilesound.h"
#include "cfilethumbnails.h"
#include "cobjectlogger.h"
#include "engine/playback/cvideorender.h"
#include "ivideorender.h"

using namespace filerender;

CFilePlayControl::CFilePlayControl(Host &host, CObjectLogger &log, const void *traceObject, CFilePlayer &player,
                                   CFilePicture &picture, CFileSound &sound, CFileFrameStats &stats,
                                   CFileThumbnails &thumbs, CFileOpening &opening)
    : m_host(host), m_log(log), m_traceObject(traceObject), m_player(player), m_picture(picture), m_sound(sound),
      m_stats(stats), m_thumbs(thumbs), m_opening(opening)
{
}

std::optional<HRESULT> CFilePlayControl::routePlayCommand(const char *name, int64_t at, bool unload,
                                                         std::function<void()> run)
{
    if (m_host.controlOpenState() == -2)
        return E_FAIL;
    if (m_host.controlOnRenderThread())
        return std::nullopt;
    m_log.addTaggedLine(name, "llExecTime:%lld, llCorrectTime:%lld", static_cast<long long>(at),
                         static_cast<long long>(m_host.controlRenderClock()));
    if (unload)
        m_player.unload();
    return m_host.controlPostToRender(name, std::move(run), at);
}

HRESULT CFilePlayControl::Play(int64_t at)
{
    return expectPlayState(true, at);
}

HRESULT CFilePlayControl::Pause(int64_t at)
{
    return expectPlayState(false, at);
}

HRESULT CFilePlayControl::expectPlayState(bool play, int64_t at)
{
    if (const std::optional<HRESULT> routed =
            routePlayCommand(play ? "CFileRender::Play" : "CFileRender::Pause", at, false,
                             [this, play, at] { play ? Play(at) : Pause(at); }))
        return *routed;
    m_player.expect(play, at);
    m_log.addLine("m_expPlayStatus:%s", play ? "PS_PLAYING" : "PS_PAUSED");
    return S_OK;
}

HRESULT CFilePlayControl::Stop(int64_t at)
{
    if (const std::optional<HRESULT> routed =
            routePlayCommand("CFileRender::Stop", at, true, [this, at] { Stop(at); }))
        return *routed;
    m_player.stop(at);
    m_log.addLine("m_expPlayStatus:%s", "PS_STOPED");
    return S_OK;
}

HRESULT CFilePlayControl::Seek(int64_t position, int64_t at)
{
    if (m_host.controlOpenState() == -2)
        return E_FAIL;
    if (m_host.controlLive()) {
        if (!m_host.controlOnRenderThread())
            return m_host.controlPostToRender(
                "CFileRender::SeekHelper", [this, position, at] { Seek(position, at); }, at);
        m_player.seekLiveAt(position, at);
        return S_OK;
    }
    if (m_host.controlOnRenderThread())
        m_player.seekAsked(at);
    m_log.addLine("llPos[%ld]", static_cast<long>(position));
    const int32_t counter = m_player.nextSeekCounter();
    m_player.unload();
    return SeekHelper(position, counter, at);
}

HRESULT CFilePlayControl::SeekHelper(int64_t position, int32_t counter, int64_t at)
{
    if (m_host.controlOpenState() == -2)
        return E_FAIL;
    if (m_host.controlLive())
        return S_OK;
    if (!m_host.controlOnRenderThread())
        return m_host.controlPostToRender(
            "CFileRender::SeekHelper", [this, position, counter, at] { SeekHelper(position, counter, at); }, at);
    m_player.seekTo(position, counter, at);
    return S_OK;
}

HRESULT CFilePlayControl::GetCurrentPosition(int64_t *position)
{
    if (!position)
        return E_POINTER;
    if (!m_host.controlOnRenderThread() || m_host.controlInFlight()) {
        *position = m_host.controlPublishedSyncView().position;
        return S_OK;
    }
    return m_player.currentPosition(position);
}

HRESULT CFilePlayControl::GetDuration(int64_t *length)
{
    if (!length)
        return E_POINTER;
    // Known at once after an open, on any thread
    *length = m_player.duration();
    return S_OK;
}

HRESULT CFilePlayControl::GetPlayStatus(int32_t *status)
{
    if (!status)
        return E_POINTER;
    *status = m_player.status();
    return S_OK;
}

HRESULT CFilePlayControl::GetVideoInfo(int32_t *width, int32_t *height, int32_t *sampleAspect)
{
    return m_picture.info(width, height, sampleAspect);
}

HRESULT CFilePlayControl::GetAudioInfo(int32_t *channels, int32_t *sampleRate, int32_t *bits)
{
    return m_sound.info(channels, sampleRate, bits);
}

HRESULT CFilePlayControl::SetAudioProperty(AUDIO_PROPERTY property)
{
    if (!m_host.controlOnRenderThread()) {
        m_log.addTaggedLine("CFileRender::SetAudioProperty", "Volume[%d]", property.volume);
        return m_host.controlPostToRender("CFileRender::SetAudioProperty",
                                          [this, property] { SetAudioProperty(property); });
    }
    m_sound.setHostVolume(property.volume);
    return S_OK;
}

HRESULT CFilePlayControl::SetHardwareDecoding(int32_t enable)
{
    if (!m_host.controlOnRenderThread()) {
        m_log.addTaggedLine("CFileRender::SetHardwareDecoding", "Enable[%d]", enable);
        return m_host.controlPostToRender("CFileRender::SetHardwareDecoding",
                                          [this, enable] { SetHardwareDecoding(enable); });
    }
    m_host.controlSetHardwareDecoding(enable);
    return S_OK;
}

HRESULT CFilePlayControl::GetStatusText(BSTR *text)
{
    if (!text)
        return E_POINTER;
    const int32_t state = m_host.controlOpenState();
    return m_stats.statusText(text, state == 2 || state == -2);
}

HRESULT CFilePlayControl::EnableStream(int32_t video, int32_t audio)
{
    m_log.addLine("bVideo[%d] bAudio[%d]", video, audio);
    m_host.controlEnableStreams(video != 0, audio != 0);
    return S_OK;
}

HRESULT CFilePlayControl::AudioPropChangeByProgram(int32_t flag)
{
    if (!m_host.controlOnRenderThread())
        return m_host.controlPostToRender("CFileRender::AudioPropChangeByProgram",
                                          [this, flag] { AudioPropChangeByProgram(flag); });
    m_sound.setVolumeByProgram(flag);
    return S_OK;
}

HRESULT CFilePlayControl::SetVideoRenderOption(int32_t option)
{
    m_picture.render().SetDeinterlaceMode(option);
    return S_OK;
}

HRESULT CFilePlayControl::GetSyncInfo(int64_t *clock, int64_t *position, int32_t *state)
{
    CFileSyncView::View view;
    if (m_host.controlOnRenderThread() && !m_host.controlInFlight()) {
        view = m_host.controlSyncView();
    } else {
        // The position of the last update; the render clock is published for every thread
        view = m_host.controlPublishedSyncView();
        view.clock = m_host.controlRenderClock();
    }
    CFileSyncView::report(view, m_player.status(), clock, position, state);
    return S_OK;
}

HRESULT CFilePlayControl::SetForceSyncInfo(int64_t clock, int64_t position, int32_t state)
{
    if (!m_host.controlOnRenderThread())
        return m_host.controlPostToRender("CFileRender::SetForceSyncInfo",
                                          [this, clock, position, state] { SetForceSyncInfo(clock, position, state); });
    if (!CEngineClock::IsEngineClockSynced() || m_host.controlInFlight() || m_host.controlOpenState() == -2)
        return S_OK;
    m_player.forceSync(clock, position, state);
    return S_OK;
}

HRESULT CFilePlayControl::IsLoaded(int32_t *loaded)
{
    if (!m_host.controlDecodes()) {
        if (loaded)
            *loaded = 1;
        return S_OK;
    }
    if (m_host.controlOnRenderThread()) {
        const bool ok = m_player.reportLoaded();
        if (loaded)
            *loaded = ok ? 1 : 0;
        return S_OK;
    }
    bool ask = false;
    const HRESULT result = m_player.askLoaded(loaded, &ask);
    if (ask)
        m_host.controlPost("CFileRender::IsLoaded", [this] { IsLoaded(nullptr); });
    return result;
}

int32_t CFilePlayControl::GetFullInfo(FILE_INFO *info)
{
    if (!m_host.controlDecodes())
        return 0;
    if (m_host.controlOnRenderThread()) {
        if (m_opening.source() && info && !m_host.controlInFlight())
            m_opening.source()->GetFileInfo(info);
        return 0;
    }
    CCallRecord trace(m_traceObject, "CFileRender::GetFullInfo");
    if (!m_host.controlAcceptsCalls() || m_player.holding())
        return 1;
    return m_host.controlCallOn([this, info] { return static_cast<HRESULT>(GetFullInfo(info)); },
                                "CFileRender::GetFullInfo");
}

HRESULT CFilePlayControl::SetStream(int32_t videoIndex, int32_t audioIndex)
{
    m_log.addLine("videoIndex[%d] AudioIndex[%d]", videoIndex, audioIndex);
    if (m_host.controlDecodes() && m_opening.source() && !m_host.controlInFlight())
        return m_opening.source()->SetStream(videoIndex, audioIndex) != 0 ? S_FALSE : S_OK;
    return S_OK;
}

HRESULT CFilePlayControl::GetStream(int32_t *videoIndex, int32_t *audioIndex)
{
    CCallRecord trace(m_traceObject, "CFileRender::GetStream");
    if (m_host.controlDecodes() && m_opening.source() && !m_host.controlInFlight())
        return m_opening.source()->GetStream(videoIndex, audioIndex) != 0 ? S_FALSE : S_OK;
    return S_OK;
}

HRESULT CFilePlayControl::SetRefcount(int32_t value)
{
    if (!m_host.controlOnRenderThread())
        return m_host.controlPostToRender("CFileRender::SetRefcount", [this, value] { SetRefcount(value); });
    m_player.resetRenderers(false, false);
    return S_OK;
}

HRESULT CFilePlayControl::CheckOpened()
{
    return m_host.controlOpenState() == 2 && m_host.controlAsyncCount() <= 0 ? S_OK : E_FAIL;
}

HRESULT CFilePlayControl::GetStartTime(int64_t *time)
{
    if (CheckOpened() != S_OK || !time)
        return E_FAIL;
    *time = m_player.audioPosSample();
    return S_OK;
}

HRESULT CFilePlayControl::GetBufferedTime(int64_t *time)
{
    if (CheckOpened() != S_OK || !time)
        return E_FAIL;
    *time = m_picture.render().GetShownSince();
    return S_OK;
}

HRESULT CFilePlayControl::SetAlwaysOpen(int32_t flag)
{
    m_player.setAlwaysOpen(flag != 0);
    return S_OK;
}

HRESULT CFilePlayControl::SetVideoPreviewMode(tagVideoPreviewMode mode)
{
    if (!m_host.controlOnRenderThread()) {
        m_requestedPreviewMode = mode;
        if (!m_host.controlAcceptsCalls())
            return S_FALSE;
        m_log.addTaggedLine("CFileRender::SetVideoPreviewMode", "enMode[%d]", static_cast<int>(mode));
        m_picture.render().SetVideoShown(mode != VPM_NO_PICTURE);
        if (mode != m_host.controlPreviewMode() && !m_host.controlAudioOnly()) {
            m_host.controlSetPreviewMode(mode);
            m_picture.render().SetPreviewMode(mode);
            m_host.controlPost("CFileRender::SetVideoPreviewMode", [this, mode] { SetVideoPreviewMode(mode); });
        }
        return S_OK;
    }
    if (m_host.controlOpened()) {
        int64_t position = 0;
        GetCurrentPosition(&position);
        m_player.markReopen(position);
        m_host.controlCloseNow();
        m_host.controlOpenNow();
    }
    return S_OK;
}

void CFilePlayControl::SetVideoPreviewModeForPlayList(tagVideoPreviewMode mode, bool reopen)
{
    m_requestedPreviewMode = mode;
    if (!m_host.controlOnRenderThread())
        return;
    m_log.addTaggedLine("CFileRender::SetVideoPreviewModeForPlayList", "enMode[%d]", static_cast<int>(mode));
    m_picture.render().SetVideoShown(mode != VPM_NO_PICTURE);
    if (mode == m_host.controlPreviewMode() || m_host.controlAudioOnly())
        return;
    m_host.controlSetPreviewMode(mode);
    m_picture.render().SetPreviewMode(mode);
    if (m_host.controlOpened()) {
        int64_t position = 0;
        GetCurrentPosition(&position);
        m_player.markReopen(position);
        m_host.controlCloseNow();
        if (reopen)
            m_host.controlOpenNow();
    }
}

HRESULT CFilePlayControl::GetVideoPreviewMode(int32_t *mode)
{
    if (!mode)
        return E_POINTER;
    *mode = m_requestedPreviewMode.load();
    return S_OK;
}

HRESULT CFilePlayControl::SetVideoPreviewPicPath(const char16_t *path)
{
    const std::u16string text = path ? path : u"";
    m_log.addLine("pFile[%s]", narrow(text).c_str());
    m_thumbs.setPreviewPicture(text);
    return S_OK;
}

HRESULT CFilePlayControl::EnableRealThumbnail(int32_t enable)
{
    if (!m_host.controlOnRenderThread())
        return m_host.controlPostToRender("CFileRender::EnableRealThumbnail",
                                          [this, enable] { EnableRealThumbnail(enable); });
    m_thumbs.setEnabled(enable != 0);
    return S_OK;
}

HRESULT CFilePlayControl::SetRealThumbnailSize(int32_t width, int32_t height)
{
    if (!m_host.controlOnRenderThread())
        return m_host.controlPostToRender("CFileRender::SetRealThumbnailSize",
                                          [this, width, height] { SetRealThumbnailSize(width, height); });
    m_thumbs.setWantedSize(width, height);
    return S_OK;
}

HRESULT CFilePlayControl::GetThumbnailFrame(void *destination, int32_t value)
{
    if (!destination)
        return E_POINTER;
    std::shared_ptr<IVideoRender> renderer = m_host.controlRenderer();
    return m_thumbs.takeFrame(renderer.get(), destination, value);
}

HRESULT CFilePlayControl::BindAudioDevice(int32_t device, const void *descriptor)
{
    CFileSound::Binding binding;
    if (!CFileSound::makeBinding(device, descriptor, &binding)) {
        CEngineLog::logToHost("fileRender BindAudioDevice failed");
        return E_FAIL;
    }
    auto store = [this, binding] { m_sound.storeBinding(binding); };
    if (m_host.controlOnRenderThread())
        store();
    else
        m_host.controlPost("CFileRender::BindAudioDevice", store);
    return S_OK;
}
