#include "surfaces/timeline/effects/zeffectline.h"

#include <QByteArray>
#include <QDataStream>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>
#include <QReadLocker>
#include <QWriteLocker>
#include <QtMath>
#include <algorithm>

#include "surfaces/timeline/effects/zbezieraxis.h"
#include "surfaces/timeline/effects/zeffectitem.h"
#include "surfaces/timeline/effects/ztimeline.h"

struct ZEffectLine::Axes
{
    BezierAxis time;
    BezierAxis value;
};

namespace {
double toDouble(const QVariant &value)
{
    if (value.type() == QVariant::Double)
        return value.toDouble();
    bool ok = false;
    const double d = value.toDouble(&ok);
    return ok ? d : 0.0;
}
} // namespace

ZEffectLine::ZEffectLine(ZEffectItem *item, int index, const _Attribute &attribute, double value)
    : m_item(item), m_index(index), m_attribute(attribute), m_displayMin(attribute.min), m_displayMax(attribute.max)
{
    m_points.emplace_back(-EndTime, value, this);
    m_points.emplace_back(EndTime, value, this);
    m_binder.pack().setName(QStringLiteral("effectLine"));
    m_binder.bindProperty(
        QStringLiteral("min"), [this] { return QVariant(m_displayMin); },
        [this](const QVariant &v) { m_displayMin = toDouble(v); });
    m_binder.bindProperty(
        QStringLiteral("max"), [this] { return QVariant(m_displayMax); },
        [this](const QVariant &v) { m_displayMax = toDouble(v); });
    m_binder.bindProperty(
        QStringLiteral("points"), [this] { return writePoints(); }, [this](const QVariant &v) { readPoints(v); });
    connect(this, &ZEffectLine::lineChanged, this, &ZEffectLine::updateDisplayRange);
}

void ZEffectLine::setPack(const ZDataPack &pack)
{
    if (pack.isValid())
        m_binder.attachPack(pack);
}

int ZEffectLine::itemStart() const
{
    return m_item ? m_item->timeRange().first : 0;
}

bool ZEffectLine::isEnd(Pos point) const
{
    return point == m_points.begin() || std::next(point) == m_points.end();
}

QPair<ZEffectLine::Pos, double> ZEffectLine::locate(int t)
{
    QReadLocker locker(&m_lock);
    return locateLocked(t);
}

QPair<ZEffectLine::Pos, double> ZEffectLine::locateLocked(int t)
{
    const int start = itemStart();
    double prev = -double(EndTime);
    for (Pos p = m_points.begin(); p != m_points.end(); ++p) {
        const int c = start + p->time;
        if (c >= t) {
            if (p == m_points.begin())
                return {m_points.end(), 0.0};
            const double span = c - prev;
            return {std::prev(p), span == 0 ? 0.0 : (t - prev) / span};
        }
        prev = c;
    }
    return {m_points.end(), 0.0};
}

ZEffectLine::Axes ZEffectLine::segmentAxes(Pos p)
{
    const Pos n = std::next(p);
    Axes axes;
    axes.time = {double(p->time), p->time + p->outHandle.x(), n->time + n->inHandle.x(), double(n->time)};
    axes.value = {p->value, p->value + p->outHandle.y(), n->value + n->inHandle.y(), n->value};
    return axes;
}

double ZEffectLine::segmentValue(Pos p, double x)
{
    const Pos n = std::next(p);
    if (n == m_points.end())
        return p->value;
    if (p->pointType == ZEffectPoint::PointLinear && n->pointType == ZEffectPoint::PointLinear)
        return (1 - x) * p->value + x * n->value;
    const Axes axes = segmentAxes(p);
    const double target = p->time + x * (n->time - p->time);
    return axes.value.valueAt(bezierParameterFor(axes.time, target));
}

double ZEffectLine::valueAt(double t)
{
    QReadLocker locker(&m_lock);
    const QPair<Pos, double> at = locateLocked(int(t));
    if (at.first == m_points.end())
        return 0;
    return segmentValue(at.first, at.second);
}

QString ZEffectLine::valueText(double t)
{
    return m_attribute.text(valueAt(t));
}

bool ZEffectLine::hasKeyFrames() const
{
    return m_points.size() > 2;
}

