#include "model/media/zmediamanager.h"

#include <QFileInfo>

#include "model/media/ipreplanmedia.h"
#include "playbacktypes.h"
#include "model/media/st_preplanmediastru.h"
#include "model/media/zcapturedevices.h"
#include "zconfiger.h"
#include "base/core/zconsttables.h"
#include "model/media/zeffectmediaitem.h"
#include "model/media/zentrancemeidaitem.h"
#include "model/media/zfilewatcher.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmediaitembase.h"
#include "base/core/zmsgengine.h"
#include "model/media/zordermap.h"
#include "base/core/zsafeobjectregistry.h"
#include "base/core/zutility.h"
#include "base/core/zvideoplayerloader.h"
#include "base/core/zmessageids.h"
#include "model/media/zmediakindinfo.h"

namespace zmediamanager {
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

} // namespace zmediamanager

ZMediaManager::ZMediaManager()
{
    autoRelease = true;
    m_groupTypeNames = {{1, tr("素材")},     {2, tr("播放列表")}, {4, tr("子节目")},
                        {8, tr("播放预案")}, {16, tr("小工具")},  {64, tr("特效")},
                        {128, tr("Zeta")},   {256, tr("节目")},   {512, tr("临时库")}};
    m_endModeNames = {{0, tr(" 停止播放")},
                      {1, tr(" 定格在最后一帧")},
                      {2, tr(" 切换到下一个预案")},
                      {3, tr(" 切换到指定预案")},
                      {4, tr(" 循环播放")}};
    m_playTimeNames = {{0, tr(" 循环播放")}, {1, tr(" 播放指定时长")}, {2, tr(" 播放指定次数")}};
    m_root = new ZMediaGroup(ZSafeObjectRegistry::createGuid(), QStringLiteral("MediaRoot"), RootGroupType);
    // The capture items of a project find their devices in these lists
    refreshCaptureDevices();
    ZMsgEngine *messages = ZMsgEngine::instance();
    for (int id : {ZMsg::PictureOptChanged, ZMsg::RemoveItem, ZMsg::SettingsChanged, ZMsg::ProjectClosed})
        messages->subscribe(this, id);
    m_pool.setMaxThreadCount(4);
    // A library's probes wait here by the thousand while a project opens
    m_running.reserve(4096);
    m_watcher = new ZFileWatcher(this);
    connect(m_watcher, &ZFileWatcher::fileChanged, this, &ZMediaManager::onMediaSystemFileChanged);
    announceMade();
}

ZMediaManager::~ZMediaManager()
{
    m_pool.clear();
    m_pool.waitForDone();
    {
        std::unique_lock<std::mutex> lock(m_coreMutex);
        m_cores.clear();
    }
    delete m_root;
}

QString ZMediaManager::typeName(int mediaType)
{
    return ZMediaKinds::libraryName(mediaType);
}

int ZMediaManager::typeFlags(int mediaType)
{
    return ZMediaKinds::typeFlags(mediaType);
}

int ZMediaManager::mediaTypeOfFile(const QString &path)
{
    if (const int bySuffix = ZConstTables::mediaTypeOfFile(path))
        return bySuffix;
    ZVideoPlayerLoader *loader = ZVideoPlayerLoader::activeLoader();
    FILE_INFO info{};
    if (!loader || loader->getFileInfo(path, &info) == 0)
        return 0;
    const int type = info.videoCount > 0 ? 1 : (info.audioCount > 0 ? 2 : 0);
    releaseMediaFileInfo(info, loader);
    return type;
}

QStringList ZMediaManager::extensionsOfType(int mediaType)
{
    return ZConstTables::extensionsOfType(mediaType);
}

QStringList ZMediaManager::allExtensions()
{
    QStringList filters;
    for (const QString &extension : ZConstTables::allExtensions())
        filters << QStringLiteral("*.") + extension;
    return filters;
}

