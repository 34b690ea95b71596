#include "base/common/widgets/zbrushbackgroundfilter.h"

#include <QEvent>
#include <QImage>
#include <QPainter>
#include <QWidget>

ZBrushBackgroundFilter::ZBrushBackgroundFilter(const QBrush &brush, QObject *parent)
    : QObject(parent)
    , m_brush(brush)
{
}

bool ZBrushBackgroundFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Paint && watched->isWidgetType()) {
        QPainter painter(static_cast<QWidget *>(watched));
        painter.setBrush(m_brush);
        const QRect viewport = painter.viewport();
        painter.fillRect(viewport, m_brush);
        painter.setPen(m_frameColor);
        painter.drawRect(viewport.adjusted(0, 0, -1, -1));
    }
    return QObject::eventFilter(watched, event);
}

ZBrushBackgroundFilter *makeStripedBackgroundFilter(int stripeHeight, QObject *parent)
{
    return makeStripedBackgroundFilter(stripeHeight, qMakePair(QColor(QStringLiteral("#2a2a2b")), QColor(QStringLiteral("#3c3d41"))),
                                       QColor(0, 0, 0, 0), parent);
}

ZBrushBackgroundFilter *makeStripedBackgroundFilter(int stripeHeight, const QPair<QColor, QColor> &colors,
                                                    const QColor &frameColor, QObject *parent)
{
    const int h = qMax(stripeHeight, 1);
    QImage stripes(10, 2 * h, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&stripes);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(0, 0, 10, h, colors.first);
    painter.fillRect(0, h, 10, h, colors.second);
    painter.end();
    auto *filter = new ZBrushBackgroundFilter(QBrush(stripes), parent);
    filter->setFrameColor(frameColor);
    return filter;
}
