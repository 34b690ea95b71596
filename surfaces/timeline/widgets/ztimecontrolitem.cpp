#include "surfaces/timeline/widgets/ztimecontrolitem.h"

#include <QFontMetrics>
#include <QPainter>

#include "surfaces/timeline/widgets/ztimelayeritem.h"
#include "surfaces/timeline/effects/ztimeline.h"
#include "drivers/timeline/ztimelinecontrol.h"

ZTimeControlItem::ZTimeControlItem(ZTimeLineControl *control, ZTimeLayerItem *row, QObject *parent)
    : ZTimeCellItem(control, row, parent)
{
}

ZTimeLineControl *ZTimeControlItem::control() const
{
    return qobject_cast<ZTimeLineControl *>(m_mirror.data());
}

int ZTimeControlItem::startTime() const
{
    return control() ? control()->offsetTime() : 0;
}

int ZTimeControlItem::cellWidth() const
{
    const QString name = control() ? control()->name() : QString();
    if (name.isEmpty())
        return 20;
    const QFontMetrics metrics(m_row ? m_row->font() : QFont());
    return metrics.horizontalAdvance(name) + 40;
}

void ZTimeControlItem::moveTo(int time, bool)
{
    if (control())
        control()->setOffsetTime(time);
}

void ZTimeControlItem::moveToLayer(ZTimeLayerItem *row)
{
    if (control() && row)
        control()->moveToLayer(row->layer());
}

ZDataPack ZTimeControlItem::cellPack() const
{
    return control() ? control()->toPack() : ZDataPack();
}

void ZTimeControlItem::paint(QPainter &painter, const ZTimeCellPaintContext &context)
{
    ZTimeLineControl *mirror = control();
    if (!mirror || !context.timeLine)
        return;
    const int w = cellWidth();
    painter.save();
    painter.translate(context.timeLine->timeToX(startTime()), context.top);
    const QColor fill(QStringLiteral("#379d9d"));
    painter.fillRect(QRect(0, 0, 19, 19), fill);
    painter.drawPixmap(QRect(3, 3, 14, 14), mirror->icon());
    if (!mirror->name().isEmpty()) {
        painter.fillRect(QRect(20, 0, w - 20, 19), fill);
        painter.setPen(QColor(QStringLiteral("#EEEEEE")));
        painter.drawText(QRect(20, 0, w - 20, 19), Qt::AlignCenter, mirror->name());
    }
    if (context.state & 1) {
        painter.setPen(QPen(QColor(QStringLiteral("#2687FE")), 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRect(1, 1, w - 2, 17));
    }
    painter.restore();
}
