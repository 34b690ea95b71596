#include "zpointrect.h"

#include <QPainterPath>
#include <QPolygonF>
#include <QStringList>
#include <QtMath>

namespace zpointrect {

float directionAngle(float dx, float dy)
{
    if (dx > 0 && dy == 0)
        return 0.0f;
    if (dx == 0 && dy > 0)
        return float(M_PI / 2);
    if (dx < 0 && dy == 0)
        return float(M_PI);
    if (dx == 0 && dy < 0)
        return float(3 * M_PI / 2);
    if (dx > 0 && dy > 0)
        return std::atan(dy / dx);
    if (dx < 0 && dy != 0)
        return std::atan(dy / dx) + float(M_PI);
    if (dx > 0 && dy < 0)
        return std::atan(dy / dx) + float(2 * M_PI);
    return 0.0f;
}

QPainterPath outline(const PointRect &rect, bool inset)
{
    const double d = inset ? 1.0 : 0.0;
    QPolygonF polygon;
    polygon << QPointF(rect.pt[0].x + d, rect.pt[0].y + d) << QPointF(rect.pt[1].x - d, rect.pt[1].y + d)
            << QPointF(rect.pt[3].x - d, rect.pt[3].y - d) << QPointF(rect.pt[2].x + d, rect.pt[2].y - d);
    QPainterPath path;
    path.addPolygon(polygon);
    path.closeSubpath();
    return path;
}

} // namespace zpointrect

QString pointRectToString(const PointRect &rect)
{
    return QStringLiteral("%1,%2,%3,%4,%5,%6,%7,%8")
        .arg(qRound(rect.pt[0].x))
        .arg(qRound(rect.pt[0].y))
        .arg(qRound(rect.pt[1].x))
        .arg(qRound(rect.pt[1].y))
        .arg(qRound(rect.pt[2].x))
        .arg(qRound(rect.pt[2].y))
        .arg(qRound(rect.pt[3].x))
        .arg(qRound(rect.pt[3].y));
}

PointRect pointRectFromString(const QString &text)
{
    PointRect rect{};
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() < 8)
        return rect;
    for (int i = 0; i < 4; ++i) {
        rect.pt[i].x = parts.at(2 * i).trimmed().toFloat();
        rect.pt[i].y = parts.at(2 * i + 1).trimmed().toFloat();
    }
    return rect;
}

QString pointRectToText(const PointRect &rect)
{
    QStringList parts;
    for (const PointD &corner : rect.pt)
        parts << QString::number(corner.x, 'g', 6) << QString::number(corner.y, 'g', 6);
    return parts.join(QLatin1Char(','));
}

PointRect pointRectFromRect(const QRectF &rect)
{
    PointRect result{};
    result.pt[0] = {rect.left(), rect.top()};
    result.pt[1] = {rect.right(), rect.top()};
    result.pt[2] = {rect.left(), rect.bottom()};
    result.pt[3] = {rect.right(), rect.bottom()};
    return result;
}

QRect pointRectToRect(const PointRect &rect)
{
    return QRect(QPoint(int(rect.pt[0].x), int(rect.pt[0].y)), QPoint(int(rect.pt[1].x), int(rect.pt[2].y)));
}

float pointRectAngle(const PointRect &rect)
{
    const float dx = float(rect.pt[1].x - rect.pt[0].x);
    const float dy = float(rect.pt[1].y - rect.pt[0].y);
    float angle = zpointrect::directionAngle(dx, dy);
    const float d3 = float(rect.pt[2].y - rect.pt[0].y);
    if ((dx < 0 && d3 > 0) || (dx > 0 && d3 < 0)) {
        angle += float(M_PI);
        if (angle >= float(2 * M_PI))
            angle -= float(2 * M_PI);
    }
    return angle;
}

bool pointRectContains(const PointRect &rect, const QPointF &point)
{
    return zpointrect::outline(rect, false).contains(point);
}

bool pointRectIntersects(const PointRect &rect, const PointRect &other, bool inset)
{
    return zpointrect::outline(rect, inset).intersects(zpointrect::outline(other, false));
}

bool pointRectEquals(const PointRect &a, const PointRect &b)
{
    for (int i = 0; i < 4; ++i) {
        if (a.pt[i].x != b.pt[i].x || a.pt[i].y != b.pt[i].y)
            return false;
    }
    return true;
}
