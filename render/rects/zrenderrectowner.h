#pragma once

#include <QList>
#include <QMutex>
#include <functional>

#include "zglobal.h"

class ZRenderRectBase;

// Keeps the render rectangles an object owns, under a mutex.
class ZV_EXPORT ZRenderRectOwner
{
public:
    ZRenderRectOwner() = default;
    ZRenderRectOwner(const ZRenderRectOwner &) = delete;
    ZRenderRectOwner &operator=(const ZRenderRectOwner &) = delete;
    // Rectangles still owned are removed from the render-rectangle manager.
    virtual ~ZRenderRectOwner();

    // True when the list changed.
    virtual bool addRenderRect(ZRenderRectBase *rect);
    virtual bool removeRenderRect(ZRenderRectBase *rect);
    ZRenderRectBase *getRenderRectAt(int index) const;
    QList<ZRenderRectBase *> getRenderRectList() const;
    ZRenderRectBase *findRenderRect(const std::function<bool(ZRenderRectBase *)> &accept) const;

private:
    mutable QMutex m_mutex;
    QList<ZRenderRectBase *> m_rects;
};
