#include "cprogramrender.h"

#include "ivideorender.h"

CProgramRender::CProgramRender() : CBaseObject(u"ProgrameRender") {}

CProgramRender::~CProgramRender() = default;

HRESULT CProgramRender::QueryInterface(REFIID riid, void **ppv)
{
    if (!ppv)
        return E_POINTER;
    if (riid == IID_IUnknown) {
        *ppv = static_cast<IZorvaneProgram *>(this);
        AddRef();
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

uint32_t CProgramRender::AddRef()
{
    return addRef();
}

uint32_t CProgramRender::Release()
{
    return CBaseObject::Release();
}

void CProgramRender::setup(int32_t renderThreadId, const std::shared_ptr<IVideoRender> &renderer,
                           IVideoPlayerCallback *callback, void *engine, FileActiveQuery query)
{
    m_ownerThread = renderThreadId;
    m_renderer = renderer;
    m_hostCallback = callback;
    m_engine = engine;
    m_fileActiveQuery = query;
}

bool CProgramRender::RunPendingCalls(bool)
{
    const bool hadCalls = queuedCount() > 0;
    PerformPending();
    return hadCalls;
}

void CProgramRender::FixBakClock(int64_t delta)
{
    m_clock.Shift(delta);
}

bool CProgramRender::UpdateFrame(int64_t, int32_t)
{
    return false;
}

bool CProgramRender::ContainsFile(IFileRender *) const
{
    return false;
}

void CProgramRender::EndFrame() {}

void CProgramRender::ReleaseEffectResources() {}

void CProgramRender::DrawItems(CRenderTarget *, const PointRect *, bool, const RenderItemProperties *) {}
