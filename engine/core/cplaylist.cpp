#include "cplaylist.h"

CPlaylist::CPlaylist() : CBaseObject(u"PlayList") {}

CPlaylist::~CPlaylist() = default;

HRESULT CPlaylist::QueryInterface(REFIID riid, void **ppv)
{
    if (!ppv)
        return E_POINTER;
    if (riid == IID_IUnknown) {
        *ppv = static_cast<IZorvanePlaylist *>(this);
        AddRef();
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

uint32_t CPlaylist::AddRef()
{
    return addRef();
}

uint32_t CPlaylist::Release()
{
    return CBaseObject::Release();
}

void CPlaylist::SetFlag(bool) {}

void CPlaylist::SetRenderer(const std::shared_ptr<IVideoRender> &renderer, IZorvaneAudioMixer *mixer)
{
    m_renderer = renderer;
    m_mixer = mixer;
}

void CPlaylist::SetCallback(IVideoPlayerCallback *callback)
{
    m_callback = callback;
}

void CPlaylist::SetAcceptCalls(bool accept)
{
    m_acceptCalls = accept;
}

bool CPlaylist::GetAcceptCalls()
{
    return m_acceptCalls.load();
}

void CPlaylist::RunPendingCalls(bool *hadCalls)
{
    if (hadCalls)
        *hadCalls = queuedCount() > 0;
    PerformPending();
}

void CPlaylist::Update(IZorvaneRenderItem *, int64_t, int32_t, int32_t, const RenderItemProperties *, bool *redraw,
                         int64_t, int32_t)
{
    if (redraw)
        *redraw = false;
}

void CPlaylist::EndFrame() {}

bool CPlaylist::OnDeviceLost()
{
    return true;
}

bool CPlaylist::OnDeviceReset()
{
    return true;
}

void CPlaylist::ShiftClocks(int64_t) {}

void CPlaylist::UpdateFPS() {}

void CPlaylist::EnableDecode(bool) {}

void CPlaylist::EnableRender(bool) {}
