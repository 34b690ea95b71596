#include "cfilerender.h"

CFileRender::CFileRender() : CBaseObject(u"File") {}

CFileRender::~CFileRender() = default;

HRESULT CFileRender::QueryInterface(REFIID riid, void **ppv)
{
    if (!ppv)
        return E_POINTER;
    if (riid == IID_IUnknown) {
        *ppv = static_cast<IZorvaneFile *>(this);
        AddRef();
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

uint32_t CFileRender::AddRef()
{
    return addRef();
}

uint32_t CFileRender::Release()
{
    return CBaseObject::Release();
}

void CFileRender::SetFlag(bool) {}

void CFileRender::SetRenderer(const std::shared_ptr<IVideoRender> &renderer, IZorvaneAudioMixer *mixer)
{
    m_renderer = renderer;
    m_mixer = mixer;
}

void CFileRender::SetCallback(IVideoPlayerCallback *callback)
{
    m_callback = callback;
}

void CFileRender::SetAcceptCalls(bool accept)
{
    m_acceptCalls = accept;
}

bool CFileRender::GetAcceptCalls()
{
    return m_acceptCalls.load();
}

void CFileRender::RunPendingCalls(bool *hadCalls)
{
    if (hadCalls)
        *hadCalls = queuedCount() > 0;
    PerformPending();
}

void CFileRender::Update(IZorvaneRenderItem *, int64_t, int32_t, int32_t, const RenderItemProperties *, bool *redraw,
                         int64_t, int32_t)
{
    if (redraw)
        *redraw = false;
}

void CFileRender::EndFrame() {}

bool CFileRender::OnDeviceLost()
{
    return true;
}

bool CFileRender::OnDeviceReset()
{
    return true;
}

void CFileRender::ShiftClocks(int64_t) {}

void CFileRender::UpdateFPS() {}

void CFileRender::EnableDecode(bool) {}

void CFileRender::EnableRender(bool) {}

void CFileRender::setBuiltinPictures(int64_t openFailed, int64_t audioOnly, int64_t waterMark)
{
    m_builtin[0] = openFailed;
    m_builtin[1] = audioOnly;
    m_builtin[2] = waterMark;
}
