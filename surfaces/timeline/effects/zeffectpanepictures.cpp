#include "surfaces/timeline/effects/zeffectpanepictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace zeffectpanepictures {

namespace {
// Four 14 x 14 frames side by side, drawn by the painter in the frame's colour.
QImage drawnStrip(const std::function<void(QPainter &, const QColor &)> &draw)
{
    QImage strip(56, 14, QImage::Format_ARGB32_Premultiplied);
    strip.fill(Qt::transparent);
    QPainter painter(&strip);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor colours[] = {QColor(90, 90, 90), QColor(187, 187, 187), QColor(255, 255, 255), QColor(38, 135, 254)};
    for (int frame = 0; frame < 4; ++frame) {
        painter.save();
        painter.translate(frame * 14, 0);
        draw(painter, colours[frame]);
        painter.restore();
    }
    return strip;
}
} // namespace

QImage foldStrip(bool unfolded)
{
    static const QImage up(QStringLiteral(":/timeline/Resources/timeline/btn_upjiemu_dis_nor_hot_pre.png"));
    static const QImage down(QStringLiteral(":/timeline/Resources/timeline/btn_downjiemu_dis_nor_hot_pre.png"));
    return unfolded ? down : up;
}

QImage settingStrip()
{
    static const QImage strip = [] {
        // Three slider lines with their knobs
        return drawnStrip([](QPainter &painter, const QColor &colour) {
            painter.setPen(QPen(colour, 1.5));
            for (int row = 0; row < 3; ++row) {
                const double y = 3.5 + row * 3.5;
                painter.drawLine(QPointF(2, y), QPointF(12, y));
                painter.setBrush(colour);
                painter.drawEllipse(QPointF(row == 1 ? 9 : 5, y), 1.5, 1.5);
            }
        });
    }();
    return strip;
}

QCursor penCursor()
{
    static const QPixmap pen = [] {
        QPixmap drawn(16, 16);
        drawn.fill(Qt::transparent);
        QPainter painter(&drawn);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath body;
        body.moveTo(0.5, 15.5);
        body.lineTo(2.5, 10.5);
        body.lineTo(12.5, 0.5);
        body.lineTo(15.5, 3.5);
        body.lineTo(5.5, 13.5);
        body.closeSubpath();
        painter.setPen(QPen(Qt::black, 1));
        painter.setBrush(Qt::white);
        painter.drawPath(body);
        return drawn;
    }();
    return QCursor(pen, 0, pen.height() - 1);
}

} // namespace zeffectpanepictures
