#include "model/rects/zrectcollisiondetector.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "model/rects/zpointrectmapper.h"
#include "model/rects/zrenderrectbase.h"

namespace zrectcollisiondetector {

bool before(const QSharedPointer<ZCollisionPoint> &a, const QSharedPointer<ZCollisionPoint> &b)
{
    return a->position != b->position ? a->position < b->position : a->rectId < b->rectId;
}

int relationOf(int own, int other)
{
    switch (own) {
    case ZCollisionPoint::Left: return other == ZCollisionPoint::Left ? 1 : other == ZCollisionPoint::Right ? 2 : 0;
    case ZCollisionPoint::Right: return other == ZCollisionPoint::Right ? 4 : other == ZCollisionPoint::Left ? 8 : 0;
    case ZCollisionPoint::Top: return other == ZCollisionPoint::Top ? 16 : other == ZCollisionPoint::Bottom ? 32 : 0;
    case ZCollisionPoint::Bottom: return other == ZCollisionPoint::Bottom ? 64 : other == ZCollisionPoint::Top ? 128 : 0;
    default: return 0;
    }
}

int targetEdgeOf(int kind)
{
    switch (kind) {
    case ZCollisionPoint::Left: return 0;
    case ZCollisionPoint::Right: return 1;
    case ZCollisionPoint::Top: return 2;
    default: return 3;
    }
}

bool cornerBefore(const QSharedPointer<ZCollisonVertex> &a, const QSharedPointer<ZCollisonVertex> &b)
{
    if (a->point.x() != b->point.x())
        return a->point.x() < b->point.x();
    return a->rectId != b->rectId ? a->rectId < b->rectId : a->kind < b->kind;
}

// The place of an item in a list sorted by less, found by its key and then by the pointer; -1
// when it is not there.
template <typename T, typename Less>
int indexIn(const QVector<QSharedPointer<T>> &list, const QSharedPointer<T> &item, Less less)
{
    int at = int(std::lower_bound(list.cbegin(), list.cend(), item, less) - list.cbegin());
    while (at < list.size() && list.at(at) != item)
        ++at;
    return at < list.size() ? at : -1;
}

// Moves the item at the place, whose key changed, to where it sorts among the others (which are
// in order); the whole list is sorted again when the place is unknown.
template <typename T, typename Less>
void moveToPlace(QVector<QSharedPointer<T>> &list, int at, Less less)
{
    if (at < 0) {
        std::sort(list.begin(), list.end(), less);
        return;
    }
    while (at > 0 && less(list.at(at), list.at(at - 1))) {
        list[at].swap(list[at - 1]);
        --at;
    }
    while (at + 1 < list.size() && less(list.at(at + 1), list.at(at))) {
        list[at].swap(list[at + 1]);
        ++at;
    }
}

// Corner index of the PointRect for the corner order top-left, top-right, bottom-right, bottom-left.
constexpr int CornerIndex[4] = {0, 1, 3, 2};

} // namespace zrectcollisiondetector

ZRectCollisionDetector::ZRectCollisionDetector(ZPointRectMapper *mapper, QObject *parent)
    : QObject(parent), m_mapper(mapper)
{
}

ZRectCollisionDetector::~ZRectCollisionDetector() = default;

int ZRectCollisionDetector::snapDistance() const
{
    return m_mapper ? m_mapper->toCanvasLength(10) : 0;
}

void ZRectCollisionDetector::sortEdges(EdgeList &list)
{
    std::sort(list.begin(), list.end(), zrectcollisiondetector::before);
}

void ZRectCollisionDetector::setPositions(CollisionEntry &entry, const PointRect &rect, bool round)
{
    auto whole = [round](double v) { return qint32(round ? std::nearbyint(v) : std::trunc(v)); };
    entry.rect = rect;
    entry.edges[0]->position = whole(rect.pt[0].x);
    entry.edges[1]->position = whole(rect.pt[1].x);
    entry.edges[2]->position = whole(rect.pt[0].y);
    entry.edges[3]->position = whole(rect.pt[2].y);
    for (int i = 0; i < 4; ++i) {
        const PointD &corner = rect.pt[zrectcollisiondetector::CornerIndex[i]];
        entry.corners[i]->point = QPointF(corner.x, corner.y);
    }
}

void ZRectCollisionDetector::addRect(ZRenderRectBase *rect, int tag, int flags)
{
    if (rect)
        addRect(rect->id(), rect->dstRect(), tag, flags);
}

