#include "model/media/zentrancemeidaitem.h"

#include "model/media/zmediagroup.h"
#include "model/media/zmediakindinfo.h"
#include "model/media/zmodelmediainit.h"
#include "model/media/zmediatypes.h"

QMap<int, ZEntranceMeidaItem::Maker> ZEntranceMeidaItem::_Instancer;

ZEntranceMeidaItem::ZEntranceMeidaItem(const QString &guid, const st_EntryMeidaInfo &info)
    : ZCorelessNode<ZMediaItemBase>(MT_Entrance, guid, info.name), m_ei(info)
{
    setMimeText(QStringLiteral("zmedia/entrance"));
    setColor(info.color);
    setIconPath(info.iconPath);
}

ZMediaItemBase *ZEntranceMeidaItem::create(FriendAccess<ZMediaManager> key, const st_EntryMeidaInfo &info,
                                           ZMediaGroup *group, const QString &guid, const Maker &maker)
{
    Q_UNUSED(key)
    auto *item = new ZEntranceMeidaItem(guid, info);
    _Instancer.insert(info.type, maker);
    if (group)
        group->addChild(item, -1, false);
    return item;
}

ZOrderMap<int, std::function<void(ZMediaGroup *)>> &ZEntranceMeidaItem::entranceCreators()
{
    return EntranceCreators;
}

int ZEntranceMeidaItem::displayType(const ZMediaItemBase *item)
{
    if (const auto *entrance = qobject_cast<const ZEntranceMeidaItem *>(item))
        return entrance->m_ei.type;
    return item ? item->mediaType() : 0;
}

ZMediaItemBase *ZEntranceMeidaItem::instance(ZMediaGroup *group, const QString &guid) const
{
    const auto it = _Instancer.constFind(m_ei.type);
    if (it == _Instancer.cend())
        return nullptr;
    return it.value()(guid, group);
}

QString ZEntranceMeidaItem::typeName() const
{
    return ZMediaItemBase::typeName(m_ei.type);
}

void ZEntranceMeidaItem::updateFromPack(const ZDataPack &pack)
{
    Q_UNUSED(pack)
}

void registerEntranceKind()
{
    // Entrances are made by their creators (entranceCreators), never from a pack.
    ZMediaKindInfo kind =
        ZMediaKindInfo::plain(MT_Entrance, "", QT_TRANSLATE_NOOP("ZMediaItemBase", "资源快捷入口"),
                              ZMediaKindInfo::InitAtOnce | ZMediaKindInfo::NoDuration | ZMediaKindInfo::Undeletable |
                                  ZMediaKindInfo::HasFileLocation | ZMediaKindInfo::AspectChoice);
    ZMediaKinds::registerKind(kind);
}
