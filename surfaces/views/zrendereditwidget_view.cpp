// Coordinates, zoom, scrolling and fitting of the canvas edit view.
#include "surfaces/views/zrendereditwidget.h"

#include <QFrame>
#include <QLayout>
#include <QResizeEvent>
#include <QScrollBar>
#include <QWheelEvent>
#include <cmath>

#include "model/stage/zcanvasitem.h"
#include "base/core/zmsgengine.h"
#include "base/core/zpointrect.h"
#include "base/core/zmessageids.h"
#include "base/core/zmessages.h"
#include "engine/core/izorvanerendertarget.h"

#include "model/rects/zrenderrectbase.h"
#include "model/rects/zrenderrectmanager.h"
#include "model/stage/zrenderwindow.h"
#include "model/stage/zstageitem.h"

QList<float> ZRenderEditWidget::defaultZoomFactors()
{
    return {1.0f,  0.9f,  0.81f, 0.7f,  0.65f, 0.63f,  0.5f,   0.45f,  0.4f,   0.36f,  0.3f,  0.27f,   0.2f,
            0.18f, 0.16f, 0.14f, 0.12f, 0.1f,  0.09f,  0.081f, 0.072f, 0.064f, 0.05f,  0.045f, 0.03125f};
}

float ZRenderEditWidget::zoom() const
{
    return m_zoomIndex >= 0 && m_zoomIndex < m_zoomFactors.size() ? m_zoomFactors.at(m_zoomIndex) : 1.0f;
}

PointRect ZRenderEditWidget::mapToView(const PointRect &rect) const
{
    const float z = zoom();
    PointRect mapped = rect;
    for (PointD &p : mapped.pt)
        p = PointD{(p.x - m_viewportX) * z, (p.y - m_viewportY) * z};
    return mapped;
}

PointRect ZRenderEditWidget::mapToCanvas(const PointRect &rect) const
{
    const float scale = m_pixelRatio / zoom();
    PointRect mapped = rect;
    for (PointD &p : mapped.pt)
        p = PointD{p.x * scale + m_viewportX, p.y * scale + m_viewportY};
    return mapped;
}

int ZRenderEditWidget::toCanvasLength(int length) const
{
    return int(float(length) * m_pixelRatio / zoom());
}

QPointF ZRenderEditWidget::mapWidgetToCanvas(const QPointF &viewPoint) const
{
    const float scale = m_pixelRatio / zoom();
    const QPoint origin = m_renderArea->pos();
    return QPointF((viewPoint.x() - origin.x()) * scale + m_viewportX, (viewPoint.y() - origin.y()) * scale + m_viewportY);
}

PointRect ZRenderEditWidget::mapCanvasToWidget(const PointRect &rect) const
{
    const float scale = zoom() / m_pixelRatio;
    PointRect mapped = rect;
    for (PointD &p : mapped.pt)
        p = PointD{(p.x - m_viewportX) * scale, (p.y - m_viewportY) * scale};
    return mapped;
}

PointRect ZRenderEditWidget::canvasPointRect() const
{
    return pointRectFromRect(QRectF(m_viewportX, m_viewportY, m_viewportWidth, m_viewportHeight));
}

void ZRenderEditWidget::resetZoomFactors()
{
    m_zoomFactors = defaultZoomFactors();
}

void ZRenderEditWidget::applyZoomIndex(int index)
{
    if (index < 0 || index >= m_zoomFactors.size())
        return;
    const float factor = m_zoomFactors.at(index);
    m_viewportWidth = int(m_renderArea->width() * m_pixelRatio / factor);
    m_viewportHeight = int(m_renderArea->height() * m_pixelRatio / factor);
    updateViewport();
}

