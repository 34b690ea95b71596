#include "surfaces/effectpanels/zmaskrenderarea.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "surfaces/shell/widgets/zcursorclip.h"
#include "surfaces/shell/menus/zshortcutmanager.h"

namespace MaskEffectEditWidget_ {

namespace {
bool g_firstShowDone = false;
}

RenderArea::RenderArea(QWidget *parent) : QWidget(parent), m_clip(std::make_unique<ZCursorClip>())
{
    m_tile = QImage(32, 32, QImage::Format_ARGB32);
    m_tile.fill(Qt::white);
    {
        QPainter painter(&m_tile);
        painter.fillRect(0, 0, 16, 16, QColor(230, 230, 230));
        painter.fillRect(16, 16, 16, 16, QColor(230, 230, 230));
    }
    setFocusPolicy(Qt::ClickFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    if (ZShortCutHandler *handler = ZShortCutManager::instance()->createHandler(this))
        handler->registerShortCut(QStringLiteral("Delete"), QKeySequence(Qt::Key_Delete), [this] { removeCurrentPoint(); });
    updateRatios();
    layOutDefaultPolygon();
}

RenderArea::~RenderArea() = default;

void RenderArea::updateRatios()
{
    m_toReferenceX = width() > 0 ? float(m_reference.width()) / float(width()) : 1.0f;
    m_toReferenceY = height() > 0 ? float(m_reference.height()) / float(height()) : 1.0f;
}

QPointF RenderArea::toReference(const QPointF &p) const
{
    return QPointF(p.x() * m_toReferenceX, p.y() * m_toReferenceY);
}

QPointF RenderArea::toWidget(const QPointF &p) const
{
    return QPointF(p.x() / m_toReferenceX, p.y() / m_toReferenceY);
}

QVector<QPointF> RenderArea::referencePoints() const
{
    QVector<QPointF> out;
    for (const QPointF &p : m_points)
        out.append(toReference(p));
    return out;
}

void RenderArea::setReferencePoints(const QSize &size, const QVector<QPointF> &points)
{
    if (size.width() > 0 && size.height() > 0)
        m_reference = size;
    updateRatios();
    if (points.size() != m_pointCount) {
        m_pointCount = int(points.size());
        layOutDefaultPolygon();
    }
    m_points.clear();
    for (const QPointF &p : points)
        m_points.append(toWidget(p));
    update();
}

void RenderArea::layOutDefaultPolygon()
{
    m_points.clear();
    const int n = m_pointCount;
    const double cx = width() / 2;
    const double cy = height() / 2;
    const double r = std::max(width() / 2, height() / 2);
    for (int i = 0; i < n; ++i) {
        const double a = (-180.0 / n + i * 360.0 / n) * M_PI / 180.0;
        const double x = std::clamp(cx - r * std::sin(a), 6.0, std::max(6.0, double(width() - 6)));
        const double y = std::clamp(cy + r * std::cos(a), 6.0, std::max(6.0, double(height() - 6)));
        m_points.append(QPointF(x, y));
    }
}

void RenderArea::setPointAt(int index, const QPointF &widgetPoint)
{
    if (index < 0 || index >= m_points.size())
        return;
    m_points[index] = widgetPoint;
    update();
}

void RenderArea::removeCurrentPoint()
{
    if (m_current < 0 || m_current >= m_points.size() || m_points.size() < 4)
        return;
    m_points.remove(m_current);
    m_pointCount = int(m_points.size());
    // The last point gone, none is current (its index would overrun)
    if (m_current >= m_points.size())
        m_current = -1;
    update();
    emit pointRemoved();
}

void RenderArea::setPictureMode(bool on)
{
    m_pictureMode = on;
    update();
}

void RenderArea::setPicture(const QImage &picture)
{
    m_picture = picture;
    update();
}

void RenderArea::setFillRule(Qt::FillRule rule) { m_fillRule = rule; update(); }
void RenderArea::setFillColor(const QColor &color) { m_fillColor = color; update(); }
void RenderArea::setPenWidth(int width) { m_penWidth = width; update(); }
void RenderArea::setPenColor(const QColor &color) { m_penColor = color; update(); }
void RenderArea::setRotationAngle(int degrees) { m_angle = degrees; update(); }
void RenderArea::setReversed(bool reversed) { m_reversed = reversed; update(); }
void RenderArea::setPointNumber(int count) { m_pointCount = count; update(); }
void RenderArea::setBackgroundImage(const QPixmap &picture) { m_background = picture; update(); }

void RenderArea::mousePressEvent(QMouseEvent *event)
{
    if (m_pictureMode)
        return;
    m_current = -1;
    for (int i = 0; i < m_points.size(); ++i) {
        const QPointF d = m_points.at(i) - event->localPos();
        if (std::hypot(d.x(), d.y()) < m_handle / 2.0) {
            m_current = i;
            break;
        }
    }
    emit currentPointChanged(m_current);
    if (m_current >= 0) {
        const QRect area(mapToGlobal(QPoint(0, 0)), size() + QSize(2, 2));
        m_clip->clip(area);
        update();
    }
    m_pressAt = event->pos();
    m_dragging = false;
}

void RenderArea::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragging && (event->pos() - m_pressAt).manhattanLength() > 25)
        m_dragging = true;
    if (!m_dragging || m_current < 0 || m_pictureMode)
        return;
    m_points[m_current] = event->localPos();
    update();
    emit currentPointPosChanged(event->localPos());
}

void RenderArea::mouseReleaseEvent(QMouseEvent *)
{
    m_clip->release();
    if (!m_dragging)
        emit clicked();
}

void RenderArea::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF whole = rect();
    painter.setClipRect(whole);
    if (!m_background.isNull())
        painter.drawPixmap(whole, m_background, m_background.rect());
    else
        painter.fillRect(whole, QBrush(m_tile));
    if (m_pictureMode) {
        if (!m_picture.isNull())
            painter.drawImage(whole, m_picture);
        return;
    }
    QPainterPath polygon;
    polygon.addPolygon(QPolygonF(m_points));
    polygon.closeSubpath();
    polygon.setFillRule(m_fillRule);
    QPainterPath outside;
    outside.addRect(whole);
    painter.fillPath(m_reversed ? polygon : outside.subtracted(polygon), m_fillColor);
    for (int i = 0; i < m_points.size(); ++i) {
        painter.setPen(QColor(50, 100, 120, 200));
        painter.setBrush(i == m_current ? QColor(0, 255, 0) : QColor(200, 200, 210, 120));
        painter.drawEllipse(m_points.at(i), m_handle / 2.0, m_handle / 2.0);
    }
    QPen outline(QColor(0, 255, 0));
    outline.setCosmetic(true);
    outline.setCapStyle(Qt::SquareCap);
    outline.setJoinStyle(Qt::BevelJoin);
    painter.setPen(outline);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(polygon);
}

void RenderArea::resizeEvent(QResizeEvent *event)
{
    const QVector<QPointF> kept = referencePoints();
    QWidget::resizeEvent(event);
    updateRatios();
    m_points.clear();
    for (const QPointF &p : kept)
        m_points.append(toWidget(p));
    update();
}

void RenderArea::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!g_firstShowDone) {
        g_firstShowDone = true;
        layOutDefaultPolygon();
    }
}

} // namespace MaskEffectEditWidget_