void ZRectCollisionDetector::addRect(int id, const PointRect &rect, int tag, int flags)
{
    if (m_entries.contains(id))
        return;
    CollisionEntry entry;
    entry.id = id;
    entry.tag = tag;
    entry.flags = flags;
    const int kinds[4] = {ZCollisionPoint::Left, ZCollisionPoint::Right, ZCollisionPoint::Top, ZCollisionPoint::Bottom};
    for (int i = 0; i < 4; ++i) {
        entry.edges[i] = QSharedPointer<ZCollisionPoint>::create();
        entry.edges[i]->rectId = id;
        entry.edges[i]->kind = kinds[i];
        entry.corners[i] = QSharedPointer<ZCollisonVertex>::create();
        entry.corners[i]->rectId = id;
        entry.corners[i]->kind = 1 << i;
    }
    setPositions(entry, rect, false);
    m_vertical << entry.edges[0] << entry.edges[1];
    m_horizontal << entry.edges[2] << entry.edges[3];
    m_entries.insert(id, entry);
    sortEdges(m_vertical);
    sortEdges(m_horizontal);
    placeCorners(entry);
}

void ZRectCollisionDetector::placeCorners(const CollisionEntry &entry)
{
    for (const QSharedPointer<ZCollisonVertex> &corner : entry.corners) {
        m_corners.removeOne(corner);
        const auto at = std::lower_bound(m_corners.begin(), m_corners.end(), corner, zrectcollisiondetector::cornerBefore);
        m_corners.insert(int(at - m_corners.begin()), corner);
    }
}

void ZRectCollisionDetector::removeRect(int id)
{
    if (!m_entries.contains(id))
        return;
    auto other = [id](const QSharedPointer<ZCollisionPoint> &edge) { return edge->rectId == id; };
    m_vertical.erase(std::remove_if(m_vertical.begin(), m_vertical.end(), other), m_vertical.end());
    m_horizontal.erase(std::remove_if(m_horizontal.begin(), m_horizontal.end(), other), m_horizontal.end());
    m_corners.erase(std::remove_if(m_corners.begin(), m_corners.end(),
                                   [id](const QSharedPointer<ZCollisonVertex> &corner) { return corner->rectId == id; }),
                    m_corners.end());
    m_entries.remove(id);
}

void ZRectCollisionDetector::setSnapFlags(int id, int flags)
{
    auto found = m_entries.find(id);
    if (found != m_entries.end())
        found->flags = flags;
}

void ZRectCollisionDetector::updateRect(int id, const PointRect &rect)
{
    auto found = m_entries.find(id);
    if (found == m_entries.end())
        return;
    using namespace zrectcollisiondetector;
    // Each edge and corner is found under its old key and moved on to its new place: a drag step
    // moves it past a few neighbours, never through the whole list
    const qint32 positions[4] = {qint32(std::nearbyint(rect.pt[0].x)), qint32(std::nearbyint(rect.pt[1].x)),
                                 qint32(std::nearbyint(rect.pt[0].y)), qint32(std::nearbyint(rect.pt[2].y))};
    for (int i = 0; i < 4; ++i) {
        EdgeList &list = i < 2 ? m_vertical : m_horizontal;
        const int at = indexIn(list, found->edges[i], before);
        found->edges[i]->position = positions[i];
        moveToPlace(list, at, before);
    }
    for (int i = 0; i < 4; ++i) {
        const PointD &corner = rect.pt[CornerIndex[i]];
        const int at = indexIn(m_corners, found->corners[i], cornerBefore);
        found->corners[i]->point = QPointF(corner.x, corner.y);
        moveToPlace(m_corners, at, cornerBefore);
    }
    found->rect = rect;
}

