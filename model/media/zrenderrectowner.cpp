#include "model/media/zrenderrectowner.h"

#include "base/core/zinstalledhook.h"

namespace {
using OwnerReleaseHook = ZInstalledHook<ZRenderRectOwner::ReleaseHook>;
} // namespace

ZRenderRectOwner::~ZRenderRectOwner()
{
    if (renderCount() == 0)
        return;
    if (ReleaseHook hook = OwnerReleaseHook::get())
        hook(this);
}

void ZRenderRectOwner::setOwnerReleaseHook(ReleaseHook hook)
{
    OwnerReleaseHook::install(hook);
}

void ZRenderRectOwner::releaseOwnedRects()
{
    if (ReleaseHook hook = OwnerReleaseHook::get())
        hook(this);
}

bool ZRenderRectOwner::addRenderRect(ZRenderRectBase *rect)
{
    QMutexLocker locker(&m_mutex);
    m_rects.append(rect);
    return true;
}

bool ZRenderRectOwner::removeRenderRect(ZRenderRectBase *rect)
{
    QMutexLocker locker(&m_mutex);
    m_rects.removeOne(rect);
    return true;
}

ZRenderRectBase *ZRenderRectOwner::findRenderRect(const std::function<bool(ZRenderRectBase *)> &predicate) const
{
    QMutexLocker locker(&m_mutex);
    for (ZRenderRectBase *rect : m_rects) {
        if (!predicate || predicate(rect))
            return rect;
    }
    return nullptr;
}

QList<ZRenderRectBase *> ZRenderRectOwner::getRenderRectList(const std::function<bool(ZRenderRectBase *)> &predicate) const
{
    QMutexLocker locker(&m_mutex);
    if (!predicate)
        return m_rects;
    QList<ZRenderRectBase *> rects;
    for (ZRenderRectBase *rect : m_rects) {
        if (predicate(rect))
            rects.append(rect);
    }
    return rects;
}

QList<ZRenderRectBase *> ZRenderRectOwner::getRenderRectList() const
{
    QMutexLocker locker(&m_mutex);
    return m_rects;
}

ZRenderRectBase *ZRenderRectOwner::getRenderRectAt(int index) const
{
    QMutexLocker locker(&m_mutex);
    return index >= 0 && index < m_rects.size() ? m_rects.at(index) : nullptr;
}

int ZRenderRectOwner::renderCount() const
{
    QMutexLocker locker(&m_mutex);
    return int(m_rects.size());
}
