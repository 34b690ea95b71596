#include "base/common/widgets/zimageviewer.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QWheelEvent>
#include <cmath>

namespace {
constexpr double imageViewerMinExponent = -4.0;
constexpr double imageViewerMaxExponent = 4.0;

// Rounded a * b / c, with c > 0.
int imageViewerScaled(int a, int b, int c)
{
    return int(std::lround(double(a) * double(b) / double(c)));
}
} // namespace

ZImageViewer::ZImageViewer(QWidget *parent)
    : QWidget(parent)
    , m_backgroundPainter(&ZImageViewer::paintCheckerBackground)
{
}

void ZImageViewer::setImage(const QImage &image)
{
    const QImage copy = image.copy();
    m_imageProvider = [copy]() { return copy; };
    fitToWidget();
}

void ZImageViewer::setImageProvider(ImageProvider provider)
{
    m_imageProvider = std::move(provider);
    fitToWidget();
}

void ZImageViewer::setBackgroundPainter(RectPainter painter)
{
    m_backgroundPainter = std::move(painter);
}

void ZImageViewer::setUnderlayPainter(RectPainter painter)
{
    m_underlayPainter = std::move(painter);
}

void ZImageViewer::setNavigatorVisible(bool visible)
{
    m_navigatorVisible = visible;
    update();
}

void ZImageViewer::fitToWidget()
{
    const QImage image = m_imageProvider ? m_imageProvider() : QImage();
    const int W = width();
    const int H = height();
    // A widget without area has no proportions to fit to: keep the frame.
    if (image.isNull() || W <= 0 || H <= 0) {
        update();
        return;
    }
    const int w = image.width();
    const int h = image.height();
    if (W >= w && H >= h) {
        m_frame = QRect(-(W / 2), -(H / 2), W, H);
    } else if (qint64(H) * w < qint64(h) * W) {
        const int a = int(qint64(h) * W / H);
        m_frame = QRect(a / -2, h / -2, a, h);
    } else {
        const int b = int(qint64(H) * w / W);
        m_frame = QRect(w / -2, b / -2, w, b);
    }
    m_centre = QPoint(0, 0);
    m_zoomExponent = 0.0;
    update();
}

QRect ZImageViewer::visibleWindow() const
{
    const double s = std::pow(2.0, m_zoomExponent);
    const double w = m_frame.width() * s;
    const double h = m_frame.height() * s;
    const QSize size{int(w), int(h)};
    return QRect(m_centre - QPoint(int(w * 0.5), int(h * 0.5)), size);
}

QRect ZImageViewer::navigatorRect() const
{
    const int W = width();
    const int H = height();
    if (W <= 0 || H <= 0)
        return QRect();
    const int S = m_navigatorSize;
    int nw, nh;
    if (W > H) {
        nw = int(qint64(W) * S / H);
        nh = S;
    } else {
        nw = S;
        nh = int(qint64(H) * S / W);
    }
    return QRect(W - nw, H - nh, nw, nh);
}

QPoint ZImageViewer::mapToImage(const QPoint &widgetPoint) const
{
    const QRect window = visibleWindow();
    if (width() <= 0)
        return window.topLeft();
    return window.topLeft()
        + QPoint(imageViewerScaled(window.width(), widgetPoint.x(), width()),
                 imageViewerScaled(window.width(), widgetPoint.y(), width()));
}

bool ZImageViewer::isNavigatorShown() const
{
    return m_navigatorVisible && m_zoomExponent + 0.01 < 0;
}

void ZImageViewer::clampCentre()
{
    if (m_zoomExponent >= 0)
        return;
    const QRect v = visibleWindow();
    const int x = std::min(m_frame.right() - v.width() / 2, std::max(m_frame.left() + v.width() / 2, m_centre.x()));
    const int y = std::min(m_frame.bottom() - v.height() / 2, std::max(m_frame.top() + v.height() / 2, m_centre.y()));
    m_centre = QPoint(x, y);
}

