// Media file object: the IFileRender operations, direct operations and the published sync view
// (the per-frame step is CFileFrameStep, the host play control CFilePlayControl).
#include "cfilerender.h"

#include "engine/playback/caudiorender.h"
#include "engine/playback/cbaseinputsource.h"
#include "engine/playback/cvideorender.h"
#include "ivideorender.h"

// ---------------------------------------------------------------------------------------------
// IFileRender

void CFileRender::SetFlag(bool) {}

void CFileRender::SetRenderer(const std::shared_ptr<IVideoRender> &renderer, IZorvaneAudioMixer *mixer)
{
    m_pRenderer = renderer;
    m_sound.setMixer(mixer);
    m_picture.render().SetRenderer(renderer);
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
    if (m_bDecode && m_opening.source() && (open == 2 || open == -2)) {
        m_opening.source()->OnDeviceLost();
        m_picture.render().ReleaseTextures();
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
    if (m_opening.source() && (open == 2 || open == -2))
        m_opening.source()->OnDeviceReset();
    --m_asyncRefCount;
    return true;
}

bool CFileRender::IsAudioOnly()
{
    return m_sound.active() && !m_picture.active();
}

bool CFileRender::IsSeeking()
{
    return m_player.status() == PS_SEEKING;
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
    m_picture.render().SetVideoShown(on);
}

void CFileRender::GetPlayLength(int64_t *length)
{
    if (length)
        *length = playLength(m_player.property());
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
    m_picture.render().SetRenderEnabled(on);
}

bool CFileRender::IsSeekDone()
{
    return m_player.seekDone();
}

void CFileRender::BeginEncode(int32_t mode, int64_t duration)
{
    m_player.beginEncode(mode, duration);
}

void CFileRender::EndEncode()
{
    m_player.endEncode();
}

void CFileRender::ShiftClocks(int64_t delta)
{
    m_player.shiftClocks(delta);
}

bool CFileRender::preFilter(const std::u16string &name)
{
    return m_player.holds(name);
}

void CFileRender::setCanOpenCallback(void *user, CanOpenCallback callback)
{
    m_player.setCanOpenCallback(user, callback);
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
