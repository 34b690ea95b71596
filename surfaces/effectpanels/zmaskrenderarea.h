#pragma once

#include <QImage>
#include <QPixmap>
#include <QPointF>
#include <QVector>
#include <QWidget>
#include <memory>

#include "base/core/zglobal.h"

class ZCursorClip;

namespace MaskEffectEditWidget_ {

// The mask editor's drawing area: a polygon whose points are dragged with the mouse (in polygon
// mode), or the chosen mask picture (in picture mode). Points are kept in widget coordinates and
// handed out in the reference frame (1920 x 1080 unless set). Main thread.
class ZV_EXPORT RenderArea : public QWidget
{
    Q_OBJECT

public:
    explicit RenderArea(QWidget *parent = nullptr);
    ~RenderArea() override;

    QVector<QPointF> referencePoints() const;
    // Takes the size, the point count of the points (laying out the default polygon first when it
    // differs) and the points, given in reference coordinates.
    void setReferencePoints(const QSize &size, const QVector<QPointF> &points);
    QVector<QPointF> points() const { return m_points; }
    int pointNumber() const { return m_pointCount; }
    int currentPoint() const { return m_current; }
    void setCurrentPoint(int index) { m_current = index; }
    void setPictureMode(bool on);
    void setPicture(const QImage &picture);
    QPointF toReference(const QPointF &widgetPoint) const;
    QPointF toWidget(const QPointF &referencePoint) const;
    void setPointAt(int index, const QPointF &widgetPoint);
    // Removes the current point when the polygon keeps at least three.
    void removeCurrentPoint();
    // The points of a regular polygon of the count round the middle.
    void layOutDefaultPolygon();

public slots:
    void setFillRule(Qt::FillRule rule);
    void setFillColor(const QColor &color);
    void setPenWidth(int width);
    void setPenColor(const QColor &color);
    void setRotationAngle(int degrees);
    void setReversed(bool reversed);
    void setPointNumber(int count);
    void setBackgroundImage(const QPixmap &picture);

signals:
    void clicked();
    void currentPointChanged(int index);
    void currentPointPosChanged(const QPointF &position);
    void pointRemoved();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void updateRatios();

    QVector<QPointF> m_points;
    int m_pointCount = 6;
    int m_handle = 10;
    int m_current = -1;
    QSize m_reference = QSize(1920, 1080);
    bool m_reversed = false;
    bool m_pictureMode = false;
    Qt::FillRule m_fillRule = Qt::OddEvenFill;
    QColor m_fillColor = Qt::black;
    QColor m_penColor = Qt::red;
    int m_penWidth = 1;
    int m_angle = 0;
    QPixmap m_background;
    QImage m_tile;
    QImage m_picture;
    float m_toReferenceX = 1.0f;
    float m_toReferenceY = 1.0f;
    QPoint m_pressAt;
    bool m_dragging = false;
    std::unique_ptr<ZCursorClip> m_clip;
};

} // namespace MaskEffectEditWidget_
