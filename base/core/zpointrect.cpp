#include "base/core/zpointrect.h"

#include <QPainterPath>
#include <QPolygonF>
#include <QStringList>
#include <QtMath>
#include <algorithm>
#include <cmath>

#include "base/core/zutility.h"

namespace zpointrect {

constexpr double Pi = 3.141592653589;
constexpr double TwoPi = 6.283185307178;

float radians(float degrees)
{
    return float(double(degrees) * Pi / 180.0);
}

PointD cornerPlus(const PointD &p, float s, float ux, float uy)
{
    return PointD{p.x + double(s * ux), p.y + double(s * uy)};
}

// The two corners of an edge moved by the same vector so that the edge passes through the point.
void dragEdge(PointD &start, PointD &end, const QPointF &point)
{
    const double ex = end.x - start.x;
    const double ey = end.y - start.y;
    const long rx = std::lround(ex);
    const long ry = std::lround(ey);
    const double midX = (start.x + end.x) * 0.5;
    const double midY = (start.y + end.y) * 0.5;
    double mx = 0;
    double my = 0;
    if (rx != 0 && ry == 0) {
        my = point.y() - midY;
    } else if (rx == 0 && ry != 0) {
        mx = point.x() - midX;
    } else if (rx == 0 && ry == 0) {
        // A degenerate edge has no direction to keep
        return;
    } else {
        const float k = float(ey / ex);
        const double c = point.y() - k * point.x();
        const double x = ((midY + midX / k) - c) / (k + 1.0 / k);
        const double y = k * x + c;
        mx = x - midX;
        my = y - midY;
    }
    start.x += mx;
    start.y += my;
    end.x += mx;
    end.y += my;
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
    // Nearest integer, halves to even (the stored form of every layout file).
    const auto r = [](double v) { return qint64(std::nearbyint(v)); };
    return QStringLiteral("%1,%2,%3,%4,%5,%6,%7,%8")
        .arg(r(rect.pt[0].x))
        .arg(r(rect.pt[0].y))
        .arg(r(rect.pt[1].x))
        .arg(r(rect.pt[1].y))
        .arg(r(rect.pt[2].x))
        .arg(r(rect.pt[2].y))
        .arg(r(rect.pt[3].x))
        .arg(r(rect.pt[3].y));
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

float pointRectDirectionAngle(float dx, float dy)
{
    if (dx > 0 && dy == 0)
        return 0.0f;
    if (dx == 0 && dy > 0)
        return 1.5707964f;
    if (dx < 0 && dy == 0)
        return 3.1415927f;
    if (dx == 0 && dy < 0)
        return 4.712389f;
    if (dx > 0 && dy > 0)
        return std::atan(dy / dx);
    if (dx < 0 && dy != 0)
        return float(double(std::atan(dy / dx)) + zpointrect::Pi);
    if (dx > 0 && dy < 0)
        return float(double(std::atan(dy / dx)) + zpointrect::TwoPi);
    return 0.0f;
}

float pointRectAngle(const PointRect &rect)
{
    const float dx = float(rect.pt[1].x - rect.pt[0].x);
    const float dy = float(rect.pt[1].y - rect.pt[0].y);
    float angle = pointRectDirectionAngle(dx, dy);
    const float d3 = float(rect.pt[2].y - rect.pt[0].y);
    if ((dx < 0 && d3 > 0) || (dx > 0 && d3 < 0)) {
        angle = float(double(angle) + zpointrect::Pi);
        if (double(angle) >= zpointrect::TwoPi)
            angle = float(double(angle) - zpointrect::TwoPi);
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

PointRect pointRectMakeRotated(const PointD &origin, float angle, float width, float height)
{
    const float theta = zpointrect::radians(angle);
    const float ux = std::cos(theta);
    const float uy = std::sin(theta);
    PointRect rect{};
    rect.pt[0] = origin;
    rect.pt[1] = zpointrect::cornerPlus(origin, width, ux, uy);
    rect.pt[2] = zpointrect::cornerPlus(origin, height, -uy, ux);
    rect.pt[3] = zpointrect::cornerPlus(rect.pt[1], height, -uy, ux);
    return rect;
}

QRectF pointRectToRectF(const PointRect &rect)
{
    QRectF result;
    result.setTopLeft(QPointF(rect.pt[0].x, rect.pt[0].y));
    result.setTopRight(QPointF(rect.pt[1].x, rect.pt[1].y));
    result.setBottomLeft(QPointF(rect.pt[2].x, rect.pt[2].y));
    result.setBottomRight(QPointF(rect.pt[3].x, rect.pt[3].y));
    return result;
}

void pointRectSize(const PointRect &rect, float *width, float *height)
{
    const float wx = float(std::fabs(rect.pt[1].x - rect.pt[0].x));
    const float wy = float(std::fabs(rect.pt[1].y - rect.pt[0].y));
    const float hx = float(std::fabs(rect.pt[2].x - rect.pt[0].x));
    const float hy = float(std::fabs(rect.pt[2].y - rect.pt[0].y));
    if (width)
        *width = std::sqrt(wx * wx + wy * wy);
    if (height)
        *height = std::sqrt(hx * hx + hy * hy);
}

PointD pointRectCenter(const PointRect &rect)
{
    return PointD{(rect.pt[0].x + rect.pt[3].x) * 0.5, (rect.pt[0].y + rect.pt[3].y) * 0.5};
}

PointRect pointRectBoundingRect(const QList<PointRect> &rects)
{
    if (rects.isEmpty())
        return pointRectFromRect(QRectF(0, 0, 100, 100));
    double minX = rects.first().pt[0].x;
    double minY = rects.first().pt[0].y;
    double maxX = rects.first().pt[3].x;
    double maxY = rects.first().pt[3].y;
    for (const PointRect &rect : rects) {
        for (const PointD &corner : rect.pt) {
            minX = std::min(minX, corner.x);
            minY = std::min(minY, corner.y);
            maxX = std::max(maxX, corner.x);
            maxY = std::max(maxY, corner.y);
        }
    }
    PointRect result{};
    result.pt[0] = {minX, minY};
    result.pt[1] = {maxX, minY};
    result.pt[2] = {minX, maxY};
    result.pt[3] = {maxX, maxY};
    return result;
}

bool pointRectOffsetIntoBounds(const PointRect &rect, int width, int height, double *dx, double *dy)
{
    // Corner order of the tests: first, third, second, fourth below 0; second, fourth, first,
    // third beyond the size
    static const int low[4] = {0, 2, 1, 3};
    static const int high[4] = {1, 3, 0, 2};
    double x = 0;
    double y = 0;
    bool found = false;
    for (int i : low) {
        if (!found && rect.pt[i].x < 0) {
            x = std::fabs(rect.pt[i].x);
            found = true;
        }
    }
    for (int i : high) {
        if (!found && rect.pt[i].x > width) {
            x = width - rect.pt[i].x;
            found = true;
        }
    }
    found = false;
    for (int i : low) {
        if (!found && rect.pt[i].y < 0) {
            y = std::fabs(rect.pt[i].y);
            found = true;
        }
    }
    for (int i : high) {
        if (!found && rect.pt[i].y > height) {
            y = height - rect.pt[i].y;
            found = true;
        }
    }
    if (dx)
        *dx = x;
    if (dy)
        *dy = y;
    return x == 0 && y == 0;
}

void pointRectTranslate(PointRect &rect, float dx, float dy)
{
    for (PointD &corner : rect.pt) {
        corner.x += double(dx);
        corner.y += double(dy);
    }
}

void pointRectMoveTo(PointRect &rect, double x, double y)
{
    pointRectTranslate(rect, float(x - rect.pt[0].x), float(y - rect.pt[0].y));
}

void pointRectScale(PointRect &rect, float sx, float sy)
{
    for (PointD &corner : rect.pt) {
        corner.x *= double(sx);
        corner.y *= double(sy);
    }
}

void pointRectAdjust(PointRect &rect, float dx1, float dy1, float dx2, float dy2)
{
    rect.pt[0].x += double(dx1);
    rect.pt[2].x += double(dx1);
    rect.pt[0].y += double(dy1);
    rect.pt[1].y += double(dy1);
    rect.pt[1].x += double(dx2);
    rect.pt[3].x += double(dx2);
    rect.pt[2].y += double(dy2);
    rect.pt[3].y += double(dy2);
}

void pointRectRotateAroundCenter(PointRect &rect, float oldAngle, float newAngle)
{
    const PointD c = pointRectCenter(rect);
    const QPointF centre(c.x, c.y);
    for (PointD &corner : rect.pt) {
        const QPointF turned = rotatePoint(QPointF(corner.x, corner.y), centre, newAngle - oldAngle);
        corner = PointD{turned.x(), turned.y()};
    }
}

namespace zpointrect {

// Second and third corners of a rectangle of angle theta whose first and fourth corners are set.
void keepShapeFromDiagonal(PointRect &rect, float angle)
{
    const float theta = radians(angle);
    const float vx = float(rect.pt[3].x - rect.pt[0].x);
    const float vy = float(rect.pt[3].y - rect.pt[0].y);
    const float d = std::sqrt(vx * vx + vy * vy);
    const float a = pointRectDirectionAngle(vx, vy);
    const float w = d * std::cos(a - theta);
    const float h = d * std::sin(a - theta);
    const float ux = std::cos(theta);
    const float uy = std::sin(theta);
    rect.pt[1] = cornerPlus(rect.pt[0], w, ux, uy);
    rect.pt[2] = cornerPlus(rect.pt[0], h, -uy, ux);
}

// First and fourth corners from the second and third at the angle.
void keepShapeFromAntiDiagonal(PointRect &rect, float angle)
{
    const float theta = radians(angle);
    const float vx = float(rect.pt[1].x - rect.pt[2].x);
    const float vy = float(rect.pt[1].y - rect.pt[2].y);
    const float d = std::sqrt(vx * vx + vy * vy);
    const float a = pointRectDirectionAngle(vx, vy);
    const float h = -d * std::sin(a - theta);
    const float s = std::sin(theta);
    const float c = std::cos(theta);
    rect.pt[0] = PointD{rect.pt[2].x + double(h * s), rect.pt[2].y - double(h * c)};
    rect.pt[3] = PointD{rect.pt[1].x - double(h * s), rect.pt[1].y + double(h * c)};
}

bool level(float angle)
{
    return angle == 0.0f || angle == 180.0f;
}

bool upright(float angle)
{
    return angle == 90.0f || angle == 270.0f;
}

} // namespace zpointrect

void pointRectDragTopLeft(PointRect &rect, float angle, const QPointF &point, bool keepShape)
{
    const PointD p{point.x(), point.y()};
    rect.pt[0] = p;
    if (!keepShape)
        return;
    if (zpointrect::level(angle)) {
        rect.pt[1] = {rect.pt[3].x, p.y};
        rect.pt[2] = {p.x, rect.pt[3].y};
    } else if (zpointrect::upright(angle)) {
        rect.pt[1] = {p.x, rect.pt[3].y};
        rect.pt[2] = {rect.pt[3].x, p.y};
    } else {
        zpointrect::keepShapeFromDiagonal(rect, angle);
    }
}

void pointRectDragBottomRight(PointRect &rect, float angle, const QPointF &point, bool keepShape)
{
    const PointD p{point.x(), point.y()};
    rect.pt[3] = p;
    if (!keepShape)
        return;
    if (zpointrect::level(angle)) {
        rect.pt[1] = {p.x, rect.pt[0].y};
        rect.pt[2] = {rect.pt[0].x, p.y};
    } else if (zpointrect::upright(angle)) {
        rect.pt[1] = {rect.pt[0].x, p.y};
        rect.pt[2] = {p.x, rect.pt[0].y};
    } else {
        zpointrect::keepShapeFromDiagonal(rect, angle);
    }
}

void pointRectDragTopRight(PointRect &rect, float angle, const QPointF &point, bool keepShape)
{
    rect.pt[1] = PointD{point.x(), point.y()};
    if (keepShape)
        zpointrect::keepShapeFromAntiDiagonal(rect, angle);
}

void pointRectDragBottomLeft(PointRect &rect, float angle, const QPointF &point, bool keepShape)
{
    rect.pt[2] = PointD{point.x(), point.y()};
    if (keepShape)
        zpointrect::keepShapeFromAntiDiagonal(rect, angle);
}

void pointRectDragTopEdge(PointRect &rect, float, const QPointF &point)
{
    zpointrect::dragEdge(rect.pt[0], rect.pt[1], point);
}

void pointRectDragBottomEdge(PointRect &rect, float, const QPointF &point)
{
    zpointrect::dragEdge(rect.pt[2], rect.pt[3], point);
}

void pointRectDragLeftEdge(PointRect &rect, float, const QPointF &point)
{
    zpointrect::dragEdge(rect.pt[0], rect.pt[2], point);
}

void pointRectDragRightEdge(PointRect &rect, float, const QPointF &point)
{
    zpointrect::dragEdge(rect.pt[1], rect.pt[3], point);
}
