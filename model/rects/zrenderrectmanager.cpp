#include "model/rects/zrenderrectmanager.h"
#include "model/rects/zmodelrectsinit.h"

#include "base/core/zmsgengine.h"
#include "base/core/zmessageids.h"
#include "base/core/zmessages.h"
#include "model/rects/zrenderrectbase.h"
#include "model/media/zrenderrectowner.h"
#include "model/rects/zrenderrectwindowdelegate.h"

ZRenderRectManager::ZRenderRectManager()
{
    autoRelease = true;
}

ZRenderRectManager::~ZRenderRectManager()
{
    QWriteLocker locker(&m_lock);
    m_live.clear();
    m_items.clear();
    m_itemless.clear();
}

ZRenderRectBase *ZRenderRectManager::addRenderRect(const st_RenderRectInfo &info)
{
    return file(new ZRenderRectBase(info));
}

ZRenderRectBase *ZRenderRectManager::addRenderRectDelegate(const st_RenderRectInfo &info)
{
    return file(new ZRenderRectWindowDelegate(info));
}

ZRenderRectBase *ZRenderRectManager::file(ZRenderRectBase *rect)
{
    QSharedPointer<ZRenderRectBase> shared(rect);
    QWriteLocker locker(&m_lock);
    if (IZorvaneRenderItem *item = rect->renderItem())
        m_items.insert(item, shared);
    else
        m_itemless.insert(rect, shared);
    m_live.insert(rect);
    return rect;
}

ZRenderRectBase *ZRenderRectManager::getRenderRectByRenderItem(IZorvaneRenderItem *item) const
{
    QReadLocker locker(&m_lock);
    return item ? m_items.value(item).data() : nullptr;
}

QSharedPointer<ZRenderRectBase> ZRenderRectManager::getSharedRenderRectByRenderItem(IZorvaneRenderItem *item) const
{
    QReadLocker locker(&m_lock);
    return item ? m_items.value(item) : QSharedPointer<ZRenderRectBase>();
}

QList<ZRenderRectBase *> ZRenderRectManager::filed(const Predicate &predicate) const
{
    QReadLocker locker(&m_lock);
    QList<ZRenderRectBase *> rects;
    for (const QSharedPointer<ZRenderRectBase> &rect : m_items) {
        if (predicate(rect.data()))
            rects.append(rect.data());
    }
    for (const QSharedPointer<ZRenderRectBase> &rect : m_itemless) {
        if (predicate(rect.data()))
            rects.append(rect.data());
    }
    return rects;
}

QList<ZRenderRectBase *> ZRenderRectManager::getRenderRectList(const Predicate &predicate) const
{
    if (!predicate)
        return {};
    return filed(predicate);
}

QList<ZRenderRectBase *> ZRenderRectManager::getRenderRectListOfGroup(int group) const
{
    return filed([group](ZRenderRectBase *rect) { return rect->group() == group; });
}

bool ZRenderRectManager::renderRectExisted(ZRenderRectBase *rect) const
{
    QReadLocker locker(&m_lock);
    return rect && m_live.contains(rect);
}

void ZRenderRectManager::removeRenderRect(ZRenderRectBase *rect)
{
    if (!renderRectExisted(rect))
        return;
    // Every observer lets go first; the rectangle is still filed while they run
    zmsg::post<ZMsg::RectRemoving>(rect, rect, false);
    rect->unregister();
    IZorvaneRenderItem *item = rect->renderItem();
    rect->removeAllRenderEffectObj();
    if (ZRenderRectOwner *owner = rect->owner()) {
        owner->removeRenderRect(rect);
        rect->info().owner = nullptr;
    }
    rect->destroy();
    QSharedPointer<ZRenderRectBase> last;
    {
        QWriteLocker locker(&m_lock);
        if (item && m_items.value(item).data() == rect)
            last = m_items.take(item);
        else
            last = m_itemless.take(rect);
        m_live.remove(rect);
    }
    // The rectangle is deleted here, outside the lock
}

void ZRenderRectManager::removeRenderRect(const Predicate &predicate)
{
    removeRenderRects(getRenderRectList(predicate));
}

void ZRenderRectManager::removeRenderRects(const QList<ZRenderRectBase *> &rects)
{
    for (ZRenderRectBase *rect : rects)
        removeRenderRect(rect);
}

void ZRenderRectManager::removeRenderRectByOwner(ZRenderRectOwner *owner)
{
    if (owner)
        removeRenderRects(owner->getRenderRectList());
}

QList<ZRenderRectBase *> ZRenderRectManager::rectsOnCanvas(QObject *canvas) const
{
    return filed([canvas](ZRenderRectBase *rect) { return rect->canvas() == canvas; });
}

QList<ZRenderRectBase *> ZRenderRectManager::allRects() const
{
    return filed([](ZRenderRectBase *) { return true; });
}

ZRenderRectManager *RenderRectManagerGetter()
{
    return ZRenderRectManager::instance();
}

void installOwnerReleaseHook()
{
    // Owners that go remove their rectangles here.
    ZRenderRectOwner::setOwnerReleaseHook([](ZRenderRectOwner *owner) {
        if (ZRenderRectManager *manager = ZRenderRectManager::instance())
            manager->removeRenderRectByOwner(owner);
    });
}
