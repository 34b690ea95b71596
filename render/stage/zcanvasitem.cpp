#include "zcanvasitem.h"

#include "ivideoplayercom.h"
#include "izorvanerendertarget.h"
#include "zprogramitem.h"
#include "zrenderrectbase.h"
#include "zrenderrectmanager.h"
#include "zshowengine.h"
#include "zstageitem.h"

ZCanvasItem::ZCanvasItem(const QString &guid, const QString &name, ZStageItem *stage)
    : m_name(name), m_stage(stage)
{
    setGuid(guid);
    if (IVideoPlayerCOM *engine = ZShowEngine::player()) {
        if (engine->CreateRenderTarget(&m_target) < 0)
            m_target = nullptr;
        if (m_target) {
            m_target->BindCanvas();
            if (stage)
                m_target->SetSize(stage->canvasSize().width(), stage->canvasSize().height());
            const std::u16string text = name.toStdU16String();
            m_target->SetName(text.c_str());
        }
    }
}

ZCanvasItem::~ZCanvasItem()
{
    unregister();
    if (m_target) {
        if (IVideoPlayerCOM *engine = ZShowEngine::player())
            engine->RemoveRenderTarget(m_target);
        m_target->Release();
    }
}

void ZCanvasItem::start(bool visible)
{
    IVideoPlayerCOM *engine = ZShowEngine::player();
    const bool batched = engine && engine->BeginUpdate() >= 0;
    for (ZRenderRectBase *rect : ZRenderRectManager::instance()->rectsOnCanvas(this))
        rect->setVisible(visible, false);
    setVisibleOnStage(visible);
    if (m_program)
        m_program->refreshFileFrame(-1);
    if (batched)
        engine->EndUpdate();
}

bool ZCanvasItem::isVisibleOn(const ZStageItem *stage) const
{
    return stage == m_stage && m_visibleOnStage;
}

void ZCanvasItem::setVisibleOnStage(bool visible)
{
    m_visibleOnStage = visible;
    if (m_target)
        m_target->SetVisible(visible ? 1 : 0);
}
