#include "st_screenshotmediastru.h"

#include "zdatapack.h"

void st_ScreenShotMediaStru::pack(ZDataPack &pack) const
{
    st_MediaInfoStru::pack(pack);
    pack.setValue(QStringLiteral("captureRect"), captureRect);
    pack.setValue(QStringLiteral("screenIndex"), screenIndex);
    pack.setValue(QStringLiteral("fullScreen"), fullScreen);
}

void st_ScreenShotMediaStru::unpack(const ZDataPack &pack)
{
    st_MediaInfoStru::unpack(pack);
    captureRect = pack.value(QStringLiteral("captureRect"), captureRect).toRect();
    screenIndex = pack.value(QStringLiteral("screenIndex"), screenIndex).toInt();
    fullScreen = pack.value(QStringLiteral("fullScreen"), fullScreen).toBool();
}