QPair<ZEffectLine::Pos, ZEffectLine::Pos> ZEffectLine::outerKeyFrames()
{
    if (m_points.size() < 2)
        return {m_points.end(), m_points.end()};
    return {std::next(m_points.begin()), std::prev(m_points.end(), 2)};
}

void ZEffectLine::updateHandles(Pos p)
{
    if (p == m_points.end() || p->pointType == ZEffectPoint::PointLinear || isEnd(p))
        return;
    const QPair<Pos, Pos> outer = outerKeyFrames();
    if (p == outer.first || p == outer.second)
        return;
    const Pos prev = std::prev(p);
    const Pos next = std::next(p);
    const QPointF a(prev->time, prev->value);
    const QPointF b(next->time, next->value);
    const QPointF here(p->time, p->value);
    const QPointF d = b - a;
    const QPointF h = d * 0.5;
    const double u = pointToLine(here, QLineF(a, b)).y();
    QPointF in = h * -u;
    in.setX(qMax(qMin(in.x(), 0.0), double(prev->time - p->time)));
    QPointF out = h * (1 - u);
    out.setX(qMin(double(next->time - p->time), qMax(out.x(), 0.0)));
    p->inHandle = in;
    p->outHandle = out;
}

void ZEffectLine::updateHandlesAround(Pos p)
{
    updateHandles(p);
    const QPair<Pos, Pos> outer = outerKeyFrames();
    if (p != outer.first && p != m_points.begin())
        updateHandles(std::prev(p));
    if (p != outer.second && std::next(p) != m_points.end())
        updateHandles(std::next(p));
}

void ZEffectLine::setTimeValue(Pos p, int time, double value)
{
    p->time = time;
    p->value = value;
    updateHandlesAround(p);
}

void ZEffectLine::setPointType(Pos p, int type)
{
    if (p->pointType == type)
        return;
    p->pointType = type;
    // A linear point, or one that gets none, keeps no stale handles
    p->inHandle = QPointF();
    p->outHandle = QPointF();
    updateHandles(p);
}

void ZEffectLine::updateAllHandles()
{
    const QPair<Pos, Pos> outer = outerKeyFrames();
    for (Pos p = m_points.begin(); p != m_points.end(); ++p) {
        if (p->pointType == ZEffectPoint::PointLinear || isEnd(p) || p == outer.first || p == outer.second) {
            p->inHandle = QPointF();
            p->outHandle = QPointF();
        }
        updateHandles(p);
    }
}

void ZEffectLine::setValueAt(double t, double value, bool keyed)
{
    if (m_points.size() < 2)
        return;
    if (!keyed) {
        m_points.front().value = value;
        m_points.back().value = value;
        emit lineChanged();
        return;
    }
    const double rel = t - itemStart();
    if (qAbs(valueAt(t) - value) <= 0.01)
        return;
    Pos nearest = m_points.begin();
    for (Pos p = std::next(m_points.begin()); p != m_points.end(); ++p) {
        if (qAbs(p->time - rel) < qAbs(nearest->time - rel))
            nearest = p;
        else
            break;
    }
    if (qAbs(nearest->time - rel) <= 100 && !isEnd(nearest)) {
        setTimeValue(nearest, int(rel), value);
    } else {
        Pos at;
        {
            QWriteLocker locker(&m_lock);
            Pos before = rel <= nearest->time ? nearest : std::next(nearest);
            if (before == m_points.begin())
                before = std::next(before);
            if (before == m_points.end())
                before = std::prev(m_points.end());
            at = m_points.insert(before, ZEffectPoint(int(rel), value, this));
        }
        updateHandlesAround(at);
    }
    emit lineChanged();
}

ZEffectLine::Pos ZEffectLine::insertPointAt(double t)
{
    const QPair<Pos, double> at = locate(int(t));
    if (at.first == m_points.end())
        return m_points.end();
    const double value = segmentValue(at.first, at.second);
    Pos inserted;
    {
        QWriteLocker locker(&m_lock);
        inserted = m_points.insert(std::next(at.first), ZEffectPoint(int(t - itemStart()), value, this));
    }
    updateHandlesAround(inserted);
    emit lineChanged();
    return inserted;
}

