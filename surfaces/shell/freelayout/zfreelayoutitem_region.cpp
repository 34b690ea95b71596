// ZFreeLayoutItem: placing a panel with clamping and snapping, and its relative rectangle.

#include "surfaces/shell/freelayout/zfreelayoutitem.h"

#include <QtMath>

#include "surfaces/shell/freelayout/zfreelayoutwidget.h"

namespace zfreelayoutregion {

// Moves or sets the edges of a rectangle under way: a dragged edge is set, every edge of a move is
// moved, and an edge that neither drags nor moves stays.
struct Placement
{
    QRect r;
    int edges;

    bool moving() const { return edges == 0; }
    void toLeft(int x)
    {
        if (edges & ZFreeLayoutItem::EdgeLeft)
            r.setLeft(x);
        else if (moving())
            r.moveLeft(x);
    }
    void toRight(int x)
    {
        if (edges & ZFreeLayoutItem::EdgeRight)
            r.setRight(x);
        else if (moving())
            r.moveRight(x);
    }
    void toTop(int y)
    {
        if (edges & ZFreeLayoutItem::EdgeTop)
            r.setTop(y);
        else if (moving())
            r.moveTop(y);
    }
    void toBottom(int y)
    {
        if (edges & ZFreeLayoutItem::EdgeBottom)
            r.setBottom(y);
        else if (moving())
            r.moveBottom(y);
    }
    // Clamping into the layout: a dragged edge is set, otherwise the rectangle moves.
    void clamp(int width, int height)
    {
        if (r.bottom() > height - 1) {
            if (edges & ZFreeLayoutItem::EdgeBottom)
                r.setBottom(height - 1);
            else
                r.moveBottom(height - 1);
        }
        if (r.right() > width - 1) {
            if (edges & ZFreeLayoutItem::EdgeRight)
                r.setRight(width - 1);
            else
                r.moveRight(width - 1);
        }
        if (r.top() < 0) {
            if (edges & ZFreeLayoutItem::EdgeTop)
                r.setTop(0);
            else
                r.moveTop(0);
        }
        if (r.left() < 0) {
            if (edges & ZFreeLayoutItem::EdgeLeft)
                r.setLeft(0);
            else
                r.moveLeft(0);
        }
    }
    void abutHorizontally(const QRect &contact, const QRect &o)
    {
        if (contact.center().x() < o.center().x())
            toRight(o.left() - 1);
        else
            toLeft(o.right() + 1);
    }
    void abutVertically(const QRect &contact, const QRect &o)
    {
        if (contact.center().y() < o.center().y())
            toBottom(o.top() - 1);
        else
            toTop(o.bottom() + 1);
    }
    // One obstacle against the probe (the rectangle grown by the snapping distance).
    void snap(const QRect &probe, const QRect &o)
    {
        const QRect contact = probe.intersected(o);
        if (contact.isEmpty())
            return;
        const bool wide = contact.width() > ZFreeLayoutItem::DeepOverlap;
        const bool tall = contact.height() > ZFreeLayoutItem::DeepOverlap;
        if (wide && tall)
            return;
        if (wide) {
            abutVertically(contact, o);
            if (qAbs(r.left() - o.left()) <= ZFreeLayoutItem::SnapDistance)
                toLeft(o.left());
            if (qAbs(r.right() - o.right()) <= ZFreeLayoutItem::SnapDistance)
                toRight(o.right());
        } else if (tall) {
            abutHorizontally(contact, o);
            if (qAbs(r.top() - o.top()) <= ZFreeLayoutItem::SnapDistance)
                toTop(o.top());
            if (qAbs(r.bottom() - o.bottom()) <= ZFreeLayoutItem::SnapDistance)
                toBottom(o.bottom());
        } else {
            abutHorizontally(contact, o);
            abutVertically(contact, o);
        }
    }
};

// A stored coordinate with NaN as 0, bounded so that damaged strings stay harmless.
qreal boundedCoordinate(qreal value)
{
    if (!(value == value))
        return 0;
    return qBound(qreal(-1000000), value, qreal(1000000));
}

int boundedPixels(qreal value)
{
    return int(boundedCoordinate(value));
}

} // namespace zfreelayoutregion

void ZFreeLayoutItem::setRegion(const QRect &rect, int edges)
{
    ZFreeLayoutWidget *layout = freeLayoutWidget();
    if (!layout) {
        setGeometry(rect);
        return;
    }
    const int width = layout->width();
    const int height = layout->height();
    zfreelayoutregion::Placement place{rect, edges};
    if (!layout->limitMouse())
        place.clamp(width, height);

    const int snap = SnapDistance;
    const QRect probe = place.r.adjusted(-snap, -snap, snap, snap);
    for (ZFreeLayoutItem *other : layout->items()) {
        if (other != this && other->isVisible())
            place.snap(probe, other->geometry());
    }
    const int wall = 20;
    for (const QRect &o : {QRect(-wall, 0, wall, height), QRect(0, -wall, width, wall), QRect(width, 0, wall, height),
                           QRect(0, height, width, wall)})
        place.snap(probe, o);

    QRect &r = place.r;
    if ((edges & EdgeTop) && r.top() >= r.bottom() - 100)
        r.setTop(r.bottom() - 100);
    if ((edges & EdgeLeft) && r.left() >= r.right() - 100)
        r.setLeft(r.right() - 100);
    setGeometry(r);
    if (width > 0 && height > 0) {
        const QRect applied = geometry();
        m_relative = QRectF(qreal(applied.x()) / width, qreal(applied.y()) / height, qreal(applied.width()) / width,
                            qreal(applied.height()) / height);
    }
}

QRectF ZFreeLayoutItem::relativeGeomerty() const
{
    ZFreeLayoutWidget *layout = freeLayoutWidget();
    if (layout && layout->relativeRelayout())
        return m_relative;
    return QRectF(geometry());
}

void ZFreeLayoutItem::setRelativeGeomerty(const QRectF &rect)
{
    ZFreeLayoutWidget *layout = freeLayoutWidget();
    if (!layout || !layout->relativeRelayout()) {
        using zfreelayoutregion::boundedCoordinate;
        setGeometry(QRectF(boundedCoordinate(rect.x()), boundedCoordinate(rect.y()), boundedCoordinate(rect.width()),
                           boundedCoordinate(rect.height()))
                        .toRect());
        return;
    }
    m_relative = rect;
    const qreal width = layout->width();
    const qreal height = layout->height();
    using zfreelayoutregion::boundedPixels;
    setGeometry(boundedPixels(rect.x() * width + 0.5), boundedPixels(rect.y() * height + 0.5),
                boundedPixels(rect.width() * width + 0.5), boundedPixels(rect.height() * height + 0.5));
}

void ZFreeLayoutItem::updateRelativeGeomerty()
{
    ZFreeLayoutWidget *layout = freeLayoutWidget();
    if (layout && layout->relativeRelayout())
        setRelativeGeomerty(m_relative);
}
