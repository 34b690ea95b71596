// Handing the open project to other hosts: the sync pack, opening a received project and the
// files a received project still lacks.
#include "model/project/document/zproject.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QPointer>
#include <algorithm>
#include <memory>
#include <QTimer>

#include "base/core/zreadywait.h"
#include "model/audio/zaudioplaymanager.h"
#include "base/core/zcommandmanager.h"
#include "base/core/zcommandpacks.h"
#include "platform/zconfig/zconfiger.h"
#include "platform/zconfig/zconfigkeys.h"
#include "model/project/document/iprojecttransferpage.h"
#include "base/toolkit/dialogs/zdialogcontentbase.h"
#include "base/toolkit/dialogs/zframedialog.h"
#include "base/core/zinstalledhook.h"
#include "base/common/zmd5cachemanager.h"
#include "model/media/zpictureoptimize.h"
#include "model/media/zmediaitembase.h"
#include "model/media/zmediamanager.h"
#include "model/stage/zmonitormanager.h"
#include "base/core/zmessages.h"
#include "model/project/preplan/zpreplancacher.h"
#include "model/show/zprogrammanager.h"
#include "model/project/document/zprojectfile.h"
#include "model/project/document/zprojectmanager.h"
#include "base/core/zsafeobjectregistry.h"
#include "base/core/ihostlink.h"
#include "base/core/zmessageids.h"
#include "base/core/zoperatorquestion.h"

namespace zprojectsync {

Q_LOGGING_CATEGORY(syncLog, "Zorvane.project.sync")

const QString kSyncId = QStringLiteral("syncid");
const QString kSendPath = QStringLiteral("send_path");

bool flagValue(const QVariant &value)
{
    return value.toString() == QLatin1String("true") || value.toBool();
}

bool synchronising = false;

// The paths of the project's media files.
QStringList ownFiles(const ZDataPack &project)
{
    QStringList paths;
    ZProjectFile::forEachFilePack(project, ZProjectFile::fileMediaTypes(), [&paths](ZDataPack file) {
        paths << file.value(QStringLiteral("path")).toString();
    });
    return paths;
}

// The settings the hosts take over from the master, with their types.
QVariantMap pushedSettings()
{
    ZConfiger *config = ZConfiger::instance();
    QVariantMap values;
    for (const char *key : {"OutputSlogan"})
        values.insert(QLatin1String(key), config->getConfigString(QLatin1String(key)));
    for (const char *key : {"AudioMode", "FPS", "SyncFPS", "YUV", "CanvasPreviewMode", "SwitchEffLen"})
        values.insert(QLatin1String(key), config->getConfigInt(QLatin1String(key)));
    for (const char *key : {"enableRym", "FPSFixed", ZConfigKey::EnableZAR, "PPTImageMode", "OutputTop", "AutoCachePreplan"})
        values.insert(QLatin1String(key), config->getConfigBool(QLatin1String(key)));
    return values;
}

} // namespace zprojectsync

using namespace zprojectsync;

ZDataPack ZProject::buildSyncPack()
{
    ZDataPack project = buildPack();
    project.setRuntimeValue(kSyncId, ZSafeObjectRegistry::createGuid());
    ZMD5CacheManager *cache = ZMD5CacheManager::instance();
    ZProjectFile::forEachFilePack(project, ZProjectFile::fileMediaTypes(), [cache](ZDataPack file) {
        st_FileCacheInfoStru info;
        if (!cache->refreshEntry(file.value(QStringLiteral("path")).toString(), info))
            return;
        file.setRuntimeValue(QStringLiteral("md5"), info.md5);
        file.setRuntimeValue(QStringLiteral("size"), qint64(info.size));
        file.setRuntimeValue(QStringLiteral("lastModified"), info.lastModified);
        file.setRuntimeValue(QStringLiteral("suffix"), info.suffix);
    });
    pointMonitorsAtHost(project, hostLink()->ownData().address.toString());

    ZDataPack sync;
    sync.appendChild(project);
    sync.appendChild(packImageTable(m_images));
    sync.appendChild(ZPrePlanCacher::instance()->packRuntimeCaches());
    return sync;
}

