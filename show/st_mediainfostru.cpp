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
    name = defaults.name;
    r.read(QStringLiteral("name"), name);
    path = defaults.path;
    r.read(QStringLiteral("path"), path);
    type = defaults.type;
    r.read(QStringLiteral("type"), type);
    excp = defaults.excp;
    r.read(QStringLiteral("excp"), excp);
    width = defaults.width;
    r.read(QStringLiteral("width"), width);
    height = defaults.height;
    r.read(QStringLiteral("height"), height);
    region = r.has(QStringLiteral("region")) ? pointRectFromString(source.value(QStringLiteral("region")).toString())
                                             : defaults.region;
    aspect = defaults.aspect;
    r.read(QStringLiteral("aspect"), aspect);
    size = defaults.size;
    r.read(QStringLiteral("size"), size);
    duration = defaults.duration;
    r.read(QStringLiteral("duration"), duration);
    bAlwaysOpen = defaults.bAlwaysOpen;
    r.read(QStringLiteral("bAlwaysOpen"), bAlwaysOpen);
    interLacedMode = defaults.interLacedMode;
    r.read(QStringLiteral("interLacedMode"), interLacedMode);
    iVideoNum = defaults.iVideoNum;
    r.read(QStringLiteral("iVideoNum"), iVideoNum);
    bHdrToSdr = defaults.bHdrToSdr;
    r.read(QStringLiteral("bHdrToSdr"), bHdrToSdr);
    iSoundChannelNum = defaults.iSoundChannelNum;
    r.read(QStringLiteral("iSoundChannelNum"), iSoundChannelNum);
}