ZEffectLine::Pos ZEffectLine::insertPointOnSegment(Pos q, double s)
{
    if (q == m_points.end() || std::next(q) == m_points.end())
        return m_points.end();
    const Pos next = std::next(q);
    int time;
    double value;
    if (isEnd(q) || q->pointType != ZEffectPoint::PointSmooth) {
        time = int((1 - s) * q->time + s * next->time);
        value = segmentValue(q, s);
    } else {
        const Axes axes = segmentAxes(q);
        time = int(axes.time.valueAt(s));
        value = axes.value.valueAt(s);
    }
    Pos inserted;
    {
        QWriteLocker locker(&m_lock);
        inserted = m_points.insert(next, ZEffectPoint(time, value, this));
    }
    updateHandlesAround(inserted);
    emit lineChanged();
    return inserted;
}

void ZEffectLine::sortLocked()
{
    // Stable, keeping the end points at the ends
    m_points.sort([](const ZEffectPoint &a, const ZEffectPoint &b) { return a.time < b.time; });
    updateAllHandles();
}

void ZEffectLine::insertPoints(const QList<ZEffectPoint> &points)
{
    {
        QWriteLocker locker(&m_lock);
        const Pos last = m_points.empty() ? m_points.end() : std::prev(m_points.end());
        for (const ZEffectPoint &point : points) {
            ZEffectPoint copy = point;
            copy.line = this;
            const Pos at = m_points.insert(last, copy);
            m_selection.push_back(at);
        }
        sortLocked();
    }
    emit lineChanged();
}

void ZEffectLine::sortPoints()
{
    {
        QWriteLocker locker(&m_lock);
        sortLocked();
    }
    emit lineChanged();
}

void ZEffectLine::deleteSelected()
{
    {
        QWriteLocker locker(&m_lock);
        for (Pos p : m_selection) {
            if (!isEnd(p))
                m_points.erase(p);
        }
    }
    m_selection.clear();
    updateAllHandles();
    emit lineChanged();
}

void ZEffectLine::moveSelectionInTime(int dt)
{
    for (Pos p : m_selection)
        setTimeValue(p, p->time + dt, p->value);
    emit lineChanged();
}

void ZEffectLine::moveSelection(int dt, double dv)
{
    for (Pos p : m_selection)
        setTimeValue(p, p->time + dt, p->value + dv);
    emit lineChanged();
}

bool ZEffectLine::isSelected(Pos point) const
{
    return std::find(m_selection.begin(), m_selection.end(), point) != m_selection.end();
}

bool ZEffectLine::holds(Pos point)
{
    QReadLocker locker(&m_lock);
    for (Pos p = m_points.begin(); p != m_points.end(); ++p) {
        if (p == point)
            return true;
    }
    return false;
}

void ZEffectLine::select(Pos point)
{
    if (point != m_points.end() && !isEnd(point) && !isSelected(point))
        m_selection.push_back(point);
    emit lineChanged();
}

void ZEffectLine::clearSelection()
{
    m_selection.clear();
    emit lineChanged();
}

void ZEffectLine::setSelection(const std::vector<Pos> &selection)
{
    if (&selection != &m_selection) {
        m_selection.clear();
        for (Pos p : selection) {
            if (!isEnd(p))
                m_selection.push_back(p);
        }
    }
    emit lineChanged();
}

void ZEffectLine::selectWhere(const std::function<void(std::vector<Pos> &, Pos, int)> &predicate)
{
    m_selection.clear();
    {
        QReadLocker locker(&m_lock);
        const int start = itemStart();
        std::vector<Pos> taken;
        for (Pos p = m_points.begin(); p != m_points.end(); ++p)
            predicate(taken, p, start);
        for (Pos p : taken) {
            if (!isEnd(p) && !isSelected(p))
                m_selection.push_back(p);
        }
    }
    emit lineChanged();
}

QPair<int, int> ZEffectLine::selectionShiftRange()
{
    int lo = -EndTime;
    int hi = EndTime;
    for (Pos s : m_selection) {
        if (s != m_points.begin() && !isSelected(std::prev(s)))
            lo = qMax(lo, std::prev(s)->time - s->time);
        if (std::next(s) != m_points.end() && !isSelected(std::next(s)))
            hi = qMin(hi, std::next(s)->time - s->time);
    }
    return {lo, hi};
}

QPair<double, double> ZEffectLine::selectionValueRange()
{
    double lo = -999999999;
    double hi = 999999999;
    for (Pos s : m_selection) {
        if (m_attribute.bounds & 1)
            lo = qMax(lo, m_attribute.min - s->value);
        if (m_attribute.bounds & 2)
            hi = qMin(hi, m_attribute.max - s->value);
    }
    return {lo, hi};
}