void ZProject::pointMonitorsAtHost(const ZDataPack &projectPack, const QString &address)
{
    const std::function<void(const ZDataPack &)> visit = [&](const ZDataPack &node) {
        for (ZDataPack child : node.children()) {
            if (child.name() == QLatin1String("monitor")) {
                const QString current = child.value(QStringLiteral("address")).toString().trimmed();
                if (current.isEmpty() || current.contains(QLatin1String("127.0.0.1")))
                    child.setValue(QStringLiteral("address"), address);
            }
            visit(child);
        }
    };
    for (const ZDataPack &child : projectPack.children()) {
        if (child.name() == QLatin1String("MonitorLayout"))
            visit(child);
    }
}

ZDataPack ZProject::packImageTable(const QMap<QString, QPixmap> &images)
{
    ZDataPack table;
    table.setValue(ZDataPack::indexedKey(0), 0);
    ZDataPack entries;
    for (auto it = images.constBegin(); it != images.constEnd(); ++it) {
        ZDataPack entry;
        entry.setValue(ZDataPack::indexedKey(0), it.key());
        entry.setValue(ZDataPack::indexedKey(1), ZCMD::pictureBytes(it.value()));
        entries.appendChild(entry);
    }
    table.appendChild(entries);
    return table;
}

QMap<QString, QPixmap> ZProject::readImageTable(const ZDataPack &pack)
{
    QMap<QString, QPixmap> images;
    const int index = pack.value(ZDataPack::indexedKey(0), -1).toInt();
    if (index < 0 || index >= pack.childCount())
        return images;
    for (const ZDataPack &entry : pack.child(index).children()) {
        const QString name = entry.value(ZDataPack::indexedKey(0)).toString();
        // The name becomes a file name in the data folder
        if (!ZProjectFile::isPlainFileName(name))
            continue;
        images.insert(name, ZCMD::pictureFromBytes(entry.value(ZDataPack::indexedKey(1)).toByteArray()));
    }
    return images;
}

void ZProject::loadFromPeer(const ZDataPack &pack, const QMap<QString, QPixmap> &images, bool sameProject)
{
    m_loadedPack = pack;
    m_images = images;
    if (sameProject)
        reloadFromPeer(pack);
    else
        load(pack, true);
}

void ZProject::reloadFromPeer(const ZDataPack &pack)
{
    m_backupTimer->stop();
    zmsg::post<ZMsg::ProjectLoading>(this, false);
    setState(Opening);
    ZMonitorManager::instance()->syncLayout(pack);
    // The programs and the library keep what did not change
    ZProgramManager *programs = ZProgramManager::instance();
    programs->requestReconcileStages(pack);
    ZMediaManager *media = ZMediaManager::instance();
    media->readMediaLibs(section(pack, 2), true);
    media->readPrePlanLib(section(pack, 4), true);
    media->readTmpLib(section(pack, 3));
    programs->requestReapplyStagePrograms(pack);
    ZAudioPlayManager::instance()->stop();
    loadAudio(pack);
    zmsg::post<ZMsg::RestoreState>(this, savedState(pack), false);

    ZProjectManager *projects = ZProjectManager::instance();
    projects->requestProjectSound(pack.value(QStringLiteral("volume")).toInt(), flagValue(pack.value(QStringLiteral("mute"))));
    projects->requestBlackSwitch(flagValue(pack.value(QStringLiteral("black"))));
    // The master's optimisation and target size; a pack without a size (an older master) keeps
    // this host's size, so that its "on" is still taken over
    QSize optimised(pack.runtimeValue(QStringLiteral("optWidth")).toInt(), pack.runtimeValue(QStringLiteral("optHeight")).toInt());
    if (optimised.width() < 1 || optimised.height() < 1)
        optimised = ZPictureOptimize::instance()->defaultSize();
    projects->requestImageOptimize(flagValue(pack.runtimeValue(QStringLiteral("optSymbol"))), optimised.width(),
                                   optimised.height());

    setState(Open);
    zmsg::post<ZMsg::ProjectOpened>(this, false);
    startBackupTimer();
}

