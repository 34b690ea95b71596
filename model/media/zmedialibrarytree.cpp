// The library tree of the media manager: its groups, the fixed top-level libraries and the
// queries over them.
#include "model/media/zmedialibrarytree.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

#include "base/core/zconsttables.h"
#include "base/core/zlanguagemanager.h"
#include "base/core/zmessageids.h"
#include "base/core/zmessages.h"
#include "base/core/zmsgengine.h"
#include "base/core/zpointrect.h"
#include "base/core/zsafeobjectregistry.h"
#include "model/media/imediaoutputs.h"
#include "model/media/iplaylistmedia.h"
#include "model/media/ipreplanmedia.h"
#include "model/media/st_preplanmediastru.h"
#include "model/media/zentrancemeidaitem.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmediaitembase.h"
#include "model/media/zmediaitemmap.h"
#include "model/media/zmediakindinfo.h"
#include "model/media/zmediamanager.h"
#include "platform/zconfig/zconfiger.h"
#include "model/media/zmediatypes.h"

namespace zmedialibrarytree {
const QString MediaLibraryGuid = QStringLiteral("{B7CB8181-E686-4D41-A7EC-7D686417FCDF}");
const QString ToolsLibraryGuid = QStringLiteral("{C5E17BEA-B0B0-4DD6-81F8-F22B9D9F2EB0}");
const QString PlaylistLibraryGuid = QStringLiteral("{324DEDC3-E7D4-41BC-BF3A-AFDE334C8AD2}");
const QString TemporaryLibraryGuid = QStringLiteral("{727B2C7C-4CE1-4429-85B0-49901F8E1EB8}");
const QString PrePlanLibraryGuid = QStringLiteral("{C8F8FDB3-7CFB-4CFC-95BA-21AA0FB72652}");
const QString EffectsLibraryGuid = QStringLiteral("{470E1DFA-3338-4CA2-81F9-C7B37603AE89}");
const QString KVPrePlanGroupGuid = QStringLiteral("{70A9AC15-202B-45C7-9183-E3028301B86D}");
const QString FirstPrePlanGroupGuid = QStringLiteral("{1C814772-A9C1-4AEF-AF09-D5E50CFE3989}");
// The program library: timeline pre-plans (data type 1) are saved into its folders
const QString ProgramLibraryGuid = QStringLiteral("{6A1F3C2E-9B47-4D8E-A1C5-2F7E0B9D4C63}");
const QString KeyPictureGroupGuid = QStringLiteral("{L5E17BEA-B0BW-4CC6-81F8-F22B9D9F2EB0}");

// Every "file" pack below the pack, at any depth.
void collectFilePacks(const ZDataPack &pack, QVector<ZDataPack> &files)
{
    for (const ZDataPack &child : pack.children()) {
        if (child.name() == QLatin1String("file"))
            files.append(child);
        collectFilePacks(child, files);
    }
}
} // namespace zmedialibrarytree

using namespace zmedialibrarytree;

ZMediaLibraryTree::ZMediaLibraryTree(ZMediaManager &owner, const ZMediaItemMap &items)
    : m_owner(owner)
    , m_items(items)
    , m_groupTypeNames({{1, ZMediaManager::tr("素材")},
                        {2, ZMediaManager::tr("播放列表")},
                        {4, ZMediaManager::tr("子节目")},
                        {8, ZMediaManager::tr("播放预案")},
                        {16, ZMediaManager::tr("小工具")},
                        {64, ZMediaManager::tr("特效")},
                        {128, ZMediaManager::tr("Zeta")},
                        {256, ZMediaManager::tr("节目")},
                        {512, ZMediaManager::tr("临时库")}})
    , m_root(new ZMediaGroup(ZSafeObjectRegistry::createGuid(), QStringLiteral("MediaRoot"),
                             ZMediaManager::RootGroupType))
{
}

ZMediaLibraryTree::~ZMediaLibraryTree()
{
    deleteRoot();
}

void ZMediaLibraryTree::deleteRoot()
{
    delete m_root;
    m_root = nullptr;
}

