#pragma once

#include <QList>
#include <QMap>
#include <QObject>
#include <QPointF>
#include <QSharedPointer>
#include <QVector>

#include "engine/core/reelboxtypes.h"
#include "base/core/zglobal.h"

class ZPointRectMapper;
class ZRenderRectBase;

// One edge of a registered rectangle: the x of a vertical or the y of a horizontal edge.
struct ZCollisionPoint
{
    enum Kind { Left = 1, Right = 2, Top = 4, Bottom = 8 };
    qint32 rectId = 0;
    qint32 position = 0;
    qint32 kind = Left;
};

// One corner of a registered rectangle.
struct ZCollisonVertex
{
    enum Kind { TopLeft = 1, TopRight = 2, BottomRight = 4, BottomLeft = 8 };
    qint32 rectId = 0;
    QPointF point;
    qint32 kind = TopLeft;
};

// An edge that lies near an edge of another rectangle.
struct EdgeSnap
{
    qint32 relation = 0;
    qint32 otherRectId = 0;
    // The other rectangle's edge: 0 left, 1 right, 2 top, 3 bottom.
    qint32 targetEdge = 0;
    // Zero-width or zero-height line of the alignment, spanning both rectangles.
    PointRect guide{};
};

// A corner that lies near a corner of another rectangle.
struct VertexSnap
{
    qint32 cornerKind = 0;
    QPointF target;
    qint32 distance = 0;
};

// Snapping of a moving rectangle to the edges and corners of its neighbours, in whole canvas
// units. Computes only; the canvas edit view moves the rectangle and draws the guides. No lock:
// the view's (main) thread.
class ZV_EXPORT ZRectCollisionDetector : public QObject
{
    Q_OBJECT

public:
    // Snap flags of an entry: its corners snap; its edges snap and others' edges snap to them.
    enum SnapFlag { SnapCorners = 1, SnapEdges = 2 };

    explicit ZRectCollisionDetector(ZPointRectMapper *mapper, QObject *parent = nullptr);
    ~ZRectCollisionDetector() override;

    // Registers the rectangle's destination under its id (positions truncated); an id already
    // registered is left as it is.
    void addRect(ZRenderRectBase *rect, int tag, int flags);
    // Registers a rectangle by id and corners (as addRect).
    void addRect(int id, const PointRect &rect, int tag, int flags);
    void removeRect(int id);
    void setSnapFlags(int id, int flags);
    // New corners of a registered id (positions to the nearest integer, halves to even).
    void updateRect(int id, const PointRect &rect);
    // Own corners near another rectangle's corner, nearest first; with nearestOnly only those as
    // near as the nearest of all.
    QList<VertexSnap> vertexSnaps(int id, bool nearestOnly) const;
    // At most one snap per own edge (left, right, top, bottom) whose relation is in the mask.
    QList<EdgeSnap> edgeSnaps(int id, int mask) const;
    // The snap distance: 10 view pixels in canvas units.
    int snapDistance() const;
    bool contains(int id) const { return m_entries.contains(id); }

private:
    struct CollisionEntry
    {
        qint32 id = 0;
        qint32 tag = 0;
        qint32 flags = 0;
        QSharedPointer<ZCollisionPoint> edges[4];
        QSharedPointer<ZCollisonVertex> corners[4];
        PointRect rect{};
    };
    using EdgeList = QVector<QSharedPointer<ZCollisionPoint>>;
    using CornerList = QVector<QSharedPointer<ZCollisonVertex>>;

    static void sortEdges(EdgeList &list);
    // Puts a rectangle's four corners back in their places of m_corners after a move.
    void placeCorners(const CollisionEntry &entry);
    void setPositions(CollisionEntry &entry, const PointRect &rect, bool round);
    bool searchEdge(const CollisionEntry &own, const QSharedPointer<ZCollisionPoint> &edge, const EdgeList &list,
                    int mask, int distance, EdgeSnap *snap) const;

    ZPointRectMapper *m_mapper = nullptr;
    QMap<int, CollisionEntry> m_entries;
    EdgeList m_vertical;
    EdgeList m_horizontal;
    // Every corner by x (then rectangle and corner): a snap looks only at those near in x
    CornerList m_corners;
};
