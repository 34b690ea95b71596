#include "model/media/st_mediainfostru.h"

#include <QHash>

#include "base/core/zdatapack.h"
#include "base/core/zpackfieldreader.h"
#include "base/core/zpointrect.h"
#include "base/core/zsafeobjectregistry.h"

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

namespace {

enum MediaInfoField {
    FieldResourceId, FieldName, FieldPath, FieldType, FieldExcp, FieldWidth, FieldHeight, FieldRegion,
    FieldAspect, FieldSize, FieldDuration, FieldAlwaysOpen, FieldInterlaced, FieldVideoNum, FieldHdrToSdr,
    FieldSoundChannels
};

const QHash<QString, int> &mediaInfoFields()
{
    static const QHash<QString, int> fields = {
        {QStringLiteral("resourceid"), FieldResourceId}, {QStringLiteral("name"), FieldName},
        {QStringLiteral("path"), FieldPath}, {QStringLiteral("type"), FieldType},
        {QStringLiteral("excp"), FieldExcp}, {QStringLiteral("width"), FieldWidth},
        {QStringLiteral("height"), FieldHeight}, {QStringLiteral("region"), FieldRegion},
        {QStringLiteral("aspect"), FieldAspect}, {QStringLiteral("size"), FieldSize},
        {QStringLiteral("duration"), FieldDuration}, {QStringLiteral("bAlwaysOpen"), FieldAlwaysOpen},
        {QStringLiteral("interLacedMode"), FieldInterlaced}, {QStringLiteral("iVideoNum"), FieldVideoNum},
        {QStringLiteral("bHdrToSdr"), FieldHdrToSdr}, {QStringLiteral("iSoundChannelNum"), FieldSoundChannels}};
    return fields;
}

} // namespace

void st_MediaInfoStru::unpack(const ZDataPack &source)
{
    static const st_MediaInfoStru defaults;
    name = defaults.name;
    path = defaults.path;
    type = defaults.type;
    excp = defaults.excp;
    width = defaults.width;
    height = defaults.height;
    region = defaults.region;
    aspect = defaults.aspect;
    size = defaults.size;
    duration = defaults.duration;
    bAlwaysOpen = defaults.bAlwaysOpen;
    interLacedMode = defaults.interLacedMode;
    iVideoNum = defaults.iVideoNum;
    bHdrToSdr = defaults.bHdrToSdr;
    iSoundChannelNum = defaults.iSoundChannelNum;

    bool hasId = false;
    const auto take = [&](int field, const QVariant &v) {
        using R = ZPackFieldReader;
        switch (field) {
        case FieldResourceId: resourceid = v.toString(); hasId = true; break;
        case FieldName: R::convert(v, name); break;
        case FieldPath: R::convert(v, path); break;
        case FieldType: R::convert(v, type); break;
        case FieldExcp: R::convert(v, excp); break;
        case FieldWidth: R::convert(v, width); break;
        case FieldHeight: R::convert(v, height); break;
        case FieldRegion: region = pointRectFromString(v.toString()); break;
        case FieldAspect: R::convert(v, aspect); break;
        case FieldSize: R::convert(v, size); break;
        case FieldDuration: R::convert(v, duration); break;
        case FieldAlwaysOpen: R::convert(v, bAlwaysOpen); break;
        case FieldInterlaced: R::convert(v, interLacedMode); break;
        case FieldVideoNum: R::convert(v, iVideoNum); break;
        case FieldHdrToSdr: R::convert(v, bHdrToSdr); break;
        case FieldSoundChannels: R::convert(v, iSoundChannelNum); break;
        default: break;
        }
    };
    const QHash<QString, int> &fields = mediaInfoFields();
    if (source.isBound()) {
        // Bound keys answer through their getters: each field is asked for
        for (auto it = fields.cbegin(); it != fields.cend(); ++it) {
            const QVariant v = source.value(it.key());
            if (v.isValid())
                take(it.value(), v);
        }
    } else {
        // One walk through the stored values instead of a look-up per field
        for (const auto &pair : source.attributes()) {
            const auto field = fields.constFind(pair.first);
            if (field != fields.cend() && pair.second.isValid())
                take(field.value(), pair.second);
        }
    }
    if (!hasId)
        resourceid = ZSafeObjectRegistry::createGuid();
}
