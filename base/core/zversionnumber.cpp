#include "base/core/zversionnumber.h"

#include <QStringList>
#include <algorithm>

ZVersionNumber::ZVersionNumber(const QString &text)
{
    parse(text);
}

ZVersionNumber::ZVersionNumber(const char *text)
{
    parse(QString::fromLocal8Bit(text));
}

void ZVersionNumber::parse(const QString &text)
{
    const QStringList pieces = text.split(QLatin1Char('.'), Qt::KeepEmptyParts);
    count = pieces.size();
    parts.clear();
    // Two, three or four pieces are read in order; other counts keep no part
    if (count < 2 || count > 4)
        return;
    for (int i = 0; i < count; ++i)
        parts.insert(i, pieces[i].toInt());
    for (int i = count; i < 4; ++i)
        parts.insert(i, 0);
}

int ZVersionNumber::compare(const ZVersionNumber &other) const
{
    if (count != other.count)
        return count > other.count ? 1 : -1;
    for (int i = 0; i < count; ++i) {
        if (part(i) != other.part(i))
            return part(i) > other.part(i) ? 1 : -1;
    }
    return 0;
}

bool ZVersionNumber::equals(const ZVersionNumber &other) const
{
    return compare(other) == 0;
}

bool ZVersionNumber::isGreaterThan(const ZVersionNumber &other) const
{
    return compare(other) > 0;
}

QString ZVersionNumber::toString() const
{
    QStringList texts;
    for (int i = 0; i < count; ++i)
        texts << QString::number(part(i));
    return texts.join(QLatin1Char('.'));
}
