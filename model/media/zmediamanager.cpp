#include "model/media/zmediamanager.h"

#include <QFileInfo>

#include "base/core/zconsttables.h"
#include "base/core/zdatapack.h"
#include "base/core/zmessageids.h"
#include "base/core/zmessages.h"
#include "base/core/zmsgengine.h"
#include "base/core/zreleaselist.h"
#include "base/core/zsafeobjectregistry.h"
#include "base/core/zutility.h"
#include "base/core/iengineaccess.h"
#include "engine/core/izorvanemedia.h"
#include "model/media/ipreplanmedia.h"
#include "model/media/st_preplanmediastru.h"
#include "model/media/zcapturedevices.h"
#include "model/media/zfilewatcher.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmediaitembase.h"
#include "model/media/zmediakindinfo.h"
#include "model/media/zmedialog.h"
#include "engine/playback/playbacktypes.h"

ZMediaManager::ZMediaManager()
{
    autoRelease = true;
    m_endModeNames = {{0, tr(" 停止播放")},
                      {1, tr(" 定格在最后一帧")},
                      {2, tr(" 切换到下一个预案")},
                      {3, tr(" 切换到指定预案")},
                      {4, tr(" 循环播放")}};
    m_playTimeNames = {{0, tr(" 循环播放")}, {1, tr(" 播放指定时长")}, {2, tr(" 播放指定次数")}};
    // The capture items of a project find their devices in these lists
    refreshCaptureDevices();
    ZMsgEngine *messages = ZMsgEngine::instance();
    for (int id : {ZMsg::PictureOptChanged, ZMsg::RemoveItem, ZMsg::SettingsChanged, ZMsg::ProjectClosed})
        messages->subscribe(this, id);
    m_watcher = new ZFileWatcher(this);
    connect(m_watcher, &ZFileWatcher::fileChanged, this, [this](const QString &path, bool exists) {
        m_fileEvents.onFileChanged(path, exists);
        emit mediaFileChanged(path, exists);
    });
    announceMade();
}

