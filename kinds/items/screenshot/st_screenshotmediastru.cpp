#include "kinds/items/screenshot/st_screenshotmediastru.h"

#include "base/core/zdatapack.h"

QString st_ScreenShotMediaStru::regionText(const QRect &region)
{
    return QStringLiteral("%1,%2,%3,%4")
        .arg(region.left())
        .arg(region.top())
        .arg(region.left() + region.width())
        .arg(region.top() + region.height());
}

QRect st_ScreenShotMediaStru::regionOf(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 4)
        return QRect();
    int edges[4] = {0, 0, 0, 0};
    for (int i = 0; i < 4; ++i)
        edges[i] = parts.at(i).trimmed().toInt();
    return QRect(edges[0], edges[1], edges[2] - edges[0], edges[3] - edges[1]);
}

QVariant st_ScreenShotMediaStru::regionValue(const QRect &region)
{
    return regionText(region);
}

QRect st_ScreenShotMediaStru::regionIn(const ZDataPack &pack, const QString &key)
{
    const QVariant region = pack.value(key);
    const QVariant older = pack.value(QStringLiteral("captureRect"));
    return region.isValid() || !older.isValid() ? regionOf(region.toString()) : older.toRect();
}

void st_ScreenShotMediaStru::pack(ZDataPack &pack) const
{
    st_MediaInfoStru::pack(pack);
    ZRecordFields::pack(pack, *this);
}

void st_ScreenShotMediaStru::unpack(const ZDataPack &pack)
{
    st_MediaInfoStru::unpack(pack);
    ZRecordFields::unpack(pack, *this);
}