QStringList ZProject::missingFiles() const
{
    // The display program asks only for what its own monitors show
    const bool display = ZConfiger::instance()->getConfigString(QStringLiteral("ExeName")) == QLatin1String("Display");
    QStringList shown;
    if (display) {
        for (ZMediaItemBase *item : ZMediaManager::instance()->mediaOfLocalPrePlans()) {
            if (item->mediaType() & ZProjectFile::fileMediaTypes())
                shown << QString(item->path()).replace(QLatin1Char('\\'), QLatin1Char('/'));
        }
    }
    QStringList missing;
    ZProjectFile::forEachFilePack(m_loadedPack, ZProjectFile::fileMediaTypes(), [&](ZDataPack file) {
        const QString path = file.value(QStringLiteral("path")).toString();
        if (QFileInfo::exists(path) || (display && !shown.contains(path)))
            return;
        const QString sent = file.runtimeValue(kSendPath).toString();
        if (!missing.contains(sent))
            missing << sent;
    });
    return missing;
}

ZDataPack ZProjectManager::syncPack() const
{
    return m_project ? m_project->buildSyncPack() : ZDataPack();
}

QStringList ZProjectManager::missingFiles() const
{
    return m_project ? m_project->missingFiles() : QStringList();
}

QString ZProjectManager::syncId() const
{
    const QString id = m_project ? m_project->loadedPack().runtimeValue(kSyncId).toString() : QString();
    return id.isEmpty() ? ZSafeObjectRegistry::createGuid() : id;
}

void ZProjectManager::mapPathsToCache(const ZDataPack &projectPack)
{
    ZMD5CacheManager *cache = ZMD5CacheManager::instance();
    ZProjectFile::forEachFilePack(projectPack, ZProjectFile::fileMediaTypes(), [cache](ZDataPack file) {
        const QString sent = file.value(QStringLiteral("path")).toString();
        file.setRuntimeValue(kSendPath, sent);
        file.setValue(QStringLiteral("path"),
                      cache->cacheFilePath(sent, file.runtimeValue(QStringLiteral("md5")).toByteArray(),
                                           file.runtimeValue(QStringLiteral("suffix")).toString()));
    });
}

bool ZProjectManager::openFromPeer(const ZDataPack &syncPack, bool allowReload)
{
    const ZDataPack project = syncPack.child(0);
    const QString guid = project.value(QStringLiteral("guid")).toString();
    // The GUID names the data folder
    if (!isProjectGuid(guid))
        return false;
    if (deferSwitch([this, syncPack, allowReload] { openFromPeer(syncPack, allowReload); }))
        return false;
    const SwitchScope scope(this);
    const bool same = allowReload && m_project && m_project->guid() == guid;
    saveProject();
    if (m_project && !same)
        m_project->close();
    // The same project is released without its close sequence, so the show keeps running
    dropProject();

    mapPathsToCache(project);
    const QMap<QString, QPixmap> images = ZProject::readImageTable(syncPack.child(1));
    const QString folder = dataFolderFor(guid);
    m_project = new ZProject(guid, folder + QStringLiteral("/Project.Vox"), folder, 0, this);
    m_project->loadFromPeer(project, images, same);
    // The show runs from what was received either way; only a file that exists joins the recent list
    if (m_project->writeFile(project))
        m_project->addToRecentList();
    else
        qCWarning(zprojectsync::syncLog) << "received project could not be written to" << m_project->path();
    return true;
}

bool ZProjectManager::isSynchronising()
{
    return synchronising;
}

