#include "model/effects/zmarqueestrip.h"

#include <QColor>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>

namespace {

constexpr int stripWidth = 6000;

QImage &sharedStrip()
{
    static QImage strip;
    return strip;
}

} // namespace

QImage makeMarqueeStrip(int period, QStringList colors)
{
    if (period <= 0)
        return QImage();
    const int firstEmpty = colors.indexOf(QString());
    if (firstEmpty >= 0)
        colors.removeAt(firstEmpty);
    if (colors.isEmpty())
        colors.append(QColor(Qt::transparent).name());
    const int n = colors.size();
    const int step = period / n;
    const int repeats = stripWidth / period;

    QPixmap pixmap(stripWidth, 1);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(0, 0, stripWidth, 1);
    for (int i = 0; i < repeats; ++i) {
        gradient.setColorAt(double(i * period) / stripWidth, QColor(colors.last()));
        for (const QString &colour : qAsConst(colors)) {
            const int k = colors.indexOf(colour);
            gradient.setColorAt(double((k + 1) * step + period * i) / stripWidth, QColor(colour));
        }
    }
    painter.setBrush(gradient);
    painter.setPen(Qt::transparent);
    painter.drawRect(pixmap.rect());
    painter.end();
    sharedStrip() = pixmap.toImage();
    return sharedStrip();
}

QImage lastMarqueeStrip()
{
    return sharedStrip();
}
