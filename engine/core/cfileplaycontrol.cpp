// Media file object: the host's play control, file details, preview modes and thumbnails.
#include "cfileplaycontrol.h"

#include "filerenderutils.h"

#include "cbaseinputsource.h"
#include "ccallrecord.h"
#include "cengineclock.h"
#include "cenginelog.h"
#include "cfilerender.h"
#include "cfilesound.h"
#include "cvideorender.h"
#include "ivideorender.h"

using namespace filerender;

CFilePlayControl::CFilePlayControl(CFileRender &file)
    : m_file(file), m_player(file.m_player), m_picture(file.m_picture), m_sound(file.m_sound), m_stats(file.m_stats),
      m_thumbs(file.m_thumbs), m_opening(file.m_opening)
{
}

std::optional<HRESULT> CFilePlayControl::routePlayCommand(const char *name, int64_t at, bool unload,
                                                         std::function<void()> run)
{
    if (m_file.m_openState.load() == -2)
        return E_FAIL;
    if (m_file.onRenderThread())
        return std::nullopt;
    m_file.addTaggedLine(name, "llExecTime:%lld, llCorrectTime:%lld", static_cast<long long>(at),
                         static_cast<long long>(m_file.renderClockNow()));
    if (unload)
        m_player.unload();
    return m_file.postToRender(name, std::move(run), at);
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
    m_file.addLine("m_expPlayStatus:%s", play ? "PS_PLAYING" : "PS_PAUSED");
    return S_OK;
}

HRESULT CFilePlayControl::Stop(int64_t at)
{
    if (const std::optional<HRESULT> routed =
            routePlayCommand("CFileRender::Stop", at, true, [this, at] { Stop(at); }))
        return *routed;
    m_player.stop(at);
    m_file.addLine("m_expPlayStatus:%s", "PS_STOPED");
    return S_OK;
}

HRESULT CFilePlayControl::Seek(int64_t position, int64_t at)
{
    if (m_file.m_openState.load() == -2)
        return E_FAIL;
    if (m_file.isLive()) {
        if (!m_file.onRenderThread())
            return m_file.postToRender(
                "CFileRender::SeekHelper", [this, position, at] { Seek(position, at); }, at);
        m_player.seekLiveAt(position, at);
        return S_OK;
    }
    if (m_file.onRenderThread())
        m_player.seekAsked(at);
    m_file.addLine("llPos[%ld]", static_cast<long>(position));
    const int32_t counter = m_player.nextSeekCounter();
    m_player.unload();
    return SeekHelper(position, counter, at);
}

HRESULT CFilePlayControl::SeekHelper(int64_t position, int32_t counter, int64_t at)
{
    if (m_file.m_openState.load() == -2)
        return E_FAIL;
    if (m_file.isLive())
        return S_OK;
    if (!m_file.onRenderThread())
        return m_file.postToRender(
            "CFileRender::SeekHelper", [this, position, counter, at] { SeekHelper(position, counter, at); }, at);
    m_player.seekTo(position, counter, at);
    return S_OK;
}

