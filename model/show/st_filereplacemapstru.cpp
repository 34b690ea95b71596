#include "model/show/st_filereplacemapstru.h"

#include "base/core/zdatapack.h"
#include "base/core/zpointrect.h"

void st_FileReplaceMapStru::pack(ZDataPack &target) const
{
    target.setValue(QStringLiteral("fileID"), fileID);
    target.setValue(QStringLiteral("newID"), newID);
    target.setValue(QStringLiteral("layerID"), layerID);
    target.setValue(QStringLiteral("prRectStr"), pointRectToText(prRectStr));
}

void st_FileReplaceMapStru::unpack(const ZDataPack &source)
{
    fileID = source.value(QStringLiteral("fileID")).toString();
    newID = source.value(QStringLiteral("newID")).toString();
    layerID = source.value(QStringLiteral("layerID")).toString();
    prRectStr = pointRectFromString(source.value(QStringLiteral("prRectStr")).toString());
}