ZMediaGroup *ZMediaManager::createGroup(const QString &guid, const QString &name, int groupType, ZMediaNode *parent,
                                        int index, bool unfold, bool visible)
{
    ZSafeObjectRegistry *registry = ZSafeObjectRegistry::instance();
    if (registry->contains(guid))
        return dynamic_cast<ZMediaGroup *>(registry->find(guid));
    if (!parent)
        return nullptr;
    auto *group = new ZMediaGroup(guid, name, groupType);
    const bool bracketed = groupType == ToolsGroupType || groupType == EffectsGroupType;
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
    case ProgramGroupType:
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
        group->setAcceptTypes(0x4000080);
        break;
    default:
        break;
    }
    group->setUnfold(unfold);
    ZMsgEngine::instance()->postData(ZMsg::GroupCreated, group, false);
    if (groupType == ToolsGroupType) {
        // A copy: a creator may change the table while the group fills.
        const auto creators = EntranceCreators;
        for (const auto &entry : creators.pairs()) {
            if (entry.second)
                entry.second(group);
        }
    } else if (groupType == EffectsGroupType) {
        fillEffectGroup(group);
    }
    if (bracketed)
        group->endUpdate();
    return group;
}

void ZMediaManager::fillEffectGroup(ZMediaGroup *group)
{
    if (!group)
        return;
    // A copy: an entry's creation may process events that change the catalogue.
    const QList<EffectCatalogueEntry> catalogue = g_EffectStringList;
    for (const EffectCatalogueEntry &entry : catalogue) {
        ZMediaItemBase *item =
            createEffectItem(group, ZSafeObjectRegistry::createGuid(), std::get<0>(entry), std::get<4>(entry));
        if (item)
            item->setThumbnail(QPixmap(std::get<1>(entry)), true);
    }
}

void ZMediaManager::createDefaultGroups(bool newProject)
{
    createGroup(zmediamanager::MediaLibraryGuid, groupTypeName(1), 1, m_root, -1, false, true);
    createGroup(zmediamanager::ToolsLibraryGuid, groupTypeName(16), 16, m_root, -1, false, true);
    createGroup(zmediamanager::PlaylistLibraryGuid, groupTypeName(2), 2, m_root, -1, false, true);
    if (ZMediaGroup *temporary = createGroup(zmediamanager::TemporaryLibraryGuid, groupTypeName(512), 512, m_root, -1,
                                             false, true))
        temporary->ZMediaNode::setVisible(false);
    ZMediaGroup *preplans = createGroup(zmediamanager::PrePlanLibraryGuid, groupTypeName(8), 8, m_root, -1, false, true);
    if (!g_EffectStringList.isEmpty())
        createGroup(zmediamanager::EffectsLibraryGuid, groupTypeName(64), 64, m_root, -1, false, true);
    // Made before a project's libraries are read, so that its stored program folders have a home
    createGroup(zmediamanager::ProgramLibraryGuid, groupTypeName(ProgramGroupType), ProgramGroupType, m_root, -1,
                false, true);
    if (!newProject || !preplans)
        return;
    addPrePlanGroupLocally(zmediamanager::KVPrePlanGroupGuid, tr("主ZV"), preplans);
    addPrePlanGroupLocally(zmediamanager::FirstPrePlanGroupGuid, tr("预案组1"), preplans);
    ZMediaGroup *temporary = topGroup(TemporaryGroupType);
    const QMap<QString, QString> defaults = {{tr("实时节目"), QStringLiteral("Default_Preplan_Real")},
                                             {tr("预编节目"), QStringLiteral("Default_Preplan_Preedit")}};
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
        createItemFromInfo(temporary, record);
    }
}

bool ZMediaManager::deleteGroup(ZMediaGroup *group)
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
            failed |= !removeItem(static_cast<ZMediaItemBase *>(child));
        }
    }
    group->endUpdate();
    if (failed)
        return false;
    if (m_currentGroup == group)
        m_currentGroup = nullptr;
    ZMsgEngine::instance()->postData(ZMsg::GroupDeleting, group, false);
    if (ZMediaNode *parent = group->parentNode())
        parent->removeChild(group, false);
    group->unregister();
    delete group;
    return true;
}

