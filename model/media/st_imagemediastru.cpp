#include "model/media/st_imagemediastru.h"

#include "base/core/zdatapack.h"

void st_ImageMediaStru::pack(ZDataPack &pack) const
{
    st_MediaInfoStru::pack(pack);
    pack.setValue(QStringLiteral("bPictureOpt"), bPictureOpt);
    pack.setValue(QStringLiteral("optWidth"), optWidth);
    pack.setValue(QStringLiteral("optHeight"), optHeight);
}

void st_ImageMediaStru::unpack(const ZDataPack &pack)
{
    st_MediaInfoStru::unpack(pack);
    bPictureOpt = pack.value(QStringLiteral("bPictureOpt"), false).toBool();
    optWidth = pack.value(QStringLiteral("optWidth"), DefaultOptWidth).toInt();
    optHeight = pack.value(QStringLiteral("optHeight"), DefaultOptHeight).toInt();
}