void ZEffectLine::collectTimes(QList<int> &out, int offset)
{
    QReadLocker locker(&m_lock);
    if (m_points.empty())
        return;
    const Pos last = std::prev(m_points.end());
    for (Pos p = m_points.begin(); p != last; ++p) {
        if (!isSelected(p))
            out.append(offset + p->time);
    }
}

QPair<std::vector<ZEffectLine::Pos>, bool> ZEffectLine::pointsNear(const ZTimeLine *scale, int x)
{
    QPair<std::vector<Pos>, bool> found{{}, false};
    if (!scale)
        return found;
    QReadLocker locker(&m_lock);
    const int start = itemStart();
    for (Pos p = m_points.begin(); p != m_points.end(); ++p) {
        const double px = scale->timeToX(start + p->time);
        if (qAbs(x - px) <= 5) {
            found.first.push_back(p);
            if (!isSelected(p))
                found.second = true;
        } else if (px > x) {
            break;
        }
    }
    return found;
}

void ZEffectLine::writeSelected(QDataStream &stream, int &minTime)
{
    stream << qint32(m_item ? m_item->type() : -1) << qint32(m_index);
    QReadLocker locker(&m_lock);
    stream << qint32(m_selection.size());
    for (Pos p : m_selection) {
        minTime = qMin(minTime, p->time);
        stream << qint32(p->time) << p->value << qint32(p->pointType);
    }
}

QVariant ZEffectLine::writePoints()
{
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out.setByteOrder(QDataStream::BigEndian);
        out.setFloatingPointPrecision(QDataStream::DoublePrecision);
        QReadLocker locker(&m_lock);
        out << quint64(m_points.size());
        for (const ZEffectPoint &p : m_points)
            out << qint32(p.time) << p.value << qint32(p.pointType);
    }
    return QString::fromLatin1(bytes.toBase64());
}

void ZEffectLine::readPoints(const QVariant &text)
{
    const QByteArray bytes = QByteArray::fromBase64(text.toString().toLocal8Bit());
    QDataStream in(bytes);
    in.setByteOrder(QDataStream::BigEndian);
    in.setFloatingPointPrecision(QDataStream::DoublePrecision);
    quint64 count = 0;
    in >> count;
    Points read;
    while (quint64(read.size()) < count && !in.atEnd()) {
        qint32 time = 0;
        double value = 0;
        qint32 type = 0;
        in >> time >> value >> type;
        ZEffectPoint point(time, value, this);
        point.pointType = type;
        read.push_back(point);
    }
    // A line needs its two end points; a shorter list keeps the current one
    if (read.size() < 2)
        return;
    {
        QWriteLocker locker(&m_lock);
        m_selection.clear();
        m_points.swap(read);
        updateAllHandles();
    }
    emit lineChanged();
}

void ZEffectLine::updateDisplayRange()
{
    m_displayMin = m_attribute.min;
    m_displayMax = m_attribute.max;
    QReadLocker locker(&m_lock);
    for (const ZEffectPoint &p : m_points) {
        if (!(m_attribute.bounds & 1))
            m_displayMin = qMin(m_displayMin, p.value);
        if (!(m_attribute.bounds & 2))
            m_displayMax = qMax(m_displayMax, p.value);
    }
}

QPointF ZEffectPoint::panePosition(const ZTimeLine *scale, int itemStart, const QPair<double, double> &range) const
{
    return {double(scale->timeToX(itemStart + time)), line ? line->valueToY(value, range) : 0.0};
}

QPointF ZEffectPoint::outControl(const ZTimeLine *scale, int itemStart, const QPair<double, double> &range) const
{
    return {double(scale->timeToX(int(itemStart + time + outHandle.x()))),
            line ? line->valueToY(value + outHandle.y(), range) : 0.0};
}

QPointF ZEffectPoint::inControl(const ZTimeLine *scale, int itemStart, const QPair<double, double> &range) const
{
    return {double(scale->timeToX(int(itemStart + time + inHandle.x()))),
            line ? line->valueToY(value + inHandle.y(), range) : 0.0};
}