ZMediaGroup *ZMediaManager::topGroup(int groupType) const
{
    for (ZMediaGroup *group : topGroups()) {
        if (group->groupType() == groupType)
            return group;
    }
    return nullptr;
}

QList<ZMediaGroup *> ZMediaManager::topGroups() const
{
    QList<ZMediaGroup *> groups;
    findGroups(m_root, groups, false);
    return groups;
}

ZMediaGroup *ZMediaManager::topGroupByName(const QString &name) const
{
    for (ZMediaGroup *group : topGroups()) {
        if (group->name() == name)
            return group;
    }
    return nullptr;
}

ZMediaGroup *ZMediaManager::currentGroup() const
{
    ZMediaGroup *group = m_currentGroup;
    return group && ZSafeObjectRegistry::instance()->isAlive(group) ? group : nullptr;
}

ZMediaGroup *ZMediaManager::keyPictureGroup()
{
    ZMediaGroup *library = topGroup(MediaGroupType);
    if (!library)
        return nullptr;
    const QString name = tr("主ZV2019214");
    for (int i = 0; i < library->childCount(); ++i) {
        ZMediaGroup *group = library->childGroupAt(i);
        if (group && group->name() == name) {
            group->setGuid(zmediamanager::KeyPictureGroupGuid);
            return group;
        }
    }
    const QVariant result = addGroupByCommand(zmediamanager::KeyPictureGroupGuid, name, library->groupType(),
                                              library->guid(), library->childCount(), false, false);
    return qobject_cast<ZMediaGroup *>(result.value<QObject *>());
}

ZMediaItemBase *ZMediaManager::findItem(const QString &guid) const
{
    // Items are registered under their GUID, which is their record's resource id
    std::unique_lock<std::mutex> lock(m_itemMutex);
    const auto found = m_items.constFind(guid);
    if (found == m_items.cend() || !found.value() || found.value()->info().resourceid != guid)
        return nullptr;
    return found.value().get();
}

ZMediaItemBase *ZMediaManager::findItemByPath(const QString &path) const
{
    std::unique_lock<std::mutex> lock(m_itemMutex);
    for (const auto &item : m_items) {
        if (item && item->path() == path)
            return item.get();
    }
    return nullptr;
}

bool ZMediaManager::containsPath(const QString &path) const
{
    QString wanted = path;
    wanted.replace(QLatin1Char('\\'), QLatin1Char('/'));
    for (const auto &item : m_items) {
        if (!item)
            continue;
        QString own = item->path();
        own.replace(QLatin1Char('\\'), QLatin1Char('/'));
        if (own == wanted)
            return true;
    }
    return false;
}

QList<ZMediaItemBase *> ZMediaManager::itemsOfTypes(int typeMask) const
{
    const ZMediaGroup *temporary = topGroup(TemporaryGroupType);
    QList<ZMediaItemBase *> found;
    for (const auto &item : m_items) {
        if (item && (item->mediaType() & typeMask) && (!temporary || item->parentNode() != temporary))
            found.append(item.get());
    }
    return found;
}

QVector<QPair<QString, ZPrePlanMediaItem *>> ZMediaManager::prePlanGroups() const
{
    QVector<QPair<QString, ZPrePlanMediaItem *>> pairs;
    ZMediaGroup *library = topGroup(PrePlanGroupType);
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

QString ZMediaManager::nextPlaylistName() const
{
    ZMediaGroup *library = topGroup(PlaylistGroupType);
    const QString base = tr("播放列表");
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

int ZMediaManager::kvPictureOption() const
{
    ZMediaGroup *group = currentGroup();
    if (!group || !group->isKVGroup())
        return 0;
    return ZConfiger::instance()->getConfigBool(QStringLiteral("RT_PIC_KV")) ? 2 : 1;
}

int ZMediaManager::itemCount() const
{
    std::unique_lock<std::mutex> lock(m_itemMutex);
    return m_items.size();
}

ZMediaItemBase *ZMediaManager::currentItem() const
{
    return m_currentItem.data();
}

void ZMediaManager::setCurrentItem(ZMediaItemBase *item)
{
    m_currentItem = item;
}
