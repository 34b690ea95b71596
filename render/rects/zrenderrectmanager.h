#pragma once

#include <QList>
#include <QObject>

#include "st_renderrectinfo.h"
#include "zinstance.h"

class ZRenderRectBase;
class ZRenderRectOwner;

// Creates, registers and removes render rectangles. Main thread.
class ZV_EXPORT ZRenderRectManager : public QObject, public Instance<ZRenderRectManager>
{
    Q_OBJECT
    friend class Instance<ZRenderRectManager>;

public:
    ~ZRenderRectManager() override;

    // A rectangle with its engine render item, registered and given to its owner.
    ZRenderRectBase *addRenderRect(const st_RenderRectInfo &info);
    // The same for sound: no frame, nothing drawn.
    ZRenderRectBase *addRenderRectDelegate(const st_RenderRectInfo &info);
    // Removes and deletes every rectangle of the owner.
    void removeRenderRectByOwner(ZRenderRectOwner *owner);
    bool renderRectExisted(ZRenderRectBase *rect) const { return m_rects.contains(rect); }
    // The rectangles drawing into a canvas, in creation order.
    QList<ZRenderRectBase *> rectsOnCanvas(QObject *canvas) const;
    QList<ZRenderRectBase *> allRects() const { return m_rects; }

private:
    friend class ZRenderRectOwner;
    ZRenderRectManager();
    ZRenderRectBase *add(const st_RenderRectInfo &info, bool delegate);
    // The owner is going: its rectangles go with it, without calling back into the owner.
    void forgetOwner(ZRenderRectOwner *owner);

    QList<ZRenderRectBase *> m_rects;
};