void ZRenderEditWidget::setZoomFactor(float factor)
{
    const int n = m_zoomFactors.size();
    if (n == 0)
        return;
    int index = 0;
    if (factor >= m_zoomFactors.first()) {
        index = 0;
    } else if (factor <= m_zoomFactors.last()) {
        index = n - 1;
    } else {
        int i = 0;
        while (i < n && m_zoomFactors.at(i) > factor)
            ++i;
        index = (factor - m_zoomFactors.at(i) > m_zoomFactors.at(i - 1) - factor) ? i - 1 : i;
    }
    m_zoomIndex = index;
    applyZoomIndex(index);
}

void ZRenderEditWidget::updateScrollRanges()
{
    const float z = zoom();
    const int width = int(m_renderArea->width() * m_pixelRatio);
    const int height = int(m_renderArea->height() * m_pixelRatio);
    m_xBar->setRange(0, std::max(0, int(float(m_canvasWidth) - float(width) / z)));
    m_yBar->setRange(0, std::max(0, int(float(m_canvasHeight) - float(height) / z)));
    m_xBar->setPageStep(800);
    m_yBar->setPageStep(800);
    zmsg::post<ZMsg::ViewCanvasChanged>(nullptr, true);
}

void ZRenderEditWidget::updateViewport()
{
    const int width = int(m_renderArea->width() * m_pixelRatio);
    const int height = int(m_renderArea->height() * m_pixelRatio);
    const PointRect source = canvasPointRect();
    const PointRect destination = pointRectFromRect(QRectF(0, 0, width, height));
    if (m_stage && m_window) {
        QList<IZorvaneRenderObject *> targets;
        for (ZCanvasItem *canvas : m_stage->canvasList(true))
            targets << canvas->renderTarget();
        for (ZRenderRectBase *rect : m_ownedRects.getRenderRectList()) {
            if (rect->info().dstObj.object() != m_window || !targets.contains(rect->info().srcObj))
                continue;
            rect->srcRect() = source;
            rect->dstRect() = destination;
            rect->update(false);
        }
    }
    for (ZRenderRectBase *rect : renderRects())
        rect->update(false);
    zmsg::post<ZMsg::ViewCanvasChanged>(nullptr, true);
}

void ZRenderEditWidget::setScrollValues(int x, int y)
{
    m_xBar->setValue(x);
    m_yBar->setValue(y);
}

void ZRenderEditWidget::fitView()
{
    if (!m_stage)
        return;
    QRectF target(0, 0, 3840, 2160);
    const QList<ZRenderRectBase *> shown = renderRects();
    if (!shown.isEmpty()) {
        QList<PointRect> corners;
        for (ZRenderRectBase *rect : shown)
            corners << rect->dstRect();
        const PointRect bounds = pointRectBoundingRect(corners);
        target = pointRectToRectF(bounds);
        const QRect onView = pointRectToRect(mapCanvasToWidget(bounds));
        if (m_renderArea->geometry().contains(onView))
            return;
        target.setWidth(int(target.width()) < 3841 ? 3840 : int(target.width()));
        target.setHeight(int(target.height()) < 2161 ? 2160 : int(target.height()));
    }
    const float a = std::min(float(m_renderArea->width()) / float(target.width()),
                             float(m_renderArea->height()) / float(target.height()));
    const float wanted = std::min(1.0f, a);
    int index = m_zoomFactors.size() - 1;
    for (int i = 0; i < m_zoomFactors.size(); ++i) {
        if (m_zoomFactors.at(i) <= wanted) {
            index = i;
            break;
        }
    }
    m_zoomIndex = index;
    applyZoomIndex(index);
    updateScrollRanges();
    m_xBar->setValue(int(target.x()));
    m_yBar->setValue(int(target.y()));
}

