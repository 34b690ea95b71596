#include "kinds/items/simclock/simulateclock.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QPen>
#include <QPolygonF>
#include <QtMath>

#include "base/common/zlunardateconverter.h"
#include "kinds/items/clock/zweek.h"

namespace SimulateClock {

namespace {

// A hand: a filled kite pointing up from the centre, rotated by the angle in degrees.
void paintHand(QPainter &painter, const QColor &colour, qreal degrees, int tail, int tip)
{
    const QPolygonF kite({QPointF(12, 20), QPointF(0, tail), QPointF(-12, 20), QPointF(0, -tip)});
    painter.save();
    painter.rotate(degrees);
    painter.setPen(colour);
    painter.setBrush(colour);
    painter.drawConvexPolygon(kite);
    painter.restore();
}

} // namespace

QString dateText(const st_SimulateClockMediaStru::_SimulateClockInfo &look, const QDateTime &now)
{
    // The weekday and the lunar parts each begin with a line break, even with nothing before them
    QString text;
    const QDate day = now.date();
    if (look.state & 1)
        text += day.toString(QStringLiteral("M")) + QCoreApplication::translate("SimulateClock", "/")
            + day.toString(QStringLiteral("d"));
    if (look.state & 2)
        text += QLatin1Char('\n') + ZWeek::name(day.dayOfWeek());
    if (look.state & 4)
        text += QLatin1Char('\n') + ZLunarDateConverter::lunarYearAndDate(day.year(), day.month(), day.day());
    if (!(look.state & 8))
        text.replace(QLatin1Char('\n'), QLatin1Char('\t'));
    return text;
}

void paintClock(QPainter &painter, const st_SimulateClockMediaStru::_SimulateClockInfo &look, const QDateTime &now)
{
    const QRect port = painter.viewport();
    const int side = qMin(port.width(), port.height());
    const QRect square(port.x() + (port.width() - side) / 2, port.y() + (port.height() - side) / 2, side, side);
    const QPen startPen = painter.pen();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // Drawn over what the device holds: a transparent back colour leaves it as it was
    painter.fillRect(square, look.backColor);
    painter.setViewport(square);
    painter.setWindow(-400, -400, 800, 800);

    // Rim ticks: long ones at the hours, short ones between
    for (int i = 0; i < 60; ++i) {
        const bool hour = i % 5 == 0;
        QPen pen(hour ? look.minutePointColor : look.secondPointColor, 4, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
        painter.save();
        painter.rotate(i * 6.0);
        painter.setPen(pen);
        painter.drawLine(QPointF(0, -392), QPointF(0, -392 + (hour ? 64 : 40)));
        painter.restore();
    }

    // Hour numbers, upright, centred 288 pixels out
    QFont numbers(QStringLiteral("微软雅黑"));
    numbers.setPointSize(48);
    painter.setFont(numbers);
    painter.setPen(look.fontColor);
    const QFontMetrics numberMetrics(numbers);
    for (int h = 1; h <= 12; ++h) {
        const qreal angle = qDegreesToRadians(h * 30.0);
        const QPointF centre(288 * qSin(angle), -288 * qCos(angle));
        const QSize size = numberMetrics.size(Qt::TextSingleLine, QString::number(h));
        painter.drawText(QRectF(centre.x() - size.width() / 2.0, centre.y() - size.height() / 2.0, size.width(),
                                size.height()),
                         Qt::AlignCenter, QString::number(h));
    }

    // The fixed text runs down from 240 above the centre; the date block ends 240 below it
    painter.setFont(look.font);
    painter.drawText(QRectF(QPointF(-1240, -240), QPointF(1240, 1000)), Qt::AlignHCenter | Qt::AlignTop,
                     look.fixedText);
    const QString date = dateText(look, now);
    if (!date.isEmpty())
        painter.drawText(QRectF(QPointF(-1240, -1000), QPointF(1240, 240)),
                         Qt::AlignHCenter | Qt::AlignBottom | Qt::TextExpandTabs, date);

    const QTime time = now.time();
    paintHand(painter, look.hourHandColor, (time.hour() % 12 + time.minute() / 60.0) * 30.0, 52, 160);
    paintHand(painter, look.minuteHandColor, (time.minute() + time.second() / 60.0) * 6.0, 64, 280);
    paintHand(painter, look.secondHandColor, time.second() * 6.0, 72, 360);
    painter.setPen(startPen);
    painter.setBrush(Qt::black);
    painter.drawEllipse(QPointF(0, 0), 12, 12);
    painter.restore();
}

} // namespace SimulateClock
