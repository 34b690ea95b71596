// The steps of the project document's life cycle: create, recover, load, save under a new name,
// close.
#include "model/project/document/zproject.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include "model/audio/zaudioplaymanager.h"
#include "base/core/zcommandmanager.h"
#include "base/core/zlogmsgmanage.h"
#include "platform/zconfig/zconfiger.h"
#include "model/stage/zdeformergemanager.h"
#include "model/media/zmediaload.h"
#include "model/media/zmediamanager.h"
#include "model/stage/zmonitormanager.h"
#include "base/core/zmessages.h"
#include "model/project/preplan/zpreplancacher.h"
#include "model/show/zprogrammanager.h"
#include "model/project/document/zprojectfile.h"
#include "model/project/document/zprojectmanager.h"
#include "model/project/document/zprojectupgrade.h"
#include "base/core/zreleaselist.h"
#include "base/core/zsafeobjectregistry.h"
#include "model/project/schedule/zscheduledmanager.h"
#include "base/core/zsafeobjectregistry.h"
#include "base/core/ihostlink.h"
#include "model/project/document/ztemplatemanager.h"
#include "model/project/timecode/ztimecodemanager.h"
#include "base/core/zoperatorquestion.h"
#include "model/project/document/zvideorecordmanager.h"

namespace zprojectlifecycle {

// A life-cycle message to its subscribers at once
template <int Id, class... Payload>
void send(QObject *sender, Payload &&...payload)
{
    zmsg::post<Id>(sender, std::forward<Payload>(payload)..., false);
}

bool setting(const char *key)
{
    return ZConfiger::instance()->getConfigBool(QLatin1String(key));
}

// A backup, slave or display host: its master hands it the show, and a question here would hold
// the master's push (and its operator) until someone at this machine answers. The stored role
// stands in while the network has no client yet.
bool followsMaster()
{
    ZConfiger *config = ZConfiger::instance();
    IHostLink *network = hostLink();
    int role = network->isValid() ? network->role() : config->getConfigInt(QStringLiteral("ZorvaneDeviceRole"));
    // An old store numbers the roles from 1 (master) on: its roles are half of today's
    if (!network->isValid() && config->getConfigString(QStringLiteral("SDNetworkVersion")) == QLatin1String("1.0"))
        role *= 2;
    if (config->getConfigString(QStringLiteral("ExeName")) == QLatin1String("Display"))
        role = 16;
    return (role & (4 | 8 | 16)) != 0;
}

} // namespace zprojectlifecycle

using namespace zprojectlifecycle;

void ZProject::createFromTemplate(const QString &templateName)
{
    send<ZMsg::ProjectCreating>(this);
    setState(Opening);
    const ZDataPack layout = ZTemplateManager::instance()->templateInfo(templateName).layout;
    if (layout.isEmpty())
        ZMonitorManager::instance()->createDefaultMonitors(true);
    else
        ZMonitorManager::instance()->loadLayout(layout.childByName(QStringLiteral("Zorvane")).isValid()
                                                    ? layout
                                                    : layout.child(0));
    ZMediaManager::instance()->createDefaultGroups(true);
    ZMediaManager::instance()->addDemoMedia();
    ZProgramManager::instance()->requestDefaultPreplans();
    setState(Open);
    send<ZMsg::ProjectOpened>(this);
    startBackupTimer();
}

void ZProject::askRecovery()
{
    // A host that follows a master opens the file as it is and keeps the backup, as unattended
    if (!QFileInfo(m_backupFolder).isDir() || setting("Unattended") || followsMaster())
        return;
    const int answer = askOperator({ZOperatorQuestion::Question, tr("自动恢复"), tr("该工程上次未正常关闭，是否自动恢复?"),
                                    ZOperatorQuestion::Yes | ZOperatorQuestion::No, ZOperatorQuestion::Yes});
    // Nobody to ask: as unattended
    if (answer == ZOperatorQuestion::NoButton)
        return;
    if (answer == ZOperatorQuestion::Yes) {
        // The copy replaces the file by one rename; the backup goes only once that worked.
        const QString copy = m_path + ZProjectFile::temporarySuffix();
        QFile::remove(copy);
        if (!QFile::copy(QDir(m_backupFolder).filePath(backupFileName()), copy)
            || !ZProjectFile::replaceByRename(copy, m_path)) {
            QFile::remove(copy);
            return;
        }
        QDir thumbnails(m_folder + QStringLiteral("/thumbnail"));
        thumbnails.removeRecursively();
        thumbnails.mkpath(QStringLiteral("."));
        const QDir saved(m_backupFolder + QStringLiteral("/thumbnail"));
        for (const QString &name : saved.entryList({QStringLiteral("*.jpg")}, QDir::Files))
            QFile::copy(saved.filePath(name), thumbnails.filePath(name));
    }
    dropBackup();
}

