// The media library's sections of the project file: the five writers and the five readers.
#include "model/media/zmedialibraryfile.h"

#include "model/media/zmediaitemmap.h"
#include "model/media/zmediamanager.h"


#include "model/media/iplaylistmedia.h"
#include "model/media/ipreplanmedia.h"
#include "model/media/st_playlistparam.h"
#include "model/media/st_preplanmediastru.h"
#include "base/core/zconsttables.h"
#include "model/media/zcoremediauser.h"
#include "base/core/zdatapack.h"
#include "model/media/zfilewatcher.h"
#include "base/core/zfileinimanager.h"
#include "base/common/zmd5cachemanager.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmediaitembase.h"
#include "model/media/zmediaload.h"
#include "base/core/zsafeobjectregistry.h"
#include "model/media/zmediatypes.h"

namespace zmedialibraryfile {
// Group types that "Medialibs" leaves out: sub-programs, pre-plans, tools, effects, programs,
// the temporary library.
constexpr int NotInMediaLibs = 0x35C;
constexpr int CacherStopWaitMs = 5000;

// Every node below the parent, a node's own children right after it.
void collectNodes(const ZMediaNode *parent, QList<ZMediaNode *> &nodes)
{
    for (ZMediaNode *child : parent->children()) {
        nodes.append(child);
        collectNodes(child, nodes);
    }
}

QString guidOrFresh(const ZDataPack &pack)
{
    const QString guid = pack.value(QStringLiteral("guid")).toString();
    return guid.isEmpty() ? ZSafeObjectRegistry::createGuid() : guid;
}

ZMediaGroup *groupOfResult(const QVariant &result)
{
    return qobject_cast<ZMediaGroup *>(result.value<QObject *>());
}

// Detached from its parent and appended to the new one, both with notification.
void moveToEnd(ZMediaNode *node, ZMediaNode *parent)
{
    if (ZMediaNode *old = node->parentNode())
        old->removeChild(node, true);
    if (parent)
        parent->addChild(node, -1, true);
}

int languageSetting()
{
    return ZFileIniManager::getValue(QStringLiteral("Language"), 0).toInt();
}
} // namespace zmedialibraryfile

using namespace zmedialibraryfile;

ZMediaLibraryFile::ZMediaLibraryFile(ZMediaManager &owner, const ZMediaItemMap &items)
    : m_owner(owner)
    , m_items(items)
{
}

ZDataPack ZMediaLibraryFile::writeMediaLibs() const
{
    ZDataPack section;
    section.setName(QStringLiteral("Medialibs"));
    for (ZMediaGroup *group : m_owner.topGroups()) {
        if ((group->groupType() & ~NotInMediaLibs) == 0)
            continue;
        ZDataPack pack;
        group->writePack(pack);
        section.appendChild(pack);
    }
    return section;
}

ZDataPack ZMediaLibraryFile::writePreplanGroups(const QString &section, int groupType, const QString &groupPack) const
{
    ZDataPack result;
    result.setName(section);
    ZMediaGroup *library = m_owner.topGroup(groupType);
    if (!library)
        return result;
    const bool withSelection = groupType == ZMediaManager::PrePlanGroupType;
    ZMediaGroup *selected = m_owner.currentGroup();
    for (int i = 0; i < library->childCount(); ++i) {
        ZMediaGroup *group = library->childGroupAt(i);
        if (!group)
            continue;
        ZDataPack pack;
        pack.setName(groupPack);
        pack.setValue(QStringLiteral("name"), group->name());
        pack.setValue(QStringLiteral("guid"), group->guid());
        pack.setValue(QStringLiteral("visible"), group->isVisible());
        if (withSelection)
            pack.setValue(QStringLiteral("selected"), group == selected);
        for (ZMediaNode *child : group->children()) {
            auto *preplan = dynamic_cast<IPrePlanMedia *>(child);
            if (!preplan)
                continue;
            ZDataPack item;
            preplan->asMediaItem()->writePack(item);
            pack.appendChild(item);
        }
        result.appendChild(pack);
    }
    return result;
}

