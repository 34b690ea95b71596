#include "zeffectline.h"

#include <QByteArray>
#include <QDataStream>
#include <QReadLocker>
#include <QWriteLocker>
#include <QtMath>
#include <algorithm>

#include "zbezieraxis.h"
#include "zeffectitem.h"
#include "ztimeline.h"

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
    const QPair<Pos, double> at = locate(int(t));
    if (at.first == m_points.end())
        return 0;
    QReadLocker locker(&m_lock);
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