double ZEffectLine::valueToY(double value, const VRange &range) const
{
    const double h = range.second - range.first;
    const double span = m_displayMax - m_displayMin;
    if (span == 0)
        return range.second;
    return range.second - (value - m_displayMin) * h / span;
}

double ZEffectLine::yToValue(double y, const VRange &range) const
{
    const double h = range.second - range.first;
    if (h == 0)
        return m_displayMin;
    return (range.second - y) * (m_displayMax - m_displayMin) / h + m_displayMin;
}

QPair<ZEffectLine::Pos, ZEffectLine::Pos> ZEffectLine::visibleSpan(const ZTimeLine *scale)
{
    QReadLocker locker(&m_lock);
    const int start = itemStart();
    Pos a = m_points.begin();
    while (a != m_points.end() && start + a->time < scale->currentTime())
        ++a;
    Pos b = a;
    while (b != m_points.end() && start + b->time < scale->endTime())
        ++b;
    return {a == m_points.begin() ? a : std::prev(a), b};
}

namespace {
// Distance and parameter of a point to the segment between two placed key frames.
QPointF segmentDistance(const ZEffectPoint &from, const ZEffectPoint &to, bool straight, const ZTimeLine *scale,
                        int start, const QPair<double, double> &range, const QPoint &pos)
{
    if (straight)
        return pointToLine(QPointF(pos), QLineF(from.screenPos, to.screenPos));
    const QPointF c1 = from.outControl(scale, start, range);
    const QPointF c2 = to.inControl(scale, start, range);
    const BezierAxis x{from.screenPos.x(), c1.x(), c2.x(), to.screenPos.x()};
    const BezierAxis y{from.screenPos.y(), c1.y(), c2.y(), to.screenPos.y()};
    return bezierNearestPoint(x, y, pos);
}

bool linear(const ZEffectPoint &p)
{
    return p.pointType == ZEffectPoint::PointLinear;
}
} // namespace

ZEffectLine::Hit ZEffectLine::hitTest(const ZTimeLine *scale, int paneHeight, const QPoint &pos)
{
    Hit none;
    none.point = m_points.end();
    if (!scale)
        return none;
    const VRange range(5, paneHeight - 5);
    const int start = itemStart();
    std::vector<std::pair<double, Pos>> placed;
    {
        QReadLocker locker(&m_lock);
        placed.reserve(m_points.size());
        for (Pos p = m_points.begin(); p != m_points.end(); ++p) {
            p->screenPos = p->panePosition(scale, start, range);
            if (qAbs(p->screenPos.x() - pos.x()) + qAbs(p->screenPos.y() - pos.y()) <= 8)
                return {0, p, HitPoint};
            placed.emplace_back(vectorLength(p->screenPos - QPointF(pos)), p);
        }
    }
    if (placed.empty())
        return none;
    std::stable_sort(placed.begin(), placed.end(),
                     [](const std::pair<double, Pos> &a, const std::pair<double, Pos> &b) { return a.first < b.first; });
    const Pos q = placed.front().second;
    const auto onSegment = [](const QPointF &d) { return d.y() >= 0 && d.y() <= 1 && d.x() <= 5; };
    if (q != m_points.begin()) {
        const Pos p = std::prev(q);
        const bool straight = p == m_points.begin() || (linear(*p) && linear(*q));
        const QPointF d = segmentDistance(*p, *q, straight, scale, start, range, pos);
        if (onSegment(d))
            return {d.y(), p, HitLine};
    }
    const Pos n = std::next(q);
    if (n != m_points.end()) {
        const QPointF d = segmentDistance(*q, *n, linear(*q) && linear(*n), scale, start, range, pos);
        if (onSegment(d))
            return {d.y(), q, HitLine};
    }
    return none;
}

void ZEffectLine::forVisiblePoints(const ZTimeLine *scale, const std::function<void(Pos, int)> &visit)
{
    if (!scale)
        return;
    const QPair<Pos, Pos> span = visibleSpan(scale);
    QReadLocker locker(&m_lock);
    const int start = itemStart();
    for (Pos p = span.first; p != span.second && p != m_points.end(); ++p)
        visit(p, start);
}