void ZImageViewer::zoomAt(const QPoint &pos, int delta)
{
    const int steps = delta / 120;
    const QPoint before = mapToImage(pos);
    m_zoomExponent = qBound(imageViewerMinExponent, m_zoomExponent - 0.2 * steps, imageViewerMaxExponent);
    // Steps of 0.2 do not add up exactly: coming back to the fitted view must give exactly 0.
    if (std::abs(m_zoomExponent) < 1e-9)
        m_zoomExponent = 0.0;
    if (m_zoomExponent >= 0) {
        m_centre = QPoint(0, 0);
    } else {
        const QPoint after = mapToImage(pos);
        m_centre += before - after;
        clampCentre();
    }
    update();
}

void ZImageViewer::paintCheckerBackground(QPainter *painter, QRect)
{
    const QPixmap checker(QStringLiteral(":/public/Resources/public/trans_background.png"));
    if (checker.isNull())
        return;
    painter->fillRect(painter->viewport(), QBrush(checker));
}

void ZImageViewer::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QImage image = m_imageProvider ? m_imageProvider() : QImage();
    const int w = image.width();
    const int h = image.height();
    const QRect r(w / -2, h / -2, w, h);

    if (m_backgroundPainter)
        m_backgroundPainter(&painter, painter.viewport());

    const QRect window = visibleWindow();
    // Nothing to map without a picture or a frame
    if (image.isNull() || window.width() <= 0 || window.height() <= 0)
        return;

    painter.setViewport(rect());
    painter.setWindow(window);
    if (m_underlayPainter)
        m_underlayPainter(&painter, r);
    painter.drawImage(r, image);

    const QRect navigator = navigatorRect();
    if (isNavigatorShown() && !navigator.isEmpty() && !m_frame.isEmpty()) {
        painter.save();
        painter.setViewport(navigator);
        painter.setWindow(m_frame);
        painter.fillRect(m_frame, m_navigatorColor);
        painter.translate(m_frame.center());
        painter.drawImage(r, image);
        painter.fillRect(window, QColor(0, 255, 0, 128));
        painter.restore();
    }
}

void ZImageViewer::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fitToWidget();
}

void ZImageViewer::wheelEvent(QWheelEvent *event)
{
    zoomAt(event->position().toPoint(), event->angleDelta().y());
    event->accept();
}

void ZImageViewer::mousePressEvent(QMouseEvent *event)
{
    m_lastPos = event->pos();
    const QRect navigator = navigatorRect();
    if (isNavigatorShown() && navigator.contains(event->pos()) && navigator.width() > 0) {
        m_dragMode = 1;
        const QPoint offset = event->pos() - navigator.topLeft();
        m_centre = m_frame.topLeft()
            + QPoint(imageViewerScaled(offset.x(), m_frame.width(), navigator.width()),
                     imageViewerScaled(offset.y(), m_frame.width(), navigator.width()));
        clampCentre();
        update();
    } else {
        m_dragMode = 2;
    }
}

void ZImageViewer::mouseMoveEvent(QMouseEvent *event)
{
    if (m_zoomExponent >= 0 || !(event->buttons() & Qt::LeftButton) || m_dragMode == 0)
        return;
    const QPoint d = event->pos() - m_lastPos;
    if (m_dragMode == 2) {
        const int window = visibleWindow().width();
        if (width() > 0)
            m_centre -= QPoint(imageViewerScaled(d.x(), window, width()), imageViewerScaled(d.y(), window, width()));
    } else {
        const int navigator = navigatorRect().width();
        if (navigator > 0)
            m_centre += QPoint(imageViewerScaled(d.x(), m_frame.width(), navigator),
                               imageViewerScaled(d.y(), m_frame.width(), navigator));
    }
    clampCentre();
    update();
    m_lastPos = event->pos();
}

void ZImageViewer::mouseReleaseEvent(QMouseEvent *)
{
    m_dragMode = 0;
}
