#include "zrenderrectmanager.h"

#include "zrenderrectbase.h"
#include "zrenderrectowner.h"

ZRenderRectManager::ZRenderRectManager()
{
    autoRelease = true;
}

ZRenderRectManager::~ZRenderRectManager()
{
    const QList<ZRenderRectBase *> rects = m_rects;
    m_rects.clear();
    for (ZRenderRectBase *rect : rects) {
        if (rect->owner())
            rect->owner()->removeRenderRect(rect);
        delete rect;
    }
}

ZRenderRectBase *ZRenderRectManager::addRenderRect(const st_RenderRectInfo &info)
{
    return add(info, false);
}

ZRenderRectBase *ZRenderRectManager::addRenderRectDelegate(const st_RenderRectInfo &info)
{
    return add(info, true);
}

ZRenderRectBase *ZRenderRectManager::add(const st_RenderRectInfo &info, bool delegate)
{
    auto *rect = new ZRenderRectBase(info, delegate);
    m_rects.append(rect);
    if (info.owner)
        info.owner->addRenderRect(rect);
    return rect;
}

void ZRenderRectManager::removeRenderRectByOwner(ZRenderRectOwner *owner)
{
    if (!owner)
        return;
    const QList<ZRenderRectBase *> rects = m_rects;
    for (ZRenderRectBase *rect : rects) {
        if (rect->owner() != owner)
            continue;
        m_rects.removeOne(rect);
        owner->removeRenderRect(rect);
        delete rect;
    }
}

void ZRenderRectManager::forgetOwner(ZRenderRectOwner *owner)
{
    const QList<ZRenderRectBase *> rects = m_rects;
    for (ZRenderRectBase *rect : rects) {
        if (rect->owner() != owner)
            continue;
        m_rects.removeOne(rect);
        owner->ZRenderRectOwner::removeRenderRect(rect);
        delete rect;
    }
}

QList<ZRenderRectBase *> ZRenderRectManager::rectsOnCanvas(QObject *canvas) const
{
    QList<ZRenderRectBase *> rects;
    for (ZRenderRectBase *rect : m_rects) {
        if (rect->canvas() == canvas)
            rects.append(rect);
    }
    return rects;
}
