#include "zrendereffectcatalogue.h"

#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QUrl>

void upgradeStoredEffects(ZDataPack &effects)
{
    const QString type = QStringLiteral("type");
    for (ZDataPack effect : effects.children()) {
        if (effect.value(type, 0).toInt() == ZRenderEffects::FormerMarquee
            && effect.contains(QStringLiteral("singleLength")) && effect.contains(QStringLiteral("colorList")))
            effect.setValue(type, ZRenderEffects::Marquee);
    }
}

QString maskToString(const st_MaskInfoStru &mask)
{
    QStringList points;
    for (const QPointF &point : mask.points)
        points << QStringLiteral("%1 %2").arg(point.x()).arg(point.y());
    return QStringLiteral("%1;%2,%3;%4;%5;%6")
        .arg(mask.kind)
        .arg(mask.size.width())
        .arg(mask.size.height())
        .arg(mask.enabled ? 1 : 0)
        .arg(points.join(QLatin1Char('|')), QString::fromLatin1(QUrl::toPercentEncoding(mask.picturePath)));
}

bool parseMaskString(const QString &text, st_MaskInfoStru &mask)
{
    const QStringList parts = text.split(QLatin1Char(';'));
    if (parts.size() != 5)
        return false;
    bool ok = false;
    st_MaskInfoStru read;
    read.kind = parts.at(0).toInt(&ok);
    if (!ok)
        return false;
    const QStringList size = parts.at(1).split(QLatin1Char(','));
    if (size.size() != 2)
        return false;
    read.size = QSize(size.at(0).toInt(), size.at(1).toInt());
    read.enabled = parts.at(2) == QLatin1String("1");
    // Bounded: a mask outline has a few hundred corners at most.
    const QStringList points = parts.at(3).split(QLatin1Char('|'), Qt::SkipEmptyParts);
    if (points.size() > 4096)
        return false;
    for (const QString &point : points) {
        const QStringList xy = point.split(QLatin1Char(' '));
        if (xy.size() != 2)
            return false;
        read.points.append(QPointF(xy.at(0).toDouble(), xy.at(1).toDouble()));
    }
    read.picturePath = QUrl::fromPercentEncoding(parts.at(4).toLatin1());
    mask = read;
    return true;
}

QImage makePolygonMask(const st_MaskInfoStru &mask)
{
    if (mask.size.isEmpty() || mask.size.width() > 8192 || mask.size.height() > 8192)
        return QImage();
    QImage image(mask.size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    if (mask.points.size() >= 3) {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        painter.drawPolygon(QPolygonF(mask.points));
    }
    return image;
}

QImage makeBuiltinMask(int kind, const QSize &size)
{
    const QSize use = size.isEmpty() ? QSize(256, 256) : size.boundedTo(QSize(8192, 8192));
    QImage image(use, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    const QRectF area(QPointF(0, 0), QSizeF(use));
    switch (kind % 4) {
    case 0:
        painter.drawRect(area);
        break;
    case 1:
        painter.drawEllipse(area);
        break;
    case 2:
        painter.drawRoundedRect(area, area.width() / 8, area.height() / 8);
        break;
    default:
        painter.drawPolygon(QPolygonF({QPointF(area.center().x(), 0), QPointF(area.right(), area.center().y()),
                                       QPointF(area.center().x(), area.bottom()), QPointF(0, area.center().y())}));
    }
    return image;
}

QImage makeColorStrip(float length, const QStringList &colors)
{
    QList<QColor> valid;
    for (const QString &text : colors) {
        const QColor color(text.trimmed());
        if (color.isValid())
            valid.append(color);
    }
    if (valid.isEmpty() || !(length >= 1.0f))
        return QImage();
    QImage strip(ZRenderEffects::StripWidth, 1, QImage::Format_ARGB32);
    for (int x = 0; x < ZRenderEffects::StripWidth; ++x)
        strip.setPixelColor(x, 0, valid.at(int(x / length) % valid.size()));
    return strip;
}