ZMediaGroup *ZMediaLibraryTree::createGroup(const QString &guid, const QString &name, int groupType, ZMediaNode *parent,
                                        int index, bool unfold, bool visible)
{
    ZSafeObjectRegistry *registry = ZSafeObjectRegistry::instance();
    if (registry->contains(guid))
        return dynamic_cast<ZMediaGroup *>(registry->find(guid));
    if (!parent)
        return nullptr;
    auto *group = new ZMediaGroup(guid, name, groupType);
    const bool bracketed = groupType == ZMediaManager::ToolsGroupType || groupType == ZMediaManager::EffectsGroupType;
    if (bracketed)
        group->beginUpdate();
    parent->addChild(group, index, true);
    group->setVisible(visible);
    switch (groupType) {
    case 1:
    case 32:
        group->setAcceptTypes(ZMediaKinds::kindsWith(ZMediaKindInfo::InMediaLibrary));
        break;
    case 2:
        group->setAcceptTypes(MT_Playlist);
        break;
    case 4:
        group->setAcceptTypes(MT_SubProgram);
        break;
    case 8:
    case ZMediaManager::ProgramGroupType:
        // Pre-plans only: the program library saves nothing else
        group->setAcceptTypes(MT_PrePlan);
        break;
    case 16:
        group->setAcceptTypes(MT_Entrance);
        break;
    case 64:
        group->setAcceptTypes(MT_Effect);
        break;
    case 128:
        group->setAcceptTypes(MT_Virtual | MT_NetworkStream);
        break;
    default:
        break;
    }
    group->setUnfold(unfold);
    zmsg::post<ZMsg::GroupCreated>(nullptr, group, false);
    if (groupType == ZMediaManager::ToolsGroupType) {
        // A copy: a creator may change the table while the group fills.
        const auto creators = EntranceCreators;
        for (const auto &entry : creators.pairs()) {
            if (entry.second)
                entry.second(group);
        }
    } else if (groupType == ZMediaManager::EffectsGroupType) {
        fillEffectGroup(group);
    }
    if (bracketed)
        group->endUpdate();
    return group;
}

void ZMediaLibraryTree::fillEffectGroup(ZMediaGroup *group)
{
    if (!group)
        return;
    // A copy: an entry's creation may process events that change the catalogue.
    const QList<EffectCatalogueEntry> catalogue = g_EffectStringList;
    for (const EffectCatalogueEntry &entry : catalogue) {
        ZMediaItemBase *item =
            m_owner.createEffectItem(group, ZSafeObjectRegistry::createGuid(), std::get<0>(entry), std::get<4>(entry));
        if (item)
            item->setThumbnail(QPixmap(std::get<1>(entry)), true);
    }
}

void ZMediaLibraryTree::createDefaultGroups(bool newProject)
{
    createGroup(MediaLibraryGuid, groupTypeName(1), 1, m_root, -1, false, true);
    createGroup(ToolsLibraryGuid, groupTypeName(16), 16, m_root, -1, false, true);
    createGroup(PlaylistLibraryGuid, groupTypeName(2), 2, m_root, -1, false, true);
    if (ZMediaGroup *temporary = createGroup(TemporaryLibraryGuid, groupTypeName(512), 512, m_root, -1,
                                             false, true))
        temporary->ZMediaNode::setVisible(false);
    ZMediaGroup *preplans = createGroup(PrePlanLibraryGuid, groupTypeName(8), 8, m_root, -1, false, true);
    if (!g_EffectStringList.isEmpty())
        createGroup(EffectsLibraryGuid, groupTypeName(64), 64, m_root, -1, false, true);
    // Made before a project's libraries are read, so that its stored program folders have a home
    createGroup(ProgramLibraryGuid, groupTypeName(ZMediaManager::ProgramGroupType), ZMediaManager::ProgramGroupType, m_root, -1,
                false, true);
    if (!newProject || !preplans)
        return;
    m_owner.addPrePlanGroupLocally(KVPrePlanGroupGuid, ZMediaManager::tr("主ZV"), preplans);
    m_owner.addPrePlanGroupLocally(FirstPrePlanGroupGuid, ZMediaManager::tr("预案组1"), preplans);
    ZMediaGroup *temporary = topGroup(ZMediaManager::TemporaryGroupType);
    const QMap<QString, QString> defaults = {{ZMediaManager::tr("实时节目"), QStringLiteral("Default_Preplan_Real")},
                                             {ZMediaManager::tr("预编节目"), QStringLiteral("Default_Preplan_Preedit")}};
    for (auto it = defaults.cbegin(); it != defaults.cend(); ++it) {
        ZDataPack program = prePlanLibrary()->makeProgramPack(ZSafeObjectRegistry::createGuid(), it.key(),
                                                              {ZSafeObjectRegistry::createGuid()});
        program.setValue(QStringLiteral("name"), it.key());
        program.setValue(QStringLiteral("bIsZeta"), false);
        st_PreplanMediaStru record;
        record.resourceid = it.value();
        record.name = it.key();
        record.type = MT_PrePlan;
        const int length = int(ZConfiger::instance()->getConfigInt64(QStringLiteral("SwitchEffLen")));
        record.inDuration = length;
        record.outDuration = length;
        program.setValue(QStringLiteral("from"), it.value());
        record.programs.appendChild(program);
        m_owner.createItemFromInfo(temporary, record);
    }
}