HRESULT CFilePlayControl::GetCurrentPosition(int64_t *position)
{
    if (!position)
        return E_POINTER;
    if (!m_file.onRenderThread() || m_file.inFlight()) {
        *position = m_file.m_syncView.published().position;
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
    if (!m_file.onRenderThread()) {
        m_file.addTaggedLine("CFileRender::SetAudioProperty", "Volume[%d]", property.volume);
        return m_file.postToRender("CFileRender::SetAudioProperty", [this, property] { SetAudioProperty(property); });
    }
    m_sound.setHostVolume(property.volume);
    return S_OK;
}

HRESULT CFilePlayControl::SetHardwareDecoding(int32_t enable)
{
    if (!m_file.onRenderThread()) {
        m_file.addTaggedLine("CFileRender::SetHardwareDecoding", "Enable[%d]", enable);
        return m_file.postToRender("CFileRender::SetHardwareDecoding", [this, enable] { SetHardwareDecoding(enable); });
    }
    m_file.m_hardwareDecoding = enable;
    return S_OK;
}

HRESULT CFilePlayControl::GetStatusText(BSTR *text)
{
    if (!text)
        return E_POINTER;
    const int32_t state = m_file.m_openState.load();
    return m_stats.statusText(text, state == 2 || state == -2);
}

HRESULT CFilePlayControl::EnableStream(int32_t video, int32_t audio)
{
    m_file.addLine("bVideo[%d] bAudio[%d]", video, audio);
    m_file.m_bAudioEnabled = audio != 0;
    m_file.m_bVideoEnabled = video != 0;
    m_file.SetVideoEnabled(video != 0);
    m_file.SetAudioEnabled(audio != 0);
    return S_OK;
}

HRESULT CFilePlayControl::AudioPropChangeByProgram(int32_t flag)
{
    if (!m_file.onRenderThread())
        return m_file.postToRender("CFileRender::AudioPropChangeByProgram",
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
    if (m_file.onRenderThread() && !m_file.inFlight()) {
        view = m_file.computeSyncView();
    } else {
        // The position of the last update; the render clock is published for every thread
        view = m_file.m_syncView.published();
        view.clock = m_file.renderClockNow();
    }
    CFileSyncView::report(view, m_player.status(), clock, position, state);
    return S_OK;
}

HRESULT CFilePlayControl::SetForceSyncInfo(int64_t clock, int64_t position, int32_t state)
{
    if (!m_file.onRenderThread())
        return m_file.postToRender("CFileRender::SetForceSyncInfo",
                                   [this, clock, position, state] { SetForceSyncInfo(clock, position, state); });
    if (!CEngineClock::IsEngineClockSynced() || m_file.inFlight() || m_file.m_openState.load() == -2)
        return S_OK;
    m_player.forceSync(clock, position, state);
    return S_OK;
}

HRESULT CFilePlayControl::IsLoaded(int32_t *loaded)
{
    if (!m_file.m_bDecode) {
        if (loaded)
            *loaded = 1;
        return S_OK;
    }
    if (m_file.onRenderThread()) {
        const bool ok = m_player.reportLoaded();
        if (loaded)
            *loaded = ok ? 1 : 0;
        return S_OK;
    }
    bool ask = false;
    const HRESULT result = m_player.askLoaded(loaded, &ask);
    if (ask)
        m_file.post("CFileRender::IsLoaded", [this] { IsLoaded(nullptr); });
    return result;
}

int32_t CFilePlayControl::GetFullInfo(FILE_INFO *info)
{
    if (!m_file.m_bDecode)
        return 0;
    if (m_file.onRenderThread()) {
        if (m_opening.source() && info && !m_file.inFlight())
            m_opening.source()->GetFileInfo(info);
        return 0;
    }
    CCallRecord trace(&m_file, "CFileRender::GetFullInfo");
    if (!m_file.m_bAcceptCalls.load() || m_player.holding())
        return 1;
    return m_file.callOn([this, info] { return static_cast<HRESULT>(GetFullInfo(info)); }, "CFileRender::GetFullInfo");
}

HRESULT CFilePlayControl::SetStream(int32_t videoIndex, int32_t audioIndex)
{
    m_file.addLine("videoIndex[%d] AudioIndex[%d]", videoIndex, audioIndex);
    if (m_file.m_bDecode && m_opening.source() && !m_file.inFlight())
        return m_opening.source()->SetStream(videoIndex, audioIndex) != 0 ? S_FALSE : S_OK;
    return S_OK;
}

HRESULT CFilePlayControl::GetStream(int32_t *videoIndex, int32_t *audioIndex)
{
    CCallRecord trace(&m_file, "CFileRender::GetStream");
    if (m_file.m_bDecode && m_opening.source() && !m_file.inFlight())
        return m_opening.source()->GetStream(videoIndex, audioIndex) != 0 ? S_FALSE : S_OK;
    return S_OK;
}

HRESULT CFilePlayControl::SetRefcount(int32_t value)
{
    if (!m_file.onRenderThread())
        return m_file.postToRender("CFileRender::SetRefcount", [this, value] { SetRefcount(value); });
    m_player.resetRenderers(false, false);
    return S_OK;
}

HRESULT CFilePlayControl::CheckOpened()
{
    return m_file.m_openState.load() == 2 && m_file.m_asyncRefCount.load() <= 0 ? S_OK : E_FAIL;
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
    if (!m_file.onRenderThread()) {
        m_file.m_requestedPreviewMode = mode;
        if (!m_file.m_bAcceptCalls.load())
            return S_FALSE;
        m_file.addTaggedLine("CFileRender::SetVideoPreviewMode", "enMode[%d]", static_cast<int>(mode));
        m_picture.render().SetVideoShown(mode != VPM_NO_PICTURE);
        if (mode != m_file.m_previewMode.load() && !m_file.m_bAudioOnly) {
            m_file.m_previewMode = mode;
            m_picture.render().SetPreviewMode(mode);
            m_file.post("CFileRender::SetVideoPreviewMode", [this, mode] { SetVideoPreviewMode(mode); });
        }
        return S_OK;
    }
    if (m_file.isOpened()) {
        int64_t position = 0;
        GetCurrentPosition(&position);
        m_player.markReopen(position);
        m_file.CloseHelper(nullptr, false);
        m_file.OpenHelper(nullptr);
    }
    return S_OK;
}

void CFilePlayControl::SetVideoPreviewModeForPlayList(tagVideoPreviewMode mode, bool reopen)
{
    m_file.m_requestedPreviewMode = mode;
    if (!m_file.onRenderThread())
        return;
    m_file.addTaggedLine("CFileRender::SetVideoPreviewModeForPlayList", "enMode[%d]", static_cast<int>(mode));
    m_picture.render().SetVideoShown(mode != VPM_NO_PICTURE);
    if (mode == m_file.m_previewMode.load() || m_file.m_bAudioOnly)
        return;
    m_file.m_previewMode = mode;
    m_picture.render().SetPreviewMode(mode);
    if (m_file.isOpened()) {
        int64_t position = 0;
        GetCurrentPosition(&position);
        m_player.markReopen(position);
        m_file.CloseHelper(nullptr, false);
        if (reopen)
            m_file.OpenHelper(nullptr);
    }
}

HRESULT CFilePlayControl::GetVideoPreviewMode(int32_t *mode)
{
    if (!mode)
        return E_POINTER;
    *mode = m_file.m_requestedPreviewMode.load();
    return S_OK;
}

HRESULT CFilePlayControl::SetVideoPreviewPicPath(const char16_t *path)
{
    const std::u16string text = path ? path : u"";
    m_file.addLine("pFile[%s]", narrow(text).c_str());
    m_thumbs.setPreviewPicture(text);
    return S_OK;
}

HRESULT CFilePlayControl::EnableRealThumbnail(int32_t enable)
{
    if (!m_file.onRenderThread())
        return m_file.postToRender("CFileRender::EnableRealThumbnail", [this, enable] { EnableRealThumbnail(enable); });
    m_thumbs.setEnabled(enable != 0);
    return S_OK;
}

HRESULT CFilePlayControl::SetRealThumbnailSize(int32_t width, int32_t height)
{
    if (!m_file.onRenderThread())
        return m_file.postToRender("CFileRender::SetRealThumbnailSize",
                                   [this, width, height] { SetRealThumbnailSize(width, height); });
    m_thumbs.setWantedSize(width, height);
    return S_OK;
}

HRESULT CFilePlayControl::GetThumbnailFrame(void *destination, int32_t value)
{
    if (!destination)
        return E_POINTER;
    std::shared_ptr<IVideoRender> renderer = m_file.m_pRenderer;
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
    if (m_file.onRenderThread())
        store();
    else
        m_file.post("CFileRender::BindAudioDevice", store);
    return S_OK;
}
