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

void st_ScreenShotMediaStru::pack(ZDataPack &pack) const
{
    st_MediaInfoStru::pack(pack);
    pack.setValue(QStringLiteral("screenIndex"), screenIndex);
    pack.setValue(QStringLiteral("capatureRegion"), regionText(captureRect));
    pack.setValue(QStringLiteral("fullScreen"), fullScreen);
}

void st_ScreenShotMediaStru::unpack(const ZDataPack &pack)
{
    st_MediaInfoStru::unpack(pack);
    screenIndex = pack.value(QStringLiteral("screenIndex")).toInt();
    const QVariant region = pack.value(QStringLiteral("capatureRegion"));
    // Packs written before the region became its text held it as a rectangle
    const QVariant older = pack.value(QStringLiteral("captureRect"));
    captureRect = region.isValid() || !older.isValid() ? regionOf(region.toString()) : older.toRect();
    fullScreen = pack.value(QStringLiteral("fullScreen")).toBool();
}