void ZEffectLine::paintCurve(QPainter *painter, const ZTimeLine *scale, const VRange &range)
{
    const double width = painter->viewport().width();
    forVisiblePoints(scale, [&](Pos p, int start) {
        const Pos n = std::next(p);
        if (n == m_points.end())
            return;
        const QPointF pp = p->panePosition(scale, start, range);
        const QPointF np = n->panePosition(scale, start, range);
        if (p == m_points.begin()) {
            // Flat from the left edge to the first key frame (or across, without key frames)
            painter->drawLine(QPointF(0, np.y()), QPointF(qMin(np.x(), width), np.y()));
        } else if (std::next(n) == m_points.end()) {
            painter->drawLine(pp, QPointF(width, pp.y()));
        } else {
            QPainterPath path(pp);
            if (p->pointType == ZEffectPoint::PointSmooth || n->pointType == ZEffectPoint::PointSmooth)
                path.cubicTo(p->outControl(scale, start, range), n->inControl(scale, start, range), np);
            else
                path.lineTo(np);
            painter->drawPath(path);
        }
    });
}

namespace {
// The resource's picture, else a diamond of the key frame's colours.
QPixmap iconOrDiamond(const QString &resource, const QColor &edge, const QColor &fill)
{
    QPixmap pixmap(resource);
    if (!pixmap.isNull())
        return pixmap;
    pixmap = QPixmap(11, 11);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(edge);
    painter.setBrush(fill);
    painter.drawPolygon(QPolygonF({{5.5, 0.5}, {10.5, 5.5}, {5.5, 10.5}, {0.5, 5.5}}));
    return pixmap;
}
} // namespace

QPixmap ZEffectLine::keyFrameIcon(bool selected)
{
    static const QPixmap blue = iconOrDiamond(QStringLiteral(":/timeline/Resources/timeline/icon_bluezheng.png"),
                                              QColor(20, 40, 70), QColor(60, 150, 255));
    static const QPixmap yellow = iconOrDiamond(QStringLiteral(":/timeline/Resources/timeline/icon_yellowzheng.png"),
                                                QColor(90, 70, 0), QColor(255, 210, 40));
    return selected ? yellow : blue;
}

void ZEffectLine::drawIcon(QPainter *painter, const QPointF &at, bool selected) const
{
    const QPixmap icon = keyFrameIcon(selected);
    const double side = keyFrameIcon(false).width();
    painter->drawPixmap(QRectF(at.x() - side / 2, at.y() - side / 2, side, side), icon, QRectF(icon.rect()));
}

void ZEffectLine::paintPoints(QPainter *painter, const ZTimeLine *scale, const VRange &range)
{
    forVisiblePoints(scale, [&](Pos p, int start) {
        if (!isEnd(p))
            drawIcon(painter, p->panePosition(scale, start, range), isSelected(p));
    });
}

void ZEffectLine::paintRangeLabels(QPainter *painter, const ZTimeLine *scale)
{
    if (!scale)
        return;
    QFont font = painter->font();
    font.setPixelSize(10);
    painter->setFont(font);
    painter->setPen(QColor(QStringLiteral("#bbbbbb")));
    const int h = painter->viewport().height();
    const QPair<int, int> span = m_item ? m_item->timeRange() : qMakePair(0, 0);
    const int a = scale->timeToX(span.first);
    const int b = scale->timeToX(span.second);
    const QString maxText = m_attribute.text(m_displayMax);
    const QString minText = m_attribute.text(m_displayMin);
    painter->drawText(QRect(QPoint(a - 1000, -2), QPoint(a - 5, 1000)), Qt::AlignRight | Qt::AlignTop, maxText);
    painter->drawText(QRect(QPoint(a - 1000, h - 1000), QPoint(a - 5, h + 2)), Qt::AlignRight | Qt::AlignBottom,
                      minText);
    painter->drawText(QRect(QPoint(b + 5, -2), QPoint(b + 1000, 1000)), Qt::AlignLeft | Qt::AlignTop, maxText);
    painter->drawText(QRect(QPoint(b + 5, h - 1000), QPoint(b + 1000, h + 2)), Qt::AlignLeft | Qt::AlignBottom,
                      minText);
}

void ZEffectLine::paintInGroupRow(QPainter *painter, const ZTimeLine *scale, int rowHeight)
{
    forVisiblePoints(scale, [&](Pos p, int start) {
        if (!isEnd(p))
            drawIcon(painter, QPointF(scale->timeToX(start + p->time), rowHeight * 0.5), isSelected(p));
    });
}
