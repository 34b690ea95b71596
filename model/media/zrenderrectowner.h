#pragma once

#include <QList>
#include <QRecursiveMutex>
#include <functional>

#include "base/core/zglobal.h"

class ZRenderRectBase;

// Mix-in of an object that keeps a list of "its" render rectangles (not owned), under its own
// recursive mutex. Any thread.
class ZV_EXPORT ZRenderRectOwner
{
public:
    ZRenderRectOwner() = default;
    ZRenderRectOwner(const ZRenderRectOwner &) = delete;
    ZRenderRectOwner &operator=(const ZRenderRectOwner &) = delete;
    // Rectangles still listed are removed through the release hook (the render-rectangle
    // manager's), so none is left naming a freed owner.
    virtual ~ZRenderRectOwner();

    // What removes the rectangles of a going owner; the render-rectangle manager installs it at
    // start-up.
    using ReleaseHook = void (*)(ZRenderRectOwner *owner);
    static void setOwnerReleaseHook(ReleaseHook hook);
    // Removes the owner's rectangles through the release hook now (nothing before it is
    // installed).
    void releaseOwnedRects();

    // Appends the rectangle; true.
    virtual bool addRenderRect(ZRenderRectBase *rect);
    // Removes the first occurrence, if any; true.
    virtual bool removeRenderRect(ZRenderRectBase *rect);
    // The first rectangle the predicate accepts (an empty predicate accepts all); null for none.
    ZRenderRectBase *findRenderRect(const std::function<bool(ZRenderRectBase *)> &predicate) const;
    // The rectangles the predicate accepts, in list order; an empty predicate gives all.
    QList<ZRenderRectBase *> getRenderRectList(const std::function<bool(ZRenderRectBase *)> &predicate) const;
    // A copy of the list.
    QList<ZRenderRectBase *> getRenderRectList() const;
    // Null for an index outside the list.
    ZRenderRectBase *getRenderRectAt(int index) const;
    int renderCount() const;

private:
    mutable QRecursiveMutex m_mutex;
    QList<ZRenderRectBase *> m_rects;
};
