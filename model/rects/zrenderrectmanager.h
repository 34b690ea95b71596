#pragma once

#include <QList>
#include <QMap>
#include <QObject>
#include <QReadWriteLock>
#include <QSet>
#include <QSharedPointer>
#include <functional>

#include "model/rects/st_renderrectinfo.h"
#include "base/core/zinstance.h"

class IZorvaneRenderItem;
class ZRenderRectBase;
class ZRenderRectOwner;

// The process-wide registry of render rectangles: creates them, files each under its engine
// render item (those without one in a set beside), and removes them in an order that lets every
// observer let go first. Lookups any thread; creation and removal on the main thread.
class ZV_EXPORT ZRenderRectManager : public QObject, public Instance<ZRenderRectManager>
{
    Q_OBJECT
    friend class Instance<ZRenderRectManager>;

public:
    using Predicate = std::function<bool(ZRenderRectBase *)>;

    ~ZRenderRectManager() override;

    // A new rectangle from the record, filed; joins the record's owner.
    ZRenderRectBase *addRenderRect(const st_RenderRectInfo &info);
    // The same for a rectangle drawn straight onto a view's window (ZRenderRectWindowDelegate);
    // the record's destination is in view pixels.
    ZRenderRectBase *addRenderRectDelegate(const st_RenderRectInfo &info);
    // Null, or an empty pointer, for an item that is not filed.
    ZRenderRectBase *getRenderRectByRenderItem(IZorvaneRenderItem *item) const;
    QSharedPointer<ZRenderRectBase> getSharedRenderRectByRenderItem(IZorvaneRenderItem *item) const;
    // The item map itself, without locking.
    const QMap<IZorvaneRenderItem *, QSharedPointer<ZRenderRectBase>> &getAllRenderRect() const { return m_items; }
    // Filed rectangles the predicate accepts, in key order; an empty predicate selects nothing.
    QList<ZRenderRectBase *> getRenderRectList(const Predicate &predicate) const;
    QList<ZRenderRectBase *> getRenderRectListOfGroup(int group) const;
    // Whether the pointer is a live, filed rectangle.
    bool renderRectExisted(ZRenderRectBase *rect) const;

    // Sends 1277, unregisters the GUID, detaches effects, leaves the owner, destroys the engine
    // objects, then drops the rectangle. Nothing for null or a rectangle that is not filed.
    void removeRenderRect(ZRenderRectBase *rect);
    void removeRenderRect(const Predicate &predicate);
    void removeRenderRects(const QList<ZRenderRectBase *> &rects);
    void removeRenderRectByOwner(ZRenderRectOwner *owner);

    // Every filed rectangle drawing into the canvas object, in key order.
    QList<ZRenderRectBase *> rectsOnCanvas(QObject *canvas) const;
    QList<ZRenderRectBase *> allRects() const;

private:
    ZRenderRectManager();
    ZRenderRectBase *file(ZRenderRectBase *rect);
    // Filed rectangles in key order (those without a render item last), under the read lock.
    QList<ZRenderRectBase *> filed(const Predicate &predicate) const;

    QMap<IZorvaneRenderItem *, QSharedPointer<ZRenderRectBase>> m_items;
    // Rectangles the engine gave no render item.
    QMap<ZRenderRectBase *, QSharedPointer<ZRenderRectBase>> m_itemless;
    QSet<ZRenderRectBase *> m_live;
    mutable QReadWriteLock m_lock{QReadWriteLock::Recursive};
};

// The render-rectangle registry, made on first use.
ZV_EXPORT ZRenderRectManager *RenderRectManagerGetter();
