#include "model/media/st_playlistparam.h"

#include "base/core/zdatapack.h"
#include "model/media/zmediaitembase.h"
#include "base/core/zsafeobjectregistry.h"
#include "model/media/zmediatypes.h"

void st_PlayListParam::_PlayItemInfo::pack(ZDataPack &pack) const
{
    pack.setName(QStringLiteral("file"));
    auto *member = dynamic_cast<ZMediaItemBase *>(ZSafeObjectRegistry::instance()->find(resourceid));
    pack.setValue(QStringLiteral("resourceid"), resourceid);
    pack.setValue(QStringLiteral("path"), member ? member->path() : QString());
    pack.setValue(QStringLiteral("playTimeType"), playTimeType);
    pack.setValue(QStringLiteral("times"), times);
    pack.setValue(QStringLiteral("llPlayDuration"), llPlayDuration);
}

void st_PlayListParam::_PlayItemInfo::unpack(const ZDataPack &pack)
{
    resourceid = pack.value(QStringLiteral("resourceid")).toString();
    path = pack.value(QStringLiteral("path")).toString();
    playTimeType = pack.value(QStringLiteral("playTimeType"), 1).toInt();
    times = pack.value(QStringLiteral("times"), 1).toInt();
    llPlayDuration = pack.value(QStringLiteral("llPlayDuration"), 6000).toLongLong();
}

bool st_PlayListParam::_PlayItemInfo::operator==(const _PlayItemInfo &other) const
{
    return resourceid == other.resourceid && path == other.path && playTimeType == other.playTimeType
           && times == other.times && llPlayDuration == other.llPlayDuration;
}

st_PlayListParam::st_PlayListParam()
{
    type = MT_Playlist;
}

void st_PlayListParam::pack(ZDataPack &pack) const
{
    st_MediaInfoStru::pack(pack);
    ZRecordFields::pack(pack, *this);
}

void st_PlayListParam::unpack(const ZDataPack &pack)
{
    st_MediaInfoStru::unpack(pack);
    ZRecordFields::unpack(pack, *this);
}