ZMediaManager::~ZMediaManager()
{
    m_probes.stop();
    m_cores.clear();
    m_tree.deleteRoot();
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
    IEngineAccess *loader = activeEngineAccess();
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

void ZMediaManager::initNow(ZCoreMediaCreator *node)
{
    if (node)
        node->initMedia();
}

void ZMediaManager::registerCore(IZorvaneMedia *core, ZCoreMediaCreator *creator)
{
    auto *item = dynamic_cast<ZMediaItemBase *>(creator);
    if (!core || !item)
        return;
    std::shared_ptr<ZMediaItemBase> shared = m_items.shared(item->guid());
    if (shared.get() != item) {
        // An item made outside the map is found but not kept alive by the registry.
        shared = std::shared_ptr<ZMediaItemBase>(item, [](ZMediaItemBase *) {});
    }
    if (!m_cores.insert(core, shared))
        return;
    zmsg::post<ZMsg::CoreRegistered>(nullptr, static_cast<IZorvaneRenderObject *>(core), true);
}

void ZMediaManager::unregisterCore(IZorvaneMedia *core)
{
    std::shared_ptr<ZMediaItemBase> dropped = m_cores.take(core);
    if (!dropped)
        return;
    zmsg::post<ZMsg::CoreUnregistered>(nullptr, static_cast<IZorvaneRenderObject *>(core), true);
    // The caller is the item itself, inside its own release: a last reference goes later, on
    // the main thread.
    QMetaObject::invokeMethod(
        this, [kept = std::move(dropped)]() mutable { kept.reset(); }, Qt::QueuedConnection);
}

bool ZMediaManager::removeItem(ZMediaItemBase *item)
{
    if (!item)
        return false;
    if (!item->tryLockForWrite())
        return false;
    item->unlock();
    m_probes.drop(item);
    if (item->hasCore() || item->hasWatchers())
        return false;
    // Looked up first: an item not in the map is left as it is.
    const std::shared_ptr<ZMediaItemBase> kept = m_items.shared(item->guid());
    if (kept.get() != item)
        return false;
    item->markRemoved();
    zmsg::post<ZMsg::ItemRemoving>(item, item, false);
    if (ZMediaNode *parent = item->parentNode())
        parent->removeChild(item, false);
    zmsg::post<ZMsg::ItemDetached>(nullptr, item, false);
    item->unregister();
    item->flushPostedEvents();
    m_items.remove(item->guid());
    m_watcher->removePath(item->path());
    item->releaseOwnedRects();
    item->ZCoreMediaUser::releaseAllCores();
    if (auto *preplan = dynamic_cast<IPrePlanMedia *>(item)) {
        if (m_currentItem == item)
            m_currentItem = nullptr;
        forgetPrePlan(preplan);
        if (preplan->kvShortcut() != -1) {
            // Its main-ZV key is free from now on (the key stays registered: pressed, it finds
            // no pre-plan).
            ZConstTables::releaseKVShortcuts(item->guid());
            zmsg::post<ZMsg::ShortcutsChanged>(nullptr, true);
        }
        // Its registered clones take its source, in the map's order; the pre-plan's own list
        // names them, so a close of thousands walks no map per pre-plan
        QList<IPrePlanMedia *> clones = preplan->linkedClones();
        std::sort(clones.begin(), clones.end(),
                  [](IPrePlanMedia *a, IPrePlanMedia *b) { return a->asMediaItem()->guid() < b->asMediaItem()->guid(); });
        for (IPrePlanMedia *clone : qAsConst(clones)) {
            const bool registered = m_items.shared(clone->asMediaItem()->guid()).get() == clone->asMediaItem();
            if (registered && clone->cloneSource() == preplan)
                clone->relinkCloneSource(preplan->cloneSource());
        }
        preplan->relinkCloneSource(nullptr);
    }
    return true;
}

void ZMediaManager::clear()
{
    if (!m_probes.stopAll(ClearWaitMs))
        logMediaWarning("ZMediaManager", QStringLiteral("probes still running after %1 ms").arg(ClearWaitMs));
    // Every main-ZV shortcut lets go of its pre-plan.
    for (auto it = g_KVShortcutItems.begin(); it != g_KVShortcutItems.end(); ++it) {
        if (it.value().isEmpty())
            continue;
        it.value().clear();
        prePlanLibrary()->unregisterShortcut(it.key());
    }
    zmsg::post<ZMsg::ShortcutsChanged>(nullptr, true);
    QList<ZMediaItemBase *> preplans;
    QList<ZMediaItemBase *> playlists;
    QList<ZMediaItemBase *> others;
    for (const auto &item : m_items.values()) {
        if (!item)
            continue;
        if (item->mediaType() == MT_PrePlan)
            preplans.append(item.get());
        else if (item->mediaType() == MT_Playlist)
            playlists.append(item.get());
        else
            others.append(item.get());
    }
    int removed = 0;
    for (ZMediaItemBase *item : preplans + playlists + others) {
        removeItem(item);
        if (++removed % 100 == 0)
            reportCloseProgress();
    }
    for (ZMediaGroup *group : topGroups())
        deleteGroup(group);
    m_watcher->clear();
    const QMap<QString, std::shared_ptr<ZMediaItemBase>> left = m_items.takeAll();
    if (!left.isEmpty())
        logMediaWarning("ZMediaManager", QStringLiteral("Medias is not empty: %1 items left by clear").arg(left.size()));
    for (const auto &item : left) {
        if (item && item->parentNode())
            item->parentNode()->removeChild(item.get(), false);
    }
    // A probe still running keeps its item through the job's reference until it ends.
}

void ZMediaManager::beginBatch()
{
    if (m_batchDepth++ == 0)
        zmsg::post<ZMsg::BatchBegins>(nullptr, false);
}

void ZMediaManager::endBatch()
{
    m_batchDepth = qMax(0, m_batchDepth - 1);
    if (m_batchDepth == 0)
        zmsg::post<ZMsg::BatchEnds>(nullptr, false);
}

void ZMediaManager::watchMediaFile(const QString &path)
{
    m_watcher->addPath(path, false);
}

void ZMediaManager::watchMediaDirectory(const QString &folder)
{
    m_watcher->watchDirectory(folder);
}

void ZMediaManager::unwatchMediaFile(const QString &path)
{
    m_watcher->removePath(path);
}

void ZMediaManager::checkDriveFiles(const QString &path)
{
    m_watcher->checkDrive(path);
}

void ZMediaManager::onUDiskStateChanged(const QString &drive, bool arrived)
{
    Q_UNUSED(arrived)
    m_watcher->slotDirectoryChanged(drive);
}

QString ZMediaManager::endModeIcon(int mode) const
{
    switch (mode) {
    case 0:
        return QStringLiteral(":/prePlanInfo/Resources/prePlanInfo/btn_zanting_nor.png");
    case 1:
        return QStringLiteral(":/prePlanInfo/Resources/prePlanInfo/btn_zuihou_nor.png");
    case 2:
        return QStringLiteral(":/prePlanInfo/Resources/prePlanInfo/btn_xiayige_nor.png");
    case 3:
        return QStringLiteral(":/prePlanInfo/Resources/prePlanInfo/btn_tiaozhuan_nor.png");
    default:
        return QString();
    }
}

QVariant ZMediaManager::addFileByCommand(const QString &groupGuid, const QString &path, const QString &guid)
{
    QVariant result;
    emit addFilesRequested(groupGuid, {path}, {guid}, true, &result);
    return result;
}

QVariant ZMediaManager::addGroupByCommand(const QString &guid, const QString &name, int groupType,
                                          const QString &parentGuid, int position, bool unfold, bool visible)
{
    QVariant result;
    emit addGroupRequested(guid, name, groupType, parentGuid, position, unfold, visible, true, &result);
    return result;
}

QVariant ZMediaManager::addFilesLocally(const QString &groupGuid, const QStringList &paths, const QStringList &guids)
{
    QVariant result;
    emit addFilesRequested(groupGuid, paths, guids, false, &result);
    return result;
}

QVariant ZMediaManager::addGroupLocally(const QString &guid, const QString &name, int groupType,
                                        const QString &parentGuid, int position)
{
    QVariant result;
    emit addGroupRequested(guid, name, groupType, parentGuid, position, false, true, false, &result);
    return result;
}

QVariant ZMediaManager::addPrePlanGroupLocally(const QString &guid, const QString &name, ZMediaGroup *parent)
{
    QVariant result;
    emit addPrePlanGroupRequested(guid, name, parent, &result);
    return result;
}

void ZMediaManager::requestAlwaysOpen(const QString &guid, bool on)
{
    emit alwaysOpenRequested(guid, on);
}

namespace zmediamanager {
std::function<void(ZMediaManager *)> &madeHook()
{
    static std::function<void(ZMediaManager *)> hook;
    return hook;
}
} // namespace zmediamanager

void ZMediaManager::setMadeHook(const std::function<void(ZMediaManager *)> &hook)
{
    zmediamanager::madeHook() = hook;
}

void ZMediaManager::announceMade()
{
    if (const std::function<void(ZMediaManager *)> &hook = zmediamanager::madeHook())
        hook(this);
}

void ZMediaManager::customEvent(QEvent *event)
{
    switch (int(event->type())) {
    case ZMsg::SettingsChanged:
        if (zmsg::read<ZMsg::SettingsChanged>(event).value_or(QStringList()).contains(QStringLiteral("SwitchEffLen")))
            m_tree.applySwitchLength();
        break;
    case ZMsg::ProjectClosed:
        for (ZMediaItemBase *item : itemsOfTypes(MT_PrePlan)) {
            if (auto *preplan = dynamic_cast<IPrePlanMedia *>(item))
                preplan->rebuildPacks();
        }
        break;
    case ZMsg::PictureOptChanged:
        m_fileEvents.onPictureOptChanged(zmsg::read<ZMsg::PictureOptChanged>(event));
        break;
    case ZMsg::RemoveItem: {
        const QString guid = zmsg::read<ZMsg::RemoveItem>(event).value_or(QString());
        auto *item = dynamic_cast<ZMediaItemBase *>(ZSafeObjectRegistry::instance()->find(guid));
        if (item)
            removeItem(item);
        break;
    }
    default:
        break;
    }
    event->accept();
}

bool ZMediaManager::isNodeAlive(ZMediaNode *node) const
{
    return node && ZSafeObjectRegistry::instance()->isAlive(node);
}

ZMediaItemBase *ZMediaManager::currentItem() const
{
    return m_currentItem.data();
}

void ZMediaManager::setCurrentItem(ZMediaItemBase *item)
{
    m_currentItem = item;
}

ZDataPack ZMediaManager::writeMediaLibs() const
{
    return m_file.writeMediaLibs();
}

ZDataPack ZMediaManager::writeTmpLib() const
{
    return m_file.writeTmpLib();
}

ZDataPack ZMediaManager::writePrePlanLib() const
{
    return m_file.writePrePlanLib();
}

ZDataPack ZMediaManager::writeProgramLib() const
{
    return m_file.writeProgramLib();
}

ZDataPack ZMediaManager::writeSubProgramLib() const
{
    return m_file.writeSubProgramLib();
}
