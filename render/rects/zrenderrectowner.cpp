#include "zrenderrectowner.h"

#include "zrenderrectmanager.h"

ZRenderRectOwner::~ZRenderRectOwner()
{
    if (!getRenderRectList().isEmpty())
        if (ZRenderRectManager *manager = ZRenderRectManager::instance())
            manager->forgetOwner(this);
}

bool ZRenderRectOwner::addRenderRect(ZRenderRectBase *rect)
{
    QMutexLocker locker(&m_mutex);
    if (!rect || m_rects.contains(rect))
        return false;
    m_rects.append(rect);
    return true;
}

bool ZRenderRectOwner::removeRenderRect(ZRenderRectBase *rect)
{
    QMutexLocker locker(&m_mutex);
    return m_rects.removeOne(rect);
}

ZRenderRectBase *ZRenderRectOwner::getRenderRectAt(int index) const
{
    QMutexLocker locker(&m_mutex);
    return index >= 0 && index < m_rects.size() ? m_rects.at(index) : nullptr;
}

QList<ZRenderRectBase *> ZRenderRectOwner::getRenderRectList() const
{
    QMutexLocker locker(&m_mutex);
    return m_rects;
}

ZRenderRectBase *ZRenderRectOwner::findRenderRect(const std::function<bool(ZRenderRectBase *)> &accept) const
{
    const QList<ZRenderRectBase *> rects = getRenderRectList();
    for (ZRenderRectBase *rect : rects) {
        if (!accept || accept(rect))
            return rect;
    }
    return nullptr;
}
