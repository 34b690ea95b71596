#include "base/core/st_colorstru.h"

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
    const QStringList parts = text.split(QLatin1Char(','), Qt::KeepEmptyParts);
    if (parts.size() < 4)
        return st_ColorStru(0, 0, 0, 255);
    // A part that is no number (or does not fit an int) counts as 0
    const auto number = [&parts](int i) {
        bool ok = false;
        const int value = parts.at(i).toInt(&ok, 10);
        return ok ? value : 0;
    };
    const int r = number(0), g = number(1), b = number(2), a = number(3);
    // Qt leaves a colour with any channel outside 0-255 invalid: the record is then opaque black
    const QColor colour(r, g, b, a);
    if (!colour.isValid())
        return st_ColorStru(0, 0, 0, 255);
    return st_ColorStru(colour);
}