void ZRenderEditWidget::fitRectToView(PointRect &rect) const
{
    float w = 0;
    float h = 0;
    pointRectSize(rect, &w, &h);
    if (w > m_viewportWidth || h > m_viewportHeight) {
        const float s = std::min(float(m_viewportWidth) / w, float(m_viewportHeight) / h);
        const float dx = (w - s * w) * 0.5f;
        const float dy = (h - s * h) * 0.5f;
        pointRectAdjust(rect, dx, dy, -dx, -dy);
        pointRectSize(rect, &w, &h);
    }
    if (rect.pt[0].x < 0)
        pointRectMoveTo(rect, 0, rect.pt[0].y);
    if (rect.pt[0].y < 0)
        pointRectMoveTo(rect, rect.pt[0].x, 0);
    if (rect.pt[3].x > m_viewportX + m_viewportWidth)
        pointRectMoveTo(rect, m_viewportX + m_viewportWidth - w, rect.pt[0].y);
    if (rect.pt[3].y > m_viewportY + m_viewportHeight)
        pointRectMoveTo(rect, rect.pt[0].x, m_viewportY + m_viewportHeight - h);
}

void ZRenderEditWidget::setupCanvasTools()
{
    addToolButton(QStringLiteral(":/canvas/Resources/canvas/btn_huiyuandian_dis_nor_hot_press.png"),
                  tr("回到画布原点") + QStringLiteral("[%1]").arg(QStringLiteral("Ctrl+R")),
                  [this]() { onBtnBackToOrigin(); });
    addToolButton(QStringLiteral(":/canvas/Resources/canvas/btn_fangda_dis_nor_hot_press.png"),
                  tr("画布比例放大") + QStringLiteral("[%1]").arg(QStringLiteral("Ctrl++")),
                  [this]() { onBtnScaleAdd(); });
    addToolButton(QStringLiteral(":/canvas/Resources/canvas/btn_suoxiao_dis_nor_hot_press.png"),
                  tr("画布比例缩小") + QStringLiteral("[%1]").arg(QStringLiteral("Ctrl+-")),
                  [this]() { onBtnScaleSub(); });
}

void ZRenderEditWidget::onScrollPosChanged(int)
{
    m_viewportX = m_xBar->value();
    m_viewportY = m_yBar->value();
    updateViewport();
}

void ZRenderEditWidget::onBtnBackToOrigin()
{
    m_xBar->setSliderPosition(0);
    m_yBar->setSliderPosition(0);
}

void ZRenderEditWidget::onBtnScaleAdd()
{
    if (m_zoomIndex <= 0)
        return;
    --m_zoomIndex;
    applyZoomIndex(m_zoomIndex);
    updateScrollRanges();
}

void ZRenderEditWidget::onBtnScaleSub()
{
    if (m_zoomIndex >= m_zoomFactors.size() - 1)
        return;
    ++m_zoomIndex;
    applyZoomIndex(m_zoomIndex);
    updateScrollRanges();
}

void ZRenderEditWidget::wheelEvent(QWheelEvent *event)
{
    const int steps = event->angleDelta().y() / 8;
    if (steps != 0) {
        if (event->modifiers() == Qt::ControlModifier) {
            if (steps < 0)
                onBtnScaleSub();
            else
                onBtnScaleAdd();
        } else {
            QScrollBar *bar = event->modifiers() == Qt::ShiftModifier ? m_xBar : m_yBar;
            bar->setValue(bar->value() - steps * 10);
        }
    }
    event->accept();
}

void ZRenderEditWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The layout places the render area after this event; take its new size now
    if (layout())
        layout()->activate();
    if (m_window)
        m_window->resize(m_renderArea->width(), m_renderArea->height());
    if (isVisible()) {
        if (m_fitPending) {
            resetZoomFactors();
            fitView();
        }
        applyZoomIndex(m_zoomIndex);
    } else {
        m_fitPending = true;
    }
}

void ZRenderEditWidget::showEvent(QShowEvent *event)
{
    if (m_window)
        m_window->setVisible(true);
    if (m_fitPending) {
        m_fitPending = false;
        m_zoomIndex = 0;
        fitView();
    }
    QWidget::showEvent(event);
}

void ZRenderEditWidget::hideEvent(QHideEvent *event)
{
    if (m_window)
        m_window->setVisible(false);
    QWidget::hideEvent(event);
}