bool ZProject::loadFromFile()
{
    const std::shared_ptr<ZProjectData> data = ZProjectUpgrade::instance()->readAndUpgrade(m_path);
    if (!data)
        return false;
    m_loadedPack = data->tree;
    m_images = data->images;
    load(m_loadedPack, false);
    // The store is written after the open, off its path
    addToRecentList(true);
    return true;
}

QVariantMap ZProject::savedState(const ZDataPack &pack) const
{
    bool damaged = false;
    const QVariantMap state = ZProjectFile::serializationMap(pack.child(11).value(QStringLiteral("data")).toString(), &damaged);
    if (damaged)
        ZLogMsgManage::instance()->warning(
            2, tr("工程中素材的保存状态无法读取，已不带这些状态打开：%1").arg(QDir::toNativeSeparators(m_path)));
    return state;
}

void ZProject::load(const ZDataPack &pack, bool fromPeer)
{
    // The settings the load sets (volume, mute and what their commands set) reach the file once,
    // at its end, and only where they differ from it
    const ZConfigWriteHold settingsHeld;
    // The items' thumbnails are asked for, and their files watched, once the load is over and the
    // event loop turns (the event turns within the load leave them waiting)
    zmediaload::begin();
    send<ZMsg::ProjectLoading>(this);
    setState(Opening);
    ZMediaManager::instance()->createDefaultGroups(false);
    ZMonitorManager::instance()->loadLayout(pack.child(0));
    ZMonitorManager::instance()->loadPushStreams(pack.child(0));
    // The library first, so that the programs find their media and pre-plans
    ZMediaManager *media = ZMediaManager::instance();
    media->readMediaLibs(section(pack, 2), fromPeer);
    media->readPrePlanLib(section(pack, 4), fromPeer);
    media->readProgramLib(section(pack, 5));
    media->readSubProgramLib(section(pack, 6));
    media->readTmpLib(section(pack, 3));
    ZProgramManager::instance()->requestLoadPrograms(pack.child(1), fromPeer);
    if (!fromPeer)
        ZScheduledManager::instance()->loadPack(pack.child(7));
    ZVideoRecordManager::instance()->readPack(pack.child(8), fromPeer);
    send<ZMsg::RestoreState>(this, savedState(pack));
    loadTimeCodeAndAudio(pack);

    const QString volumeText = pack.value(QStringLiteral("volume")).toString();
    const bool mute = pack.value(QStringLiteral("mute")).toString() == QLatin1String("true")
                      || pack.value(QStringLiteral("mute")).toBool();
    const bool black = pack.value(QStringLiteral("black")).toString() == QLatin1String("true")
                       || pack.value(QStringLiteral("black")).toBool();
    ZProjectManager *projects = ZProjectManager::instance();
    projects->requestProjectSound(volumeText.toInt(), mute);
    if (fromPeer)
        projects->requestBlackSwitch(black);

    zmediaload::end();
    setState(Open);
    send<ZMsg::ProjectOpened>(this);
    startBackupTimer();
}

bool ZProject::saveAs(const QString &path)
{
    setGuid(ZSafeObjectRegistry::createGuid().toUpper());
    m_projectType = 0;
    m_folder = ZProjectManager::dataFolderFor(guid());
    m_path = path;
    m_backupFolder = m_folder + QStringLiteral("/backup");
    const ZDataPack pack = buildPack();
    m_lastBackupPack = ZDataPack();
    if (!writeFile(pack))
        return false;
    m_loadedPack = pack;
    addToRecentList();
    return true;
}

void ZProject::close()
{
    ZConfiger *config = ZConfiger::instance();
    if (config->getConfigBool(QStringLiteral("RT_BlackOutput"))) {
        config->setConfigValue(QStringLiteral("RT_BlackOutput"), false);
        send<ZMsg::BlackSwitchEnd>(this, false);
    }
    setState(Closing);
    // The items go: what their load left for the event loop is not done
    zmediaload::dropWaiting();
    ZProjectManager::waitForOutputSwitches();
    send<ZMsg::ProjectClosed>(this, guid());
    // The cache runs out and gives back its engine objects while the pre-plans still exist
    // Each step tells the exit watchdog that the close goes on (a large show takes a while)
    ZPrePlanCacher::instance()->clearAndRelease();
    reportCloseProgress();
    ZProgramManager::instance()->removeAllPrograms();
    reportCloseProgress();
    ZMediaManager::instance()->clear();
    reportCloseProgress();
    ZMonitorManager::instance()->clearAll();
    ZTimeCodeManager::instance()->clearTimeCodePreplans();
    ZAudioPlayManager::instance()->stop();
    ZDeforMergeManager::instance()->clear();
    reportCloseProgress();
    send<ZMsg::ProjectCloseDone>(this, guid());
    setState(Closed);
    if (setting("AutoBackup")) {
        m_backupTimer->stop();
        if (!m_keepBackup)
            dropBackup();
    }
}