bool ZMediaLibraryTree::deleteGroup(ZMediaGroup *group)
{
    if (!group || !ZSafeObjectRegistry::instance()->isAlive(group))
        return false;
    bool failed = false;
    group->beginUpdate();
    const QList<ZMediaNode *> children = group->children();
    for (ZMediaNode *child : children) {
        if (child->nodeType() == ZMediaNode::GroupNode) {
            failed |= !deleteGroup(static_cast<ZMediaGroup *>(child));
        } else if (auto *entrance = qobject_cast<ZEntranceMeidaItem *>(child)) {
            // Entrances are not in the item map: they live as long as their group.
            group->removeChild(entrance, false);
            delete entrance;
        } else {
            failed |= !m_owner.removeItem(static_cast<ZMediaItemBase *>(child));
        }
    }
    group->endUpdate();
    if (failed)
        return false;
    if (m_currentGroup == group)
        m_currentGroup = nullptr;
    zmsg::post<ZMsg::GroupDeleting>(nullptr, group, false);
    if (ZMediaNode *parent = group->parentNode())
        parent->removeChild(group, false);
    group->unregister();
    delete group;
    return true;
}

ZMediaGroup *ZMediaLibraryTree::topGroup(int groupType) const
{
    for (ZMediaGroup *group : topGroups()) {
        if (group->groupType() == groupType)
            return group;
    }
    return nullptr;
}

QList<ZMediaGroup *> ZMediaLibraryTree::topGroups() const
{
    QList<ZMediaGroup *> groups;
    findGroups(m_root, groups, false);
    return groups;
}

ZMediaGroup *ZMediaLibraryTree::topGroupByName(const QString &name) const
{
    for (ZMediaGroup *group : topGroups()) {
        if (group->name() == name)
            return group;
    }
    return nullptr;
}

ZMediaGroup *ZMediaLibraryTree::currentGroup() const
{
    ZMediaGroup *group = m_currentGroup;
    return group && ZSafeObjectRegistry::instance()->isAlive(group) ? group : nullptr;
}

ZMediaGroup *ZMediaLibraryTree::keyPictureGroup()
{
    ZMediaGroup *library = topGroup(ZMediaManager::MediaGroupType);
    if (!library)
        return nullptr;
    const QString name = ZMediaManager::tr("主ZV2019214");
    for (int i = 0; i < library->childCount(); ++i) {
        ZMediaGroup *group = library->childGroupAt(i);
        if (group && group->name() == name) {
            group->setGuid(KeyPictureGroupGuid);
            return group;
        }
    }
    const QVariant result = m_owner.addGroupByCommand(KeyPictureGroupGuid, name, library->groupType(),
                                              library->guid(), library->childCount(), false, false);
    return qobject_cast<ZMediaGroup *>(result.value<QObject *>());
}

QVector<QPair<QString, ZPrePlanMediaItem *>> ZMediaLibraryTree::prePlanGroups() const
{
    QVector<QPair<QString, ZPrePlanMediaItem *>> pairs;
    ZMediaGroup *library = topGroup(ZMediaManager::PrePlanGroupType);
    if (!library)
        return pairs;
    for (int i = 0; i < library->childCount(); ++i) {
        ZMediaGroup *group = library->childGroupAt(i);
        if (!group)
            continue;
        for (ZMediaNode *child : group->children()) {
            if (auto *preplan = dynamic_cast<IPrePlanMedia *>(child))
                pairs.append(
                    {group->name() + QLatin1Char('-') + preplan->asMediaItem()->name(), preplan->asPrePlanItem()});
        }
    }
    return pairs;
}

QString ZMediaLibraryTree::nextPlaylistName() const
{
    ZMediaGroup *library = topGroup(ZMediaManager::PlaylistGroupType);
    const QString base = ZMediaManager::tr("播放列表");
    for (int number = 1;; ++number) {
        const QString name = base + QString::number(number);
        bool used = false;
        if (library) {
            for (ZMediaItemBase *item : library->collectMediaItems({}, false))
                used |= item->name() == name;
        }
        if (!used)
            return name;
    }
}

