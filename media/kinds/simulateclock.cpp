#include "simulateclock.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QPolygonF>
#include <QtMath>

#include "zlunardateconverter.h"
#include "zweek.h"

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
    QStringList parts;
    const QDate day = now.date();
    if (look.state & 1)
        parts << day.toString(QStringLiteral("M")) + QCoreApplication::translate("SimulateClock", "/")
                     + day.toString(QStringLiteral("d"));
    if (look.state & 2)
        parts << ZWeek::name(day.dayOfWeek());
    if (look.state & 4)
        parts << ZLunarDateConverter::lunarYearName(day.year())
                     + ZLunarDateConverter::lunarDate(day.year(), day.month(), day.day());
    return parts.join((look.state & 8) ? QStringLiteral("\n") : QStringLiteral("\t"));
}

void paintClock(QPainter &painter, const st_SimulateClockMediaStru::_SimulateClockInfo &look, const QDateTime &now)
{
    const QRect port = painter.viewport();
    const int side = qMin(port.width(), port.height());
    const QRect square(port.x() + (port.width() - side) / 2, port.y() + (port.height() - side) / 2, side, side);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(square, look.backColor);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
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

    // The fixed text, its top 240 above the centre; the date text, its bottom 240 below it
    painter.setFont(look.font);
    const QFontMetrics metrics(look.font);
    painter.drawText(QRectF(-400, -240, 800, metrics.height()), Qt::AlignHCenter | Qt::AlignTop, look.fixedText);
    const QString date = dateText(look, now);
    if (!date.isEmpty()) {
        const QRect bounds = metrics.boundingRect(QRect(-400, 0, 800, 800), Qt::AlignHCenter | Qt::TextExpandTabs, date);
        painter.drawText(QRectF(-400, 240 - bounds.height(), 800, bounds.height()),
                         Qt::AlignHCenter | Qt::AlignBottom | Qt::TextExpandTabs, date);
    }

    const QTime time = now.time();
    paintHand(painter, look.hourHandColor, (time.hour() % 12 + time.minute() / 60.0) * 30.0, 52, 160);
    paintHand(painter, look.minuteHandColor, (time.minute() + time.second() / 60.0) * 6.0, 64, 280);
    paintHand(painter, look.secondHandColor, time.second() * 6.0, 72, 360);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawEllipse(QPointF(0, 0), 12, 12);
    painter.restore();
}

} // namespace SimulateClock
