#pragma once

#include <QObject>
#include <QPair>
#include <QReadWriteLock>
#include <QVariant>
#include <functional>
#include <list>
#include <vector>

#include "base/core/zbinder.h"
#include "surfaces/timeline/effects/zeffectattribute.h"
#include "surfaces/timeline/effects/zeffectpoint.h"
#include "base/core/zglobal.h"

class QDataStream;
class QPainter;
class QPixmap;
class ZEffectItem;
class ZTimeLine;

// The key-frame curve of one attribute of an effect item: points ascending by time between two
// end points at -24 h and +24 h (relative to the item's start), joined by straight or Bezier
// segments. Public times are absolute program times unless named relative. Its "effectLine" pack
// binds "min", "max" and "points". Main thread; the lock guards the point list.
class ZV_EXPORT ZEffectLine : public QObject
{
    Q_OBJECT

public:
    using Points = std::list<ZEffectPoint>;
    using Pos = Points::iterator;
    static constexpr int EndTime = 86400000;

    // A line of the item's attribute at the index, flat at the value.
    ZEffectLine(ZEffectItem *item, int index, const _Attribute &attribute, double value);

    _Attribute attribute() const { return m_attribute; }
    int index() const { return m_index; }
    ZEffectItem *item() const { return m_item; }
    ZDataPack pack() const { return m_binder.pack(); }
    // Adopts a stored "effectLine" pack; "max", "min", then "points" reach their setters.
    void setPack(const ZDataPack &pack);

    // The segment holding the absolute time and the fraction within it; (end, 0) past every point.
    QPair<Pos, double> locate(int t);
    // The curve's value at the absolute time (0 outside the end points).
    double valueAt(double t);
    // The value at t in the attribute's format.
    QString valueText(double t);
    // More than the two end points.
    bool hasKeyFrames() const;
    // The second and the second-to-last point.
    QPair<Pos, Pos> outerKeyFrames();
    // The value of the segment starting at the point at the fraction.
    double segmentValue(Pos point, double fraction);

    // Writes a value at the absolute time: keyed moves the key frame within 100 ms or inserts
    // one (nothing when within 0.01 already); not keyed sets both end points.
    void setValueAt(double t, double value, bool keyed);
    // A linear key frame at the absolute time with the curve's value there.
    Pos insertPointAt(double t);
    // A linear key frame on the segment starting at the point, at the curve parameter.
    Pos insertPointOnSegment(Pos segment, double parameter);
    // Appends copies (selected too) and sorts stably.
    void insertPoints(const QList<ZEffectPoint> &points);
    // Restores the time order (stable) and the handles.
    void sortPoints();
    // Removes the selected points (end points never).
    void deleteSelected();
    void moveSelectionInTime(int dt);
    void moveSelection(int dt, double dv);
    // Point edits without signal: set time and value, then the handles around it.
    void setTimeValue(Pos point, int time, double value);
    // A linear or outer point loses its handles.
    void setPointType(Pos point, int type);
    void updateHandles(Pos point);
    void updateHandlesAround(Pos point);

    // Selection (end points are never taken).
    void select(Pos point);
    void clearSelection();
    void setSelection(const std::vector<Pos> &selection);
    const std::vector<Pos> &selection() const { return m_selection; }
    bool isSelected(Pos point) const;
    // Whether the position is still one of the line's points (a reload replaces them all).
    bool holds(Pos point);
    // Offers every point to the predicate (selection, point, item start), which may append it.
    void selectWhere(const std::function<void(std::vector<Pos> &, Pos, int)> &predicate);
    // Time shifts that keep the selection between its unselected neighbours.
    QPair<int, int> selectionShiftRange();
    // Value shifts the hard limits allow.
    QPair<double, double> selectionValueRange();
    // Absolute times of the unselected points but the last, for snapping.
    void collectTimes(QList<int> &out, int offset);
    // Points within 5 px of x on the scale; the flag tells whether one is unselected.
    QPair<std::vector<Pos>, bool> pointsNear(const ZTimeLine *scale, int x);
    // Clipboard record of the selection; lowers minTime to the earliest selected time.
    void writeSelected(QDataStream &stream, int &minTime);

    // The points, for drawing and tests; lock() guards them.
    Points &points() { return m_points; }
    QReadWriteLock &lock() { return m_lock; }
    Pos endPos() { return m_points.end(); }
    double displayMin() const { return m_displayMin; }
    double displayMax() const { return m_displayMax; }

    // Drawing and hit tests in a pane. The vertical range is the (top, bottom) pixel rows values
    // span; a pane passes (5, height - 5).
    using VRange = QPair<double, double>;
    enum HitKind { HitLine = 0, HitPoint = 1, HitNone = 2 };
    struct Hit
    {
        double parameter = 0; // on the segment, 0 to 1 (HitLine only)
        Pos point;            // the key frame hit, the segment's start, or end()
        HitKind kind = HitNone;
    };
    double valueToY(double value, const VRange &range) const;
    double yToValue(double y, const VRange &range) const;
    // (the point before the first one at or after the visible start, the first one at or after
    // the visible end or end()).
    QPair<Pos, Pos> visibleSpan(const ZTimeLine *scale);
    // A key frame within Manhattan 8 px (the earliest one), else a segment within 5 px of the
    // nearest key frame, else nothing. Writes every point's screenPos.
    Hit hitTest(const ZTimeLine *scale, int paneHeight, const QPoint &pos);
    // The curve with the painter's pen: flat left of the first and right of the last key frame.
    void paintCurve(QPainter *painter, const ZTimeLine *scale, const VRange &range);
    // The visible key frames' icons: yellow selected, blue the others.
    void paintPoints(QPainter *painter, const ZTimeLine *scale, const VRange &range);
    // The display range's texts beside the item's start and end, maximum top, minimum bottom.
    void paintRangeLabels(QPainter *painter, const ZTimeLine *scale);
    // The visible key frames' icons on the middle of a row of the given height.
    void paintInGroupRow(QPainter *painter, const ZTimeLine *scale, int rowHeight);
    // The key-frame icon; drawn as a diamond where the resource lacks it.
    static QPixmap keyFrameIcon(bool selected);

    // "points": Base64 of a big-endian count and (time, value, type) records.
    QVariant writePoints();
    // Replaces every point with the stored ones (under two points: ignored); empties the selection.
    void readPoints(const QVariant &text);

signals:
    void lineChanged();

private slots:
    void updateDisplayRange();

private:
    int itemStart() const;
    // locate() under a lock the caller holds.
    QPair<Pos, double> locateLocked(int t);
    void drawIcon(QPainter *painter, const QPointF &at, bool selected) const;
    // Visits the points from the one before the visible start up to the first past the visible
    // end, under the read lock, with the item's start.
    void forVisiblePoints(const ZTimeLine *scale, const std::function<void(Pos, int)> &visit);
    bool isEnd(Pos point) const;
    void sortLocked();
    void updateAllHandles();
    struct Axes;
    Axes segmentAxes(Pos point);

    QReadWriteLock m_lock{QReadWriteLock::Recursive};
    ZEffectItem *m_item = nullptr;
    int m_index = 0;
    Points m_points;
    _Attribute m_attribute;
    std::vector<Pos> m_selection;
    double m_displayMin = 0;
    double m_displayMax = 0;
    ZBinder m_binder;
};