QList<VertexSnap> ZRectCollisionDetector::vertexSnaps(int id, bool nearestOnly) const
{
    const auto own = m_entries.constFind(id);
    if (own == m_entries.constEnd())
        return {};
    const int distance = snapDistance();
    if (!(own->flags & SnapCorners))
        return {};
    int best[4];
    QPointF target[4];
    int overall = 2000;
    // Only corners less than the snap distance away in x can snap; they are taken in the order of
    // rectangle and corner, the first of equally near ones winning
    QVector<QSharedPointer<ZCollisonVertex>> near;
    for (int i = 0; i < 4; ++i) {
        best[i] = 2000;
        const QPointF p = own->corners[i]->point;
        near.clear();
        auto probe = QSharedPointer<ZCollisonVertex>::create();
        probe->point = QPointF(p.x() - distance - 1, 0);
        probe->rectId = std::numeric_limits<qint32>::min();
        for (auto at = std::lower_bound(m_corners.cbegin(), m_corners.cend(), probe, zrectcollisiondetector::cornerBefore);
             at != m_corners.cend() && (*at)->point.x() <= p.x() + distance + 1; ++at) {
            if ((*at)->rectId != id)
                near.append(*at);
        }
        std::sort(near.begin(), near.end(), [](const QSharedPointer<ZCollisonVertex> &a, const QSharedPointer<ZCollisonVertex> &b) {
            return a->rectId != b->rectId ? a->rectId < b->rectId : a->kind < b->kind;
        });
        for (const QSharedPointer<ZCollisonVertex> &corner : qAsConst(near)) {
            const float dx = float(int(std::fabs(corner->point.x() - p.x())));
            const float dy = float(int(std::fabs(corner->point.y() - p.y())));
            const int d = int(std::sqrt(dx * dx + dy * dy));
            if (d < best[i]) {
                best[i] = d;
                target[i] = corner->point;
            }
        }
        overall = std::min(overall, best[i]);
    }
    QList<VertexSnap> snaps;
    for (int i = 0; i < 4; ++i) {
        if (best[i] >= distance)
            continue;
        if (nearestOnly && best[i] > overall)
            continue;
        snaps.append(VertexSnap{1 << i, target[i], best[i]});
    }
    std::stable_sort(snaps.begin(), snaps.end(),
                     [](const VertexSnap &a, const VertexSnap &b) { return a.distance < b.distance; });
    return snaps;
}

bool ZRectCollisionDetector::searchEdge(const CollisionEntry &own, const QSharedPointer<ZCollisionPoint> &edge,
                                        const EdgeList &list, int mask, int distance, EdgeSnap *snap) const
{
    const bool vertical = edge->kind == ZCollisionPoint::Left || edge->kind == ZCollisionPoint::Right;
    if (!(mask & (vertical ? 0x0f : 0xf0)))
        return false;
    // The own edge's place: the first of its key in the sorted list, then the pointer itself
    int at = int(std::lower_bound(list.begin(), list.end(), edge, zrectcollisiondetector::before) - list.begin());
    while (at < list.size() && list.at(at) != edge)
        ++at;
    if (at >= list.size())
        return false;
    auto qualifies = [this, &own](const QSharedPointer<ZCollisionPoint> &other) {
        if (other->rectId == own.id)
            return false;
        const auto entry = m_entries.constFind(other->rectId);
        return entry != m_entries.constEnd() && (entry->flags & SnapEdges);
    };
    QSharedPointer<ZCollisionPoint> candidate;
    for (int i = at - 1; i >= 0; --i) {
        if (qualifies(list.at(i))) {
            if (std::abs(edge->position - list.at(i)->position) < distance)
                candidate = list.at(i);
            break;
        }
    }
    if (!candidate) {
        for (int i = at + 1; i < list.size(); ++i) {
            if (qualifies(list.at(i))) {
                if (std::abs(edge->position - list.at(i)->position) < distance)
                    candidate = list.at(i);
                break;
            }
        }
    }
    if (!candidate)
        return false;
    const int relation = zrectcollisiondetector::relationOf(edge->kind, candidate->kind);
    if (!(mask & relation))
        return false;
    const CollisionEntry &other = m_entries[candidate->rectId];
    const double q = candidate->position;
    snap->relation = relation;
    snap->otherRectId = candidate->rectId;
    snap->targetEdge = zrectcollisiondetector::targetEdgeOf(candidate->kind);
    if (vertical) {
        const double t = std::min(own.edges[2]->position, other.edges[2]->position);
        const double b = std::max(own.edges[3]->position, other.edges[3]->position);
        snap->guide = PointRect{{{q, t}, {q, t}, {q, b}, {q, b}}};
    } else {
        const double l = std::min(own.edges[0]->position, other.edges[0]->position);
        const double r = std::max(own.edges[1]->position, other.edges[1]->position);
        snap->guide = PointRect{{{l, q}, {r, q}, {l, q}, {r, q}}};
    }
    return true;
}

QList<EdgeSnap> ZRectCollisionDetector::edgeSnaps(int id, int mask) const
{
    const int distance = snapDistance();
    const auto own = m_entries.constFind(id);
    if (own == m_entries.constEnd() || !(own->flags & SnapEdges))
        return {};
    QList<EdgeSnap> snaps;
    for (int i = 0; i < 4; ++i) {
        EdgeSnap snap;
        if (searchEdge(*own, own->edges[i], i < 2 ? m_vertical : m_horizontal, mask, distance, &snap))
            snaps.append(snap);
    }
    return snaps;
}
