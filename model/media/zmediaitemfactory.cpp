#include "model/media/zmediaitemfactory.h"

#include <QCoreApplication>

#include "base/core/zglobalinitializer.h"
#include "base/core/zmessageids.h"
#include "base/core/zmessages.h"
#include "base/core/zmsgengine.h"
#include "base/core/zpackfieldreader.h"
#include "base/core/zpointrect.h"
#include "base/core/zsafeobjectregistry.h"
#include "model/media/iplaylistmedia.h"
#include "model/media/ipreplanmedia.h"
#include "model/media/st_preplanmediastru.h"
#include "model/media/zcoresinglecoremediaitembase.h"
#include "model/media/zeffectmediaitem.h"
#include "model/media/zfilemediaitem.h"
#include "model/media/zfilewatcher.h"
#include "model/media/zimagemediaitem.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmediaitemmap.h"
#include "model/media/zmediakindinfo.h"
#include "model/media/zmedialog.h"
#include "model/media/zmediamanager.h"
#include "model/media/zmediaprobes.h"
#include "model/media/zmediatypes.h"

namespace zmediaitemfactory {
void logLine(const QString &text)
{
    logMediaWarning("ZMediaManager", text);
}
} // namespace zmediaitemfactory

using zmediaitemfactory::logLine;

ZMediaItemFactory::ZMediaItemFactory(ZMediaManager &owner, ZMediaItemMap &items, ZMediaProbes &probes)
    : m_owner(owner)
    , m_items(items)
    , m_probes(probes)
{
}

QString ZMediaItemFactory::freeGuid(const QString &guid, const char *what) const
{
    const QString itemGuid = guid.isEmpty() ? ZSafeObjectRegistry::createGuid() : guid;
    if (!m_items.guidInUse(itemGuid))
        return itemGuid;
    logLine(QStringLiteral("no %1 made under the GUID in use %2").arg(QLatin1String(what), itemGuid));
    return QString();
}

void ZMediaItemFactory::registerCreated(ZMediaItemBase *item)
{
    const int type = item->mediaType();
    if (!ZMediaKinds::has(type, ZMediaKindInfo::NoThumbnail))
        item->loadThumbnail();
    const std::shared_ptr<ZMediaItemBase> registered(item);
    m_items.insert(registered);
    if (ZMediaKinds::has(type, ZMediaKindInfo::FileBased))
        m_owner.fileWatcher()->addPath(item->path(), false);
    keepInterfaceAlive();
    zmsg::post<ZMsg::ItemCreated>(nullptr, item, false);
    if (ZMediaKinds::has(type, ZMediaKindInfo::InitAtOnce))
        m_owner.initNow(item);
    else
        m_probes.startNew(item, registered);
}

void ZMediaItemFactory::keepInterfaceAlive()
{
    if (m_lastEventTurn.isValid() && m_lastEventTurn.elapsed() < 50)
        return;
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    m_lastEventTurn.start();
}

bool ZMediaItemFactory::registerMade(ZMediaItemBase *item)
{
    if (!item)
        return false;
    if (m_items.contains(item->guid())) {
        logLine(QStringLiteral("an item under the GUID %1 is registered already").arg(item->guid()));
        return false;
    }
    registerCreated(item);
    return true;
}

ZMediaItemBase *ZMediaItemFactory::fromRecord(ZMediaGroup *group, const st_PreplanMediaStru &record, int index)
{
    if (m_items.guidInUse(record.resourceid)) {
        logLine(QStringLiteral("no pre-plan made under the GUID in use %1").arg(record.resourceid));
        return nullptr;
    }
    ZMediaItemBase *item = prePlanLibrary()->makePrePlan(group, record, index);
    registerCreated(item);
    return item;
}

ZMediaItemBase *ZMediaItemFactory::playlist(ZMediaGroup *group, const QString &guid, const QString &name,
                                            const QList<ZPlayListEntry> &entries)
{
    const QString itemGuid = freeGuid(guid, "playlist");
    if (itemGuid.isEmpty())
        return nullptr;
    ZMediaItemBase *playlist = playListMaker()->makePlayList(itemGuid, name);
    auto *list = dynamic_cast<IPlayListMedia *>(playlist);
    if (!list) {
        delete playlist;
        return nullptr;
    }
    for (const ZPlayListEntry &entry : entries)
        list->addPathEntry(entry);
    if (group)
        group->addChild(playlist, -1, false);
    registerCreated(playlist);
    return playlist;
}

