#include "model/stage/zcanvasitem.h"

#include "engine/core/ivideoplayercom.h"
#include "engine/core/izorvanerendertarget.h"
#include "model/show/zprogramitem.h"
#include "model/rects/zrenderrectbase.h"
#include "model/rects/zrenderrectmanager.h"
#include "base/core/zmsgengine.h"
#include "base/core/zshowengine.h"
#include "base/core/zmessageids.h"
#include "base/core/zmessages.h"
#include "model/stage/zrenderrealtexture.h"
#include "model/stage/zrenderwindow.h"
#include "model/stage/zmonitoritem.h"
#include "model/stage/zstageitem.h"

#include <algorithm>

ZCanvasItem::ZCanvasItem(const QString &guid, const QString &name, ZStageItem *stage)
    : ZCanvasItem(guid, name, stage ? stage->canvasSize() : QSize(), stage)
{
}

ZCanvasItem::ZCanvasItem(const QString &guid, const QString &name, const QSize &size, ZStageItem *stage,
                         bool deferTarget)
    : m_name(name), m_size(size), m_stage(stage)
{
    setGuid(guid);
    if (!deferTarget)
        createCore();
}

IZorvaneRenderTarget *ZCanvasItem::ensureRenderTarget()
{
    if (m_target)
        return m_target;
    createCore();
    // Outputs and views that met the canvas before it had a target draw it now
    if (m_target && m_stage)
        zmsg::post<ZMsg::CanvasAdded>(m_stage, this, false);
    return m_target;
}

void ZCanvasItem::createCore()
{
    IVideoPlayerCOM *engine = ZShowEngine::player();
    if (m_target || !engine)
        return;
    if (engine->CreateRenderTarget(&m_target) < 0 || !m_target) {
        m_target = nullptr;
        qDebug("Create canvas faild");
        return;
    }
    m_target->BindCanvas();
    if (m_size.isValid())
        m_target->SetSize(m_size.width(), m_size.height());
    const std::u16string text = m_name.toStdU16String();
    m_target->SetName(text.c_str());
    m_target->SetBackColor(m_backColor.rgba());
}

void ZCanvasItem::setBackColor(const QColor &color)
{
    m_backColor = color;
    if (m_target)
        m_target->SetBackColor(color.rgba());
}

ZCanvasItem::~ZCanvasItem()
{
    unregister();
    // Every rect that draws the canvas somewhere, or draws into it, goes with it (at exit the
    // rectangle manager may be released first).
    if (ZRenderRectManager *rects = ZRenderRectManager::instance()) {
        const IZorvaneRenderObject *source = m_target;
        rects->removeRenderRect([this, source](ZRenderRectBase *rect) {
            return rect->canvas() == this || (source && rect->info().srcObj == source);
        });
    }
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

namespace {
// A rect of the outputs: a screen's (or, during a cut, a texture's copy of one)
bool drawsOnOutput(const ZRenderRectBase *rect)
{
    ZRenderRectOwner *owner = rect->info().owner;
    return dynamic_cast<ZMonitorItem *>(owner) || dynamic_cast<ZRenderRealTexture *>(owner);
}
} // namespace

bool ZCanvasItem::isVisibleOn(const ZStageItem *stage) const
{
    if (stage != m_stage)
        return false;
    // Shown as the outputs show it: a program opened hidden and brought in by a cut is shown
    // through its screens' rects
    bool drawn = false;
    for (ZRenderRectBase *rect : renderRects()) {
        if (!drawsOnOutput(rect))
            continue;
        if (rect->isVisible())
            return true;
        drawn = true;
    }
    return !drawn && m_visibleOnStage;
}

void ZCanvasItem::setVisibleOnStage(bool visible)
{
    m_visibleOnStage = visible;
    if (m_target)
        m_target->SetVisible(visible ? 1 : 0);
    // The outputs draw the canvas through the screens' rects (and, during a cut, the textures'
    // copies of them): the engine draws a rect whatever its source's own flag says. The editing
    // views' rects of the canvas stay.
    for (ZRenderRectBase *rect : renderRects()) {
        if (drawsOnOutput(rect))
            rect->setVisible(visible, true);
    }
}

ZRenderRectBase *ZCanvasItem::rectOn(const IZorvaneRenderObject *target) const
{
    if (!target)
        return nullptr;
    for (ZRenderRectBase *rect : renderRects())
        if (rect->info().dstObj.coreObject() == target)
            return rect;
    return nullptr;
}

void ZCanvasItem::setVisibleOn(const IZorvaneRenderObject *target, bool visible)
{
    ZRenderRectBase *rect = rectOn(target);
    if (!rect)
        return;
    IVideoPlayerCOM *engine = ZShowEngine::player();
    const bool batched = engine && engine->BeginUpdate() >= 0;
    rect->setVisible(visible, true);
    if (m_program)
        m_program->refreshFileFrame(-1);
    if (batched)
        engine->EndUpdate();
    zmsg::post<ZMsg::CanvasUpdated>(nullptr, this, true);
}

bool ZCanvasItem::isVisibleOn(const IZorvaneRenderObject *target) const
{
    ZRenderRectBase *rect = rectOn(target);
    return rect && rect->isVisible();
}

bool ZCanvasItem::isHighLightOn(const IZorvaneRenderObject *target) const
{
    ZRenderRectBase *rect = rectOn(target);
    return rect && rect->isHighLight();
}

QList<ZRenderRectBase *> ZCanvasItem::renderRects() const
{
    IZorvaneRenderObject *source = m_target;
    if (!source)
        return {};
    return ZRenderRectManager::instance()->getRenderRectList(
        [source](ZRenderRectBase *rect) { return rect->info().srcObj == source; });
}

QList<ZRenderWindow *> ZCanvasItem::outputWindows(const std::function<bool(ZRenderRectBase *)> &predicate) const
{
    QList<ZRenderWindow *> windows;
    for (ZRenderRectBase *rect : renderRects()) {
        auto *window = dynamic_cast<ZRenderWindow *>(rect->info().dstObj.object());
        if (window && (!predicate || predicate(rect)))
            windows.append(window);
    }
    std::sort(windows.begin(), windows.end(), std::less<ZRenderWindow *>());
    windows.erase(std::unique(windows.begin(), windows.end()), windows.end());
    return windows;
}
