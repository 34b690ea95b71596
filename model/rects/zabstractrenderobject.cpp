#include "model/rects/zabstractrenderobject.h"

#include "engine/core/ivideoplayercom.h"
#include "engine/core/izorvanerendertarget.h"
#include "base/core/zshowengine.h"

ZAbstractRenderObject::ZAbstractRenderObject(IZorvaneRenderObject *core, const QString &name)
    : m_core(core), m_name(name)
{
}

ZAbstractRenderObject::~ZAbstractRenderObject()
{
    if (m_core)
        m_core->Release();
}

void ZAbstractRenderObject::setName(const QString &name)
{
    m_name = name;
    if (auto *target = dynamic_cast<IZorvaneRenderTarget *>(m_core)) {
        const std::u16string text = name.toStdU16String();
        target->SetName(text.c_str());
    }
}

void ZAbstractRenderObject::releaseCore()
{
    if (!m_core)
        return;
    if (auto *target = dynamic_cast<IZorvaneRenderTarget *>(m_core)) {
        if (IVideoPlayerCOM *engine = ZShowEngine::player())
            engine->RemoveRenderTarget(target);
    }
    m_core->Release();
    m_core = nullptr;
}