ZMediaItemBase *ZMediaItemFactory::effect(ZMediaGroup *group, const QString &guid, int effectType,
                                          const QList<RenderEffectParam> &params)
{
    const QString itemGuid = freeGuid(guid, "effect entry");
    if (itemGuid.isEmpty())
        return nullptr;
    auto *item = new ZEffectMediaItem(itemGuid, group, effectType, params);
    registerCreated(item);
    return item;
}

ZMediaItemBase *ZMediaItemFactory::file(ZMediaGroup *group, const QString &guid, int mediaType, const QString &path)
{
    const QString itemGuid = freeGuid(guid, "item");
    if (itemGuid.isEmpty())
        return nullptr;
    ZFileMediaItem *item = mediaType == MT_Picture ? ZImageMediaItem::create(group, itemGuid, path, -1)
                                          : ZFileMediaItem::createForFile(group, itemGuid, mediaType, path, -1);
    registerCreated(item);
    return item;
}

IPrePlanMedia *ZMediaItemFactory::clonePrePlan(IPrePlanMedia *preplan, ZMediaGroup *group)
{
    if (!preplan)
        return nullptr;
    // A copy into the temporary library stays linked to its source.
    const bool temporary = !group || group->groupType() == ZMediaManager::TemporaryGroupType;
    return preplan->cloneInto({}, temporary ? nullptr : group);
}

ZMediaItemBase *ZMediaItemFactory::fromPack(ZMediaGroup *group, const ZDataPack &pack)
{
    const int type = ZPackFieldReader::toInt(pack.value(QStringLiteral("type")));
    const QString guid = pack.value(QStringLiteral("resourceid")).toString();
    ZMediaItemMap::Place place;
    if (!guid.isEmpty() && m_items.guidInUse(guid, place)) {
        logLine(QStringLiteral("no item made from a pack under the GUID in use %1").arg(guid));
        return nullptr;
    }
    // A second PowerPoint item of the same file is kept: the document bridge opens a file twice.
    const auto &creators = ZGlobalInitializer::instance()->mediaItemCreators();
    const auto creator = creators.constFind(type);
    if (creator == creators.cend() || !creator.value())
        return nullptr;
    ZMediaItemBase *item = creator.value()(pack);
    if (!item)
        return nullptr;
    // Its stored size and name are set before anyone hears of the item and before its
    // initialisation runs on the pool: nothing is told of a rename, no thread sees it change
    if (ZMediaKinds::has(type, ZMediaKindInfo::FileBased)) {
        item->info().size = ZPackFieldReader::toLongLong(pack.value(QStringLiteral("size")));
        item->rename(pack.value(QStringLiteral("name")).toString(), false);
    }
    if (group)
        group->addChild(item, -1, true);
    item->loadThumbnail();
    const std::shared_ptr<ZMediaItemBase> registered(item);
    m_items.insertAt(registered, guid, place);
    if (type == MT_ImageSequence)
        m_owner.initNow(item);
    else
        m_probes.startNew(item, registered);
    if (ZMediaKinds::has(type, ZMediaKindInfo::FileBased)) {
        if (!item->path().isEmpty())
            m_owner.fileWatcher()->addPath(item->path(), type == MT_ImageSequence);
    }
    auto *single = dynamic_cast<ZCoreSingleCoreMediaItemBase *>(item);
    if (single && pack.value(QStringLiteral("bAlwaysOpen")).toBool())
        m_owner.requestAlwaysOpen(item->guid(), true);
    if (!group || group->isVisible()) {
        zmsg::post<ZMsg::ItemCreated>(nullptr, item, false);
        keepInterfaceAlive();
    }
    for (const ZDataPack &child : pack.children()) {
        if (child.name() == QLatin1String("split"))
            readSplitPieces(item, child.value(QStringLiteral("value")).toString());
    }
    return item;
}

void ZMediaItemFactory::readSplitPieces(ZMediaItemBase *source, const QString &value)
{
    if (dynamic_cast<ZCoreSingleCoreMediaItemBase *>(source)) {
        m_owner.requestAlwaysOpen(source->guid(), true);
        source->setRealThumbnailSize(240, 112);
        source->enableRealThumbnail(true, 1000);
    }
    // "x,y,w,h,guid,name;" per piece; the numbers in the writer's 'g' form.
    for (const QString &record : value.split(QLatin1Char(';'))) {
        const QStringList fields = record.split(QLatin1Char(','));
        if (fields.size() <= 5)
            continue;
        const PointD origin{fields.at(0).toDouble(), fields.at(1).toDouble()};
        const PointRect region =
            pointRectMakeRotated(origin, 0.0f, float(fields.at(2).toDouble()), float(fields.at(3).toDouble()));
        m_owner.createSplitPiece(fields.at(4), fields.at(5), source, region);
    }
    m_owner.syncSplitInputs();
    source->setVisible(false);
}