int ZMediaLibraryTree::kvPictureOption() const
{
    ZMediaGroup *group = currentGroup();
    if (!group || !group->isKVGroup())
        return 0;
    return ZConfiger::instance()->getConfigBool(QStringLiteral("RT_PIC_KV")) ? 2 : 1;
}

QList<ZMediaGroup *> ZMediaLibraryTree::allPrePlanGroups() const
{
    QList<ZMediaGroup *> groups;
    findGroups(topGroup(ZMediaManager::PrePlanGroupType), groups, true);
    return groups;
}

ZMediaGroup *ZMediaLibraryTree::currentLibGroup() const
{
    ZMediaGroup *group = m_currentLibGroup;
    return group && ZSafeObjectRegistry::instance()->isAlive(group) ? group : nullptr;
}

void ZMediaLibraryTree::clearPrePlanUsedMarks()
{
    ZMediaGroup *library = topGroup(ZMediaManager::PrePlanGroupType);
    if (!library)
        return;
    for (ZMediaItemBase *item : library->collectMediaItems({}, true)) {
        if (auto *preplan = dynamic_cast<IPrePlanMedia *>(item))
            preplan->setUsed(false);
    }
}

QList<ZMediaItemBase *> ZMediaLibraryTree::mediaOfLocalPrePlans() const
{
    QList<ZMediaItemBase *> found;
    const QList<PointRect> screens = mediaOutputs()->localScreenRegions();
    if (screens.isEmpty())
        return found;
    const auto add = [&found](ZMediaItemBase *item) {
        if (item && !found.contains(item))
            found.append(item);
    };
    const QList<std::shared_ptr<ZMediaItemBase>> items = m_items.values();
    for (const std::shared_ptr<ZMediaItemBase> &item : qAsConst(items)) {
        const auto *record = item && (item->mediaType() & MT_PrePlan)
                                 ? dynamic_cast<const st_PreplanMediaStru *>(&item->info())
                                 : nullptr;
        if (!record)
            continue;
        QVector<ZDataPack> files;
        zmedialibrarytree::collectFilePacks(record->programs, files);
        for (const ZDataPack &file : qAsConst(files)) {
            const PointRect position = pointRectFromString(file.value(QStringLiteral("position")).toString());
            const bool shown = std::any_of(screens.cbegin(), screens.cend(), [&position](const PointRect &screen) {
                return pointRectIntersects(position, screen, false);
            });
            if (!shown)
                continue;
            ZMediaItemBase *media = m_owner.findItem(file.value(QStringLiteral("resourceid")).toString());
            if (file.value(QStringLiteral("type")).toInt() == MT_Playlist) {
                if (auto *playlist = dynamic_cast<IPlayListMedia *>(media)) {
                    for (const QString &entry : playlist->entryGuids())
                        add(m_owner.findItem(entry));
                }
            } else {
                add(media);
            }
        }
    }
    return found;
}

void ZMediaLibraryTree::addDemoMedia()
{
    ZLanguageManager *languages = ZLanguageManager::instance();
    const QString own = languages->demoFolder();
    const QStringList folders = {own, QDir::cleanPath(own + QStringLiteral("/../../All/Demo"))};
    QStringList filters;
    for (int type : {1, 2, 4}) {
        for (const QString &extension : m_owner.extensionsOfType(type))
            filters << QStringLiteral("*.") + extension;
    }
    QStringList paths;
    for (const QString &folder : folders) {
        const QDir dir(folder);
        for (const QFileInfo &entry : dir.entryInfoList(filters))
            paths << entry.absoluteFilePath();
    }
    ZMediaGroup *library = topGroup(ZMediaManager::MediaGroupType);
    if (!library)
        return;
    m_owner.beginBatch();
    QStringList guids;
    for (int i = 0; i < paths.size(); ++i)
        guids << ZSafeObjectRegistry::createGuid();
    m_owner.addFilesLocally(library->guid(), paths, guids);
    m_owner.endBatch();
}

void ZMediaLibraryTree::applySwitchLength()
{
    const int length = int(ZConfiger::instance()->getConfigInt64(QStringLiteral("SwitchEffLen")));
    ZMediaGroup *temporary = topGroup(ZMediaManager::TemporaryGroupType);
    if (!temporary)
        return;
    for (ZMediaNode *child : temporary->children()) {
        auto *preplan = dynamic_cast<IPrePlanMedia *>(child);
        if (!preplan || preplan->cloneSource())
            continue;
        if (auto *record = dynamic_cast<st_PreplanMediaStru *>(&preplan->asMediaItem()->info())) {
            record->inDuration = length;
            record->outDuration = length;
        }
    }
}
