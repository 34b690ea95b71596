// Handing the open project to other hosts: the sync pack, opening a received project and the
// files a received project still lacks.
#include "zproject.h"

#include <QBuffer>
#include <QFileInfo>
#include <QTimer>

#include "cmdsetimageautooptimize.h"
#include "cmdsetmute.h"
#include "cmdsetvolume.h"
#include "zcommandmanager.h"
#include "zconfiger.h"
#include "zmd5cachemanager.h"
#include "zmonitormanager.h"
#include "zmsgengine.h"
#include "zpreplancacher.h"
#include "zprojectfile.h"
#include "zprojectmanager.h"
#include "zsafeobjectregistry.h"
#include "zsdnetwork.h"
#include "zusercallerimpl.h"

namespace zprojectsync {

const QString kSyncId = QStringLiteral("syncid");
const QString kSendPath = QStringLiteral("send_path");

bool flagValue(const QVariant &value)
{
    return value.toString() == QLatin1String("true") || value.toBool();
}

// The pack's binary form carries bytes, not pictures.
QByteArray pictureBytes(const QPixmap &picture)
{
    QByteArray bytes;
    if (picture.isNull())
        return bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes;
}

} // namespace zprojectsync

using namespace zprojectsync;

ZDataPack ZProject::buildSyncPack()
{
    ZDataPack project = buildPack();
    project.setRuntimeValue(kSyncId, ZSafeObjectRegistry::createGuid());
    ZMD5CacheManager *cache = ZMD5CacheManager::instance();
    ZProjectFile::forEachFilePack(project, ZProjectFile::FileMediaTypes, [cache](ZDataPack file) {
        st_FileCacheInfoStru info;
        if (!cache->refreshEntry(file.value(QStringLiteral("path")).toString(), info))
            return;
        file.setRuntimeValue(QStringLiteral("md5"), info.md5);
        file.setRuntimeValue(QStringLiteral("size"), qint64(info.size));
        file.setRuntimeValue(QStringLiteral("lastModified"), info.lastModified);
        file.setRuntimeValue(QStringLiteral("suffix"), info.suffix);
    });
    pointMonitorsAtHost(project, ZSDNetwork::instance()->selfNode().address.toString());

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
        entry.setValue(ZDataPack::indexedKey(1), pictureBytes(it.value()));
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
        QPixmap picture;
        picture.loadFromData(entry.value(ZDataPack::indexedKey(1)).toByteArray(), "PNG");
        images.insert(name, picture);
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
    ZMsgEngine::instance()->postMessageFrom(this, Loading, std::any(), false);
    setState(Opening);
    ZMonitorManager::instance()->syncLayout(pack);
    ZMsgEngine::instance()->postMessageFrom(
        this, RestoreSerialization,
        ZProjectFile::serializationMap(pack.child(11).value(QStringLiteral("data")).toString()), false);

    auto volume = QSharedPointer<CmdImpl::GlobalCtrl::SetVolume>::create(pack.value(QStringLiteral("volume")).toInt());
    volume->setFlags(0);
    ZCMD::executeCommand(volume);
    auto mute = QSharedPointer<CmdImpl::GlobalCtrl::SetMute>::create(flagValue(pack.value(QStringLiteral("mute"))));
    mute->setFlags(0);
    ZCMD::executeCommand(mute);
    ZUserCallerImpl::instance()->blackSwitch(flagValue(pack.value(QStringLiteral("black"))));
    ZCMD::executeCommand(QSharedPointer<CmdImpl::Media::SetImageAutoOptimize>::create(
        flagValue(pack.runtimeValue(QStringLiteral("optSymbol"))), pack.runtimeValue(QStringLiteral("optWidth")).toInt(),
        pack.runtimeValue(QStringLiteral("optHeight")).toInt()));

    setState(Open);
    ZMsgEngine::instance()->postMessageFrom(this, Opened, std::any(), false);
    startBackupTimer();
}

QStringList ZProject::missingFiles() const
{
    QStringList missing;
    ZProjectFile::forEachFilePack(m_loadedPack, ZProjectFile::FileMediaTypes, [&missing](ZDataPack file) {
        const QString path = file.value(QStringLiteral("path")).toString();
        if (QFileInfo::exists(path))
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
    ZProjectFile::forEachFilePack(projectPack, ZProjectFile::FileMediaTypes, [cache](ZDataPack file) {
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
    m_project->writeFile(project);
    m_project->addToRecentList();
    return true;
}
