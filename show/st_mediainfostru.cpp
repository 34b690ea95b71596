#include "st_mediainfostru.h"

#include "zdatapack.h"
#include "zpackfieldreader.h"
#include "zpointrect.h"
#include "zsafeobjectregistry.h"

void st_MediaInfoStru::pack(ZDataPack &target) const
{
    ZDataPack::ValueMap values;
    values.insert(QStringLiteral("resourceid"), resourceid);
    values.insert(QStringLiteral("name"), name);
    values.insert(QStringLiteral("path"), path);
    values.insert(QStringLiteral("type"), type);
    values.insert(QStringLiteral("excp"), excp);
    values.insert(QStringLiteral("width"), width);
    values.insert(QStringLiteral("height"), height);
    values.insert(QStringLiteral("region"), pointRectToString(region));
    values.insert(QStringLiteral("aspect"), aspect);
    values.insert(QStringLiteral("size"), size);
    values.insert(QStringLiteral("duration"), duration);
    values.insert(QStringLiteral("bAlwaysOpen"), bAlwaysOpen);
    values.insert(QStringLiteral("interLacedMode"), interLacedMode);
    values.insert(QStringLiteral("iVideoNum"), iVideoNum);
    values.insert(QStringLiteral("bHdrToSdr"), bHdrToSdr);
    values.insert(QStringLiteral("iSoundChannelNum"), iSoundChannelNum);
    target.setValues(values);
}

void st_MediaInfoStru::unpack(const ZDataPack &source)
{
    const st_MediaInfoStru defaults;
    const ZPackFieldReader r{source};
    resourceid = r.has(QStringLiteral("resourceid")) ? source.value(QStringLiteral("resourceid")).toString()
                                                     : ZSafeObjectRegistry::createGuid();
    r.readOr(QStringLiteral("name"), name, defaults.name);
    r.readOr(QStringLiteral("path"), path, defaults.path);
    r.readOr(QStringLiteral("type"), type, defaults.type);
    r.readOr(QStringLiteral("excp"), excp, defaults.excp);
    r.readOr(QStringLiteral("width"), width, defaults.width);
    r.readOr(QStringLiteral("height"), height, defaults.height);
    region = r.has(QStringLiteral("region")) ? pointRectFromString(source.value(QStringLiteral("region")).toString())
                                             : defaults.region;
    r.readOr(QStringLiteral("aspect"), aspect, defaults.aspect);
    r.readOr(QStringLiteral("size"), size, defaults.size);
    r.readOr(QStringLiteral("duration"), duration, defaults.duration);
    r.readOr(QStringLiteral("bAlwaysOpen"), bAlwaysOpen, defaults.bAlwaysOpen);
    r.readOr(QStringLiteral("interLacedMode"), interLacedMode, defaults.interLacedMode);
    r.readOr(QStringLiteral("iVideoNum"), iVideoNum, defaults.iVideoNum);
    r.readOr(QStringLiteral("bHdrToSdr"), bHdrToSdr, defaults.bHdrToSdr);
    r.readOr(QStringLiteral("iSoundChannelNum"), iSoundChannelNum, defaults.iSoundChannelNum);
}