ZDataPack ZMediaLibraryFile::writePrePlanLib() const
{
    return writePreplanGroups(QStringLiteral("PrePlanLib"), ZMediaManager::PrePlanGroupType, QStringLiteral("prePlanGroup"));
}

ZDataPack ZMediaLibraryFile::writeProgramLib() const
{
    return writePreplanGroups(QStringLiteral("ProgramLib"), ZMediaManager::ProgramGroupType, QStringLiteral("programGroup"));
}

ZDataPack ZMediaLibraryFile::writeSubProgramLib() const
{
    return writePreplanGroups(QStringLiteral("SubProgramLib"), ZMediaManager::SubProgramGroupType, QStringLiteral("SubProgramGroup"));
}

ZDataPack ZMediaLibraryFile::writeTmpLib() const
{
    ZDataPack section;
    section.setName(QStringLiteral("TmpLib"));
    ZMediaGroup *temporary = m_owner.topGroup(ZMediaManager::TemporaryGroupType);
    if (!temporary)
        return section;
    for (ZMediaNode *child : temporary->children()) {
        auto *item = qobject_cast<ZMediaItemBase *>(child);
        if (!item)
            continue;
        // A temporary pre-plan is kept only while a program is open from it.
        auto *preplan = dynamic_cast<IPrePlanMedia *>(item);
        if (preplan && preplan->programs(false).isEmpty())
            continue;
        ZDataPack pack;
        item->writePack(pack);
        section.appendChild(pack);
    }
    return section;
}

void ZMediaLibraryFile::readMediaLibs(const ZDataPack &pack, bool merge, ZMediaGroup *parent)
{
    // The cacher's work and holds go first, so that a merge can remove what it held; its drop
    // runs as a task of its own, waited for a bounded time.
    prePlanLibrary()->clearCache(CacherStopWaitMs);
    QList<ZMediaItemBase *> oldItems;
    if (merge) {
        for (int type : {ZMediaManager::MediaGroupType, ZMediaManager::PlaylistGroupType}) {
            if (ZMediaGroup *library = m_owner.topGroup(type))
                oldItems += library->collectMediaItems({}, true);
        }
    }
    QList<ZMediaGroup *> keptGroups;
    QList<ZMediaItemBase *> keptItems;
    // The library's files mostly share a few folders: each folder is looked at on disk once
    ZMD5CacheManager *cache = ZMD5CacheManager::instance();
    if (cache)
        cache->beginBatch();
    // The items' thumbnails are asked for, and their files watched, once the read is over and
    // the event loop turns
    zmediaload::begin();
    readGroupPacks(pack, merge, keptGroups, keptItems, parent ? static_cast<ZMediaNode *>(parent) : m_owner.root());
    zmediaload::end();
    if (cache)
        cache->endBatch();
    if (!merge)
        return;
    QList<ZMediaItemBase *> playlists;
    QList<ZMediaItemBase *> others;
    for (ZMediaItemBase *item : qAsConst(oldItems)) {
        if (keptItems.contains(item))
            continue;
        if (item->mediaType() == MT_Playlist)
            playlists.prepend(item);
        else
            others.append(item);
    }
    ZSafeObjectRegistry *registry = ZSafeObjectRegistry::instance();
    for (ZMediaItemBase *item : playlists + others) {
        if (!registry->isAlive(item))
            continue;
        for (ZCoreMediaUser *watcher : item->watchers())
            watcher->unwatch(item);
        m_owner.removeItem(item);
    }
    QList<ZMediaNode *> nodes;
    collectNodes(m_owner.root(), nodes);
    QList<ZMediaGroup *> stale;
    for (ZMediaNode *node : qAsConst(nodes)) {
        auto *group = qobject_cast<ZMediaGroup *>(node);
        if (group && (group->groupType() & 0x3) && !keptGroups.contains(group))
            stale.append(group);
    }
    for (ZMediaGroup *group : qAsConst(stale)) {
        // A sub-group may have gone with its parent.
        if (registry->isAlive(group))
            m_owner.deleteGroup(group);
    }
}

