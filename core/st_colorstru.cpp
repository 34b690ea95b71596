#include "st_colorstru.h"

#include <QStringList>

st_ColorStru::st_ColorStru(const QColor &colour)
    : alpha(colour.alpha()), red(colour.red()), green(colour.green()), blue(colour.blue())
{
}

QColor st_ColorStru::toColor() const
{
    return QColor(red, green, blue, alpha);
}

QString st_ColorStru::toString() const
{
    return QStringLiteral("%1,%2,%3,%4").arg(red).arg(green).arg(blue).arg(alpha);
}

st_ColorStru st_ColorStru::fromString(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() < 4)
        return st_ColorStru(0, 0, 0, 255);
    return st_ColorStru(parts.at(0).trimmed().toInt(), parts.at(1).trimmed().toInt(), parts.at(2).trimmed().toInt(),
                        parts.at(3).trimmed().toInt());
}
