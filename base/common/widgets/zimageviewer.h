#pragma once

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QWidget>
#include <functional>

#include "base/core/zglobal.h"

// Shows one picture fitted into the widget; the wheel zooms around the pointer, a drag pans, and
// a navigator inset in the bottom-right corner shows and moves the visible part.
class ZV_EXPORT ZImageViewer : public QWidget
{
    Q_OBJECT

public:
    using ImageProvider = std::function<QImage()>;
    using RectPainter = std::function<void(QPainter *, QRect)>;

    explicit ZImageViewer(QWidget *parent = nullptr);

    void setImage(const QImage &image);
    void setImageProvider(ImageProvider provider);
    void setBackgroundPainter(RectPainter painter);
    void setUnderlayPainter(RectPainter painter);
    void setNavigatorVisible(bool visible);
    void fitToWidget();

    // The default background: the tiled transparency checker picture.
    static void paintCheckerBackground(QPainter *painter, QRect rect);

    QRect frame() const { return m_frame; }
    double zoomExponent() const { return m_zoomExponent; }
    QPoint centre() const { return m_centre; }
    bool isNavigatorVisible() const { return m_navigatorVisible; }
    QRect visibleWindow() const;
    QRect navigatorRect() const;
    QPoint mapToImage(const QPoint &widgetPoint) const;
    // Whether the navigator inset is drawn and takes presses now.
    bool isNavigatorShown() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void zoomAt(const QPoint &pos, int delta);
    void clampCentre();

    ImageProvider m_imageProvider;
    QPoint m_lastPos;
    quint8 m_dragMode = 0;
    RectPainter m_backgroundPainter;
    RectPainter m_underlayPainter;
    QRect m_frame;
    double m_zoomExponent = 0.0;
    QPoint m_centre;
    QColor m_navigatorColor{0, 0, 0, 128};
    int m_navigatorSize = 200;
    bool m_navigatorVisible = true;
};