void ZMediaLibraryFile::readGroupPacks(const ZDataPack &pack, bool merge, QList<ZMediaGroup *> &keptGroups,
                                   QList<ZMediaItemBase *> &keptItems, ZMediaNode *parent)
{
    ZSafeObjectRegistry *registry = ZSafeObjectRegistry::instance();
    for (const ZDataPack &child : pack.children()) {
        const QString kind = child.name();
        if (kind == QLatin1String("MediaGroup") || kind == QLatin1String("group")) {
            readMediaGroupPack(child, merge, keptGroups, keptItems, parent);
        } else if (kind == QLatin1String("file")) {
            // Only a merge looks for an item it has already
            const QString guid = merge ? child.value(QStringLiteral("resourceid")).toString() : QString();
            auto *known = !guid.isEmpty() ? m_owner.findItem(guid) : nullptr;
            ZMediaItemBase *item = nullptr;
            if (known && registry->isAlive(known)) {
                known->updateFromPack(child);
                moveToEnd(known, parent);
                keptItems.append(known);
                item = known;
            } else {
                item = m_owner.createItemFromPack(qobject_cast<ZMediaGroup *>(parent), child);
            }
            if (!item)
                continue;
            ZMediaGroup *group = item->parentGroup();
            if (group && group->guid() == KV2019_GROUP_ID)
                m_owner.setKeyPictureIdleAction(item, item->path());
        } else if (kind == QLatin1String("playlist")) {
            readPlaylistPack(child, merge, keptItems, parent);
        }
    }
}

void ZMediaLibraryFile::readMediaGroupPack(const ZDataPack &child, bool merge, QList<ZMediaGroup *> &keptGroups,
                                       QList<ZMediaItemBase *> &keptItems, ZMediaNode *parent)
{
    ZSafeObjectRegistry *registry = ZSafeObjectRegistry::instance();
    const QString name = child.value(QStringLiteral("name")).toString();
    QString guid = guidOrFresh(child);
    ZMediaGroup *group = nullptr;
    if (child.name() == QLatin1String("MediaGroup")) {
        auto *known = merge ? dynamic_cast<ZMediaGroup *>(registry->find(guid)) : nullptr;
        if (known) {
            keptGroups.append(known);
            known->setName(name);
            group = known;
        } else {
            const int type = child.value(QStringLiteral("type"), 0).toInt();
            group = m_owner.createGroup(guid, name, type, parent, -1, false, true);
            // A library group made during a merge is one the sender has: keep it.
            if (group && merge)
                keptGroups.append(group);
        }
    } else {
        const bool unfold = child.value(QStringLiteral("unfold")).toBool();
        const bool visible = child.value(QStringLiteral("visible")).toBool();
        auto *parentGroup = qobject_cast<ZMediaGroup *>(parent);
        const int type = parentGroup ? parentGroup->groupType() : ZMediaManager::MediaGroupType;
        if (name == QStringLiteral("主ZV2019214"))
            guid = KV2019_GROUP_ID;
        auto *known = merge ? dynamic_cast<ZMediaGroup *>(registry->find(guid)) : nullptr;
        if (known) {
            moveToEnd(known, parent);
            keptGroups.append(known);
            known->setName(name);
            group = known;
        } else {
            group = m_owner.createGroup(guid, name, type, parent, parent ? parent->childCount() : -1, unfold, visible);
            if (group)
                keptGroups.append(group);
        }
    }
    if (!group)
        return;
    // The group's views place its items once, at the end, not once per item read
    group->beginUpdate();
    readGroupPacks(child, merge, keptGroups, keptItems, group);
    group->endUpdate();
}

