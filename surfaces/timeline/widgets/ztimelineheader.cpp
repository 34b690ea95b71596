#include "surfaces/timeline/widgets/ztimelineheader.h"

#include <QMouseEvent>
#include <QPainter>

#include "surfaces/timeline/effects/ztimeline.h"

ZTimeLineHeader::ZTimeLineHeader(QWidget *parent) : QWidget(parent)
{
    setFixedHeight(32);
}

void ZTimeLineHeader::setTimeLine(ZTimeLine *timeLine)
{
    m_timeLine = timeLine;
    if (timeLine)
        timeLine->setRange(width());
    update();
}

void ZTimeLineHeader::resizeEvent(QResizeEvent *event)
{
    if (m_timeLine)
        m_timeLine->setRange(width() - 1);
    update();
    QWidget::resizeEvent(event);
}

void ZTimeLineHeader::mousePressEvent(QMouseEvent *event)
{
    if (m_timeLine && (event->buttons() & Qt::LeftButton))
        m_timeLine->setPointTimeAtX(event->x());
    QWidget::mousePressEvent(event);
}

void ZTimeLineHeader::mouseMoveEvent(QMouseEvent *event)
{
    if (m_timeLine && (event->buttons() & Qt::LeftButton))
        m_timeLine->setPointTimeAtX(event->x());
    QWidget::mouseMoveEvent(event);
}

void ZTimeLineHeader::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    const int w = width();
    const int h = height();
    painter.fillRect(rect(), QColor(QStringLiteral("#1d1d1d")));
    if (!m_timeLine)
        return;
    painter.setPen(QColor(QStringLiteral("#999999")));
    const ZTimeLine &scale = *m_timeLine;
    const int step = ZTimeLine::rulerStep(scale.spacing());
    const int first = scale.currentTime() - scale.currentTime() % step;
    const qint64 last = qMin<qint64>(qint64(scale.currentTime()) + qint64(w * scale.spacing()), scale.duration());
    for (qint64 e = first; e <= last; e += step) {
        const int x = scale.timeToX(int(e));
        if (x < 0)
            continue;
        painter.drawLine(x, h - 8, x, h);
        if ((e / step) % 5 != 0)
            continue;
        const QString text = ZTimeLine::rulerLabel(int(e));
        QRect box = painter.boundingRect(QRect(x - 40, 0, 80, h - 10), Qt::AlignCenter, text);
        if (box.left() < 0)
            box.moveLeft(0);
        if (box.right() > w)
            box.moveRight(w);
        painter.drawText(box, Qt::AlignCenter, text);
    }
}