void ZProjectManager::syncProjectToHosts(const QStringList &hosts)
{
    if (!isProjectOpen() || synchronising || hosts.isEmpty())
        return;
    synchronising = true;
    IHostLink *network = hostLink();
    for (const QString &host : hosts)
        network->abortTransfer(host);
    zmsg::post<ZMsg::HostSyncBegin>(nullptr, false);

    const ZDataPack pack = syncPack();
    ZDataPack syncIdPack;
    syncIdPack.setValue(ZDataPack::indexedKey(0), pack.child(0).runtimeValue(kSyncId).toString());
    network->sendCommand(hosts, ZReadyWait::PushedProject, pack);
    const bool confirmed = network->requestAllAndWait(hosts, ZReadyWait::SameSyncIdOpen, syncIdPack, false, 120000);

    ZProgramManager *programs = ZProgramManager::instance();
    // A group's top host (the master, or the control end above masters) hands over the play
    // progress, and each receiver aligns its own backup and display hosts; a pushing host that
    // shares its receivers' clock then places them on it. A control end shares no clock with
    // its masters, so its clock values would put their files at wrong positions
    const bool controlEnd = network->role() == 1;
    const bool topHost = controlEnd || network->role() == 2;
    if (topHost)
        network->sendCommand(hosts, ZReadyWait::FileProgress, programs->fileProgressPacks());
    if (!controlEnd)
        network->sendCommand(hosts, ZReadyWait::PlayAlignment, programs->playAlignmentPacks());
    zmsg::post<ZMsg::HostSyncEnd>(nullptr, false);

    requestWorkMode(ZConfiger::instance()->getConfigInt(QStringLiteral("RealMode")), 1);
    requestSysSetting(pushedSettings());

    // The master, or a host that updates a display host, follows the transfers in a dialog
    const bool toDisplay = std::any_of(hosts.cbegin(), hosts.cend(),
                                       [network](const QString &host) { return network->nodeData(host).role == 16; });
    std::unique_ptr<ZFrameDialog> dialog;
    if (topHost || toDisplay) {
        // The Cancel button reads "完成" once the transfers are done
        auto cancel = std::make_shared<QPointer<QAbstractButton>>();
        if (ZDialogContentBase *page = makeProjectTransferPage([cancel] {
                if (*cancel)
                    (*cancel)->setText(tr("完成"));
            })) {
            dialog.reset(new ZFrameDialog(tr("更新"), page, ZFrameDialog::Cancel, nullptr));
            dialog->setFixedWidth(600);
            *cancel = dialog->button(ZFrameDialog::Cancel);
        }
    }

    if (!confirmed) {
        askOperator({ZOperatorQuestion::Warning, tr("警告"), tr("同步工程超时，请重试"), ZOperatorQuestion::Ok,
                     ZOperatorQuestion::NoButton, false});
    } else {
        zmsg::post<ZMsg::SyncStarted>(nullptr, false);
        const QStringList own = ownFiles(pack.child(0));
        bool anySent = false;
        for (const QString &host : hosts) {
            const QStringList files =
                network->requestAndWait(host, ZReadyWait::MissingFiles, ZDataPack(), false, 10000).toStringList();
            // Only the open project's own files leave this host, whatever was asked for
            QStringList allowed;
            for (const QString &file : files) {
                if (own.contains(file) && !allowed.contains(file))
                    allowed << file;
            }
            if (allowed.isEmpty())
                continue;
            network->sendFiles(host, allowed);
            anySent = true;
        }
        if (!anySent)
            dialog.reset();
    }
    synchronising = false;

    if (!dialog)
        return;
    // Owned here, shown over the window active at that moment
    if (dialog->exec(QApplication::activeWindow()) == ZFrameDialog::Cancel) {
        for (const QString &host : hosts)
            network->abortTransfer(host);
    }
}

namespace zprojectsync {
using TransferPage = ZInstalledHook<ProjectTransferPageMaker>;
} // namespace zprojectsync

void installProjectTransferPageMaker(ProjectTransferPageMaker maker)
{
    zprojectsync::TransferPage::install(maker);
}

ZDialogContentBase *makeProjectTransferPage(const std::function<void()> &done)
{
    ProjectTransferPageMaker maker = zprojectsync::TransferPage::get();
    return maker ? maker(done) : nullptr;
}