void ZMediaLibraryFile::readPlaylistPack(const ZDataPack &child, bool merge, QList<ZMediaItemBase *> &keptItems,
                                     ZMediaNode *parent)
{
    st_PlayListParam record;
    record.unpack(child);
    const QString guid = child.value(QStringLiteral("resourceid")).toString();
    auto *known = dynamic_cast<IPlayListMedia *>(guid.isEmpty() ? nullptr : m_owner.findItem(guid));
    if (merge && known) {
        known->updateFromParam(record);
        moveToEnd(known->asMediaItem(), parent);
        keptItems.append(known->asMediaItem());
    } else if (!known) {
        // Entries whose items are missing come into the media library under their saved GUIDs.
        ZMediaGroup *media = m_owner.topGroup(ZMediaManager::MediaGroupType);
        for (const st_PlayListParam::_PlayItemInfo &entry : qAsConst(record.file)) {
            if (media && !entry.resourceid.isEmpty() && !entry.path.isEmpty() && !m_owner.findItem(entry.resourceid))
                m_owner.addFileByCommand(media->guid(), entry.path, entry.resourceid);
        }
        ZMediaGroup *playlists = m_owner.topGroup(ZMediaManager::PlaylistGroupType);
        if (playlists && !guid.isEmpty() && !m_items.guidInUse(guid)) {
            ZMediaItemBase *made = playListMaker()->makePlayList(guid, record, playlists);
            if (m_owner.registerCreatedItem(made))
                known = dynamic_cast<IPlayListMedia *>(made);
        }
    }
    if (known)
        known->setMatchingSystemTime(record.matchingSystemTime);
}

void ZMediaLibraryFile::readPrePlanLib(const ZDataPack &pack, bool batch)
{
    ZMediaGroup *library = m_owner.topGroup(ZMediaManager::PrePlanGroupType);
    if (!library)
        return;
    QList<ZMediaNode *> stale;
    collectNodes(library, stale);
    QStringList names;
    for (const ZDataPack &child : pack.children())
        names << child.value(QStringLiteral("name")).toString();
    const QString kvName = ZMediaManager::tr("主ZV");
    if (!names.isEmpty()) {
        const int language = languageSetting();
        if (language == 1 && names.first() == QStringLiteral("主ZV"))
            names.first() = QStringLiteral("ZV");
        else if (language != 1 && names.first() == QLatin1String("ZV"))
            names.first() = kvName;
    }
    ZSafeObjectRegistry *registry = ZSafeObjectRegistry::instance();
    QList<ZMediaGroup *> bracketed;
    const QVector<ZDataPack> groupPacks = pack.children();
    for (int i = 0; i < groupPacks.size(); ++i) {
        const ZDataPack &groupPack = groupPacks.at(i);
        const QString name = names.at(i);
        const QString guid = name == kvName ? KV_GROUP_ID : guidOrFresh(groupPack);
        auto *group = dynamic_cast<ZMediaGroup *>(registry->find(guid));
        if (group) {
            stale.removeAll(group);
            group->setName(name);
        } else {
            group = groupOfResult(m_owner.addGroupLocally(guid, name, library->groupType(), library->guid(),
                                                  library->childCount()));
        }
        if (!group)
            continue;
        group->setSelected(groupPack.value(QStringLiteral("selected")).toBool());
        if (batch) {
            group->beginUpdate();
            bracketed.append(group);
        }
        group->setAcceptTypes(library->acceptTypes());
        const QVector<ZDataPack> preplanPacks = groupPack.children();
        for (int position = 0; position < preplanPacks.size(); ++position) {
            const ZDataPack &preplanPack = preplanPacks.at(position);
            const QString preplanGuid = preplanPack.value(QStringLiteral("guid")).toString();
            ZMediaItemBase *known = preplanGuid.isEmpty() ? nullptr : m_owner.findItem(preplanGuid);
            if (known && dynamic_cast<IPrePlanMedia *>(known)) {
                known->updateFromPack(preplanPack);
                stale.removeAll(known);
                if (ZMediaNode *old = known->parentNode())
                    old->removeChild(known, true);
                group->addChild(known, position, true);
                continue;
            }
            st_PreplanMediaStru record;
            record.unpack(preplanPack);
            if (auto *made = dynamic_cast<IPrePlanMedia *>(m_owner.createItemFromInfo(group, record)))
                made->setDataType(record.dataType);
        }
    }
    for (ZMediaNode *node : qAsConst(stale)) {
        if (!registry->isAlive(node))
            continue;
        if (auto *group = qobject_cast<ZMediaGroup *>(node))
            m_owner.deleteGroup(group);
        else
            m_owner.removeItem(static_cast<ZMediaItemBase *>(node));
    }
    for (ZMediaGroup *group : qAsConst(bracketed)) {
        if (registry->isAlive(group))
            group->endUpdate();
    }
}

void ZMediaLibraryFile::readProgramGroups(const ZDataPack &pack, int groupType)
{
    ZMediaGroup *library = m_owner.topGroup(groupType);
    if (!library)
        return;
    QStringList names;
    for (const ZDataPack &child : pack.children())
        names << child.value(QStringLiteral("name")).toString();
    if (!names.isEmpty()) {
        const int language = languageSetting();
        if (language == 1 && names.first() == QStringLiteral("主ZV"))
            names.first() = QStringLiteral("ZV");
        else if (language != 1 && names.first() == QLatin1String("ZV"))
            names.first() = QStringLiteral("主ZV");
    }
    const QVector<ZDataPack> groupPacks = pack.children();
    for (int i = 0; i < groupPacks.size(); ++i) {
        const ZDataPack &groupPack = groupPacks.at(i);
        const bool visible = groupPack.value(QStringLiteral("visible"), true).toBool();
        // Run locally: the sender of a project makes its own groups.
        ZMediaGroup *group = groupOfResult(m_owner.addGroupLocally(guidOrFresh(groupPack), names.at(i), library->groupType(),
                                                           library->guid(), library->childCount()));
        if (!group)
            continue;
        group->ZMediaNode::setVisible(visible);
        group->setAcceptTypes(library->acceptTypes());
        for (const ZDataPack &preplanPack : groupPack.children()) {
            if (preplanPack.name() != QLatin1String("PrePlan"))
                continue;
            st_PreplanMediaStru record;
            record.unpack(preplanPack);
            if (auto *made = dynamic_cast<IPrePlanMedia *>(m_owner.createItemFromInfo(group, record)))
                made->setDataType(record.dataType);
        }
    }
}

void ZMediaLibraryFile::readProgramLib(const ZDataPack &pack)
{
    readProgramGroups(pack, ZMediaManager::ProgramGroupType);
}

void ZMediaLibraryFile::readSubProgramLib(const ZDataPack &pack)
{
    readProgramGroups(pack, ZMediaManager::SubProgramGroupType);
}

void ZMediaLibraryFile::readTmpLib(const ZDataPack &pack)
{
    ZMediaGroup *temporary = m_owner.topGroup(ZMediaManager::TemporaryGroupType);
    ZSafeObjectRegistry *registry = ZSafeObjectRegistry::instance();
    for (const ZDataPack &child : pack.children()) {
        if (child.name() != QLatin1String("PrePlan"))
            continue;
        const QString guid = child.value(QStringLiteral("guid"), NULLPTR_GUID).toString();
        if (registry->contains(guid)) {
            const QString from = child.value(QStringLiteral("cloneFrom"), NULLPTR_GUID).toString();
            auto *source = dynamic_cast<IPrePlanMedia *>(registry->find(from));
            auto *clone = dynamic_cast<IPrePlanMedia *>(registry->find(guid));
            if (source && clone && source != clone)
                clone->relinkCloneSource(source);
            continue;
        }
        st_PreplanMediaStru record;
        record.unpack(child);
        if (auto *made = dynamic_cast<IPrePlanMedia *>(m_owner.createItemFromInfo(temporary, record)))
            made->setDataType(record.dataType);
    }
}
