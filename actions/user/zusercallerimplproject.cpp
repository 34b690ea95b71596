// The operations of the user-operation layer: edit-area lock, black switch, stage play control and
// the project operations with the automatic backup and the host synchronisation.
#include "actions/user/zusercallerimpl.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QTimer>
#include <utility>

#include "actions/commands/cmdblackswitch.h"
#include "actions/commands/cmdlock.h"
#include "actions/media/cmdsetimageautooptimize.h"
#include "actions/commands/cmdsetmute.h"
#include "actions/commands/cmdsetvolume.h"
#include "actions/commands/cmdstageplaycontrol.h"
#include "base/core/zcommandmanager.h"
#include "platform/zconfig/zconfiger.h"
#include "model/stage/zmonitormanager.h"
#include "base/core/zmsgengine.h"
#include "model/project/document/zproject.h"
#include "model/project/document/zprojectmanager.h"
#include "model/project/document/zprojectrecorder.h"
#include "base/core/zsafeobjectregistry.h"
#include "base/core/ihostlink.h"
#include "base/core/zmessageids.h"
#include "model/show/zswitchdetector.h"

namespace zusercallerimplproject {

int &hostSyncs()
{
    static int pending = 0;
    return pending;
}

// The hosts the running hand-over reaches, and those asked for while it ran (they get theirs
// right after it)
QStringList &runningHosts()
{
    static QStringList hosts;
    return hosts;
}

QStringList &waitingHosts()
{
    static QStringList hosts;
    return hosts;
}

bool configBool(const char *key)
{
    return ZConfiger::instance()->getConfigBool(QLatin1String(key));
}

constexpr int BackupRetryMs = 10000;
constexpr int RelatedHostsWaitMs = 10000;
Q_LOGGING_CATEGORY(projectLog, "Zorvane")

} // namespace zusercallerimplproject

using namespace zusercallerimplproject;

ZUserCallerImpl::ZUserCallerImpl()
{
    autoRelease = true;
    if (ZSwitchDetector *detector = ZSwitchDetector::instance())
        connect(detector, &ZSwitchDetector::switchTypeChanged, this, &ZUserCallerImpl::switchTypeChanged);
    ZMsgEngine::instance()->subscribe(this, ZMsg::ProjectClosed);
    ZMsgEngine::instance()->subscribe(this, ZMsg::TransferFileDone);
    ZMsgEngine::instance()->subscribe(this, ZMsg::ConnectionChanged);
}

ZUserCallerImpl::~ZUserCallerImpl()
{
    if (ZMsgEngine *messages = ZMsgEngine::instance()) {
        messages->unsubscribe(this, ZMsg::ProjectClosed);
        messages->unsubscribe(this, ZMsg::TransferFileDone);
        messages->unsubscribe(this, ZMsg::ConnectionChanged);
    }
}

int ZUserCallerImpl::pendingHostSyncs()
{
    return hostSyncs();
}

QStringList ZUserCallerImpl::sideStages(bool onReal)
{
    if (onReal)
        return {QStringLiteral("{149E763C-327B-4438-A932-65C8D4131485}"),
                QStringLiteral("{30ADCC20-7745-4EF4-A0C0-0EC15BFD740C}")};
    return {QStringLiteral("{2C9AD52A-8AD8-42CD-B2AE-22F718A46C62}"),
            QStringLiteral("{0707F2BA-3C29-49E9-929E-302A33AF785F}")};
}

void ZUserCallerImpl::lockEditArea(bool lock)
{
    ZConfiger *config = ZConfiger::instance();
    if (config->getConfigBool(QStringLiteral("RT_Locked")) == lock)
        return;
    if (lock || config->getConfigString(QStringLiteral("ZorvanePassword")).isEmpty()) {
        ZCMD::postCommand(QSharedPointer<CmdImpl::GlobalCtrl::Lock>::create(lock));
        return;
    }
    const std::function<bool()> &prompt = unlockPrompt();
    if (prompt && prompt())
        ZCMD::postCommand(QSharedPointer<CmdImpl::GlobalCtrl::Lock>::create(false));
}

std::function<bool()> &ZUserCallerImpl::unlockPrompt()
{
    static std::function<bool()> prompt;
    return prompt;
}

void ZUserCallerImpl::blackSwitch(bool black, const int *effectLength)
{
    if (ZConfiger::instance()->getConfigBool(QStringLiteral("RT_BlackOutput")) == black)
        return;
    if (!ZSwitchDetector::instance()->canSwitch()) {
        qInfo("ZUserCallerImpl: black-out not switched: another switch is running");
        return;
    }
    ZCMD::postCommand(QSharedPointer<CmdImpl::UserCommand::BlackSwitch>::create(black, effectLength));
}

void ZUserCallerImpl::stageControl(bool onReal, int mode)
{
    ZCMD::postCommand(QSharedPointer<CmdImpl::UserCommand::StagePlayControl>::create(sideStages(onReal), mode, true));
}

void ZUserCallerImpl::stagePlay(bool onReal)
{
    stageControl(onReal, CmdImpl::UserCommand::StagePlayControl::Play);
}

void ZUserCallerImpl::stagePause(bool onReal)
{
    stageControl(onReal, CmdImpl::UserCommand::StagePlayControl::Pause);
}

void ZUserCallerImpl::stageStop(bool onReal)
{
    stageControl(onReal, CmdImpl::UserCommand::StagePlayControl::Stop);
}

void ZUserCallerImpl::newProject(const QString &path, const QString &templateName)
{
    ZCMD::postToMainThread([path, templateName] { ZProjectManager::instance()->newProject(path, templateName); });
}

void ZUserCallerImpl::openProject(const QString &path)
{
    ZCMD::postToMainThread([path] { ZProjectManager::instance()->openProject(path); });
}

void ZUserCallerImpl::closeProject(bool ask)
{
    if (!ZProjectManager::instance()->isProjectOpen())
        return;
    ZCMD::postToMainThread([ask] { ZProjectManager::instance()->closeProject(ask); });
}

void ZUserCallerImpl::saveProject()
{
    if (!ZProjectManager::instance()->isProjectOpen())
        return;
    ZCMD::postToMainThread([] {
        ZProjectManager *projects = ZProjectManager::instance();
        const QPair<bool, QString> upgraded = projects->upgradedProjectPath();
        if (upgraded.first)
            projects->saveProjectAs(upgraded.second);
        else
            projects->saveProject();
    });
}

void ZUserCallerImpl::saveProjectAs(const QString &path)
{
    if (!ZProjectManager::instance()->isProjectOpen())
        return;
    ZCMD::postToMainThread([path] { ZProjectManager::instance()->saveProjectAs(path); });
}

void ZUserCallerImpl::removeRecentProject(int index, bool deleteFiles)
{
    // The list may change before the call runs (an open puts its project first): the entry is
    // found again by its path, and one gone meanwhile is left alone
    QVector<st_RecentProjectStru> asked;
    ZProjectRecorder::instance()->projects(asked);
    if (index < 0 || index >= asked.size())
        return;
    const QString path = asked.at(index).path;
    ZCMD::postToMainThread([path, deleteFiles] {
        QVector<st_RecentProjectStru> now;
        ZProjectRecorder::instance()->projects(now);
        for (int i = 0; i < now.size(); ++i) {
            if (now.at(i).path == path) {
                ZProjectRecorder::instance()->removeProject(i, deleteFiles);
                return;
            }
        }
    });
}

void ZUserCallerImpl::autoBackupProject(const QString &projectGuid, const QString &folder, const QString &fileName)
{
    QPointer<ZUserCallerImpl> self(this);
    ZCMD::postToMainThread([self, projectGuid, folder, fileName] {
        if (self)
            self->backupJob(projectGuid, folder, fileName);
    });
}

void ZUserCallerImpl::backupJob(const QString &projectGuid, const QString &folder, const QString &fileName)
{
    auto *project = dynamic_cast<ZProject *>(ZSafeObjectRegistry::instance()->find(projectGuid));
    // A project closed or replaced meanwhile: nothing to write.
    if (!project || project->backupFolder() != folder || fileName != ZProject::backupFileName())
        return;
    if (!ZSwitchDetector::instance()->canSwitch()) {
        QPointer<ZUserCallerImpl> self(this);
        QTimer::singleShot(BackupRetryMs, this, [self, projectGuid, folder, fileName] {
            if (self)
                self->autoBackupProject(projectGuid, folder, fileName);
        });
        return;
    }
    project->backupIfChanged();
}

void ZUserCallerImpl::postHostSync(const QStringList &hosts, bool start)
{
    if (hostSyncs() >= 1) {
        // A host that joins meanwhile (a second display host) is not lost: it waits for this one
        for (const QString &host : hosts) {
            if (!runningHosts().contains(host) && !waitingHosts().contains(host))
                waitingHosts() << host;
        }
        return;
    }
    hostSyncs() = 1;
    runningHosts() = hosts;
    QPointer<ZUserCallerImpl> self(this);
    ZCMD::postToMainThread([self, hosts, start] {
        ZConfiger *config = ZConfiger::instance();
        const QVariant former = config->configVariant(QStringLiteral("SyncCommandEnable"));
        config->setTransientValue(QStringLiteral("SyncCommandEnable"), true);
        ZProjectManager::instance()->syncProjectToHosts(hosts);
        if (start) {
            const int mode = config->getConfigBool(QStringLiteral("RealAutoPlay"))
                                 ? CmdImpl::UserCommand::StagePlayControl::Play
                                 : CmdImpl::UserCommand::StagePlayControl::Pause;
            auto command = QSharedPointer<CmdImpl::UserCommand::StagePlayControl>::create(sideStages(true), mode, false);
            command->setFlag(2, false);
            ZCMD::executeCommand(command);
        }
        config->setTransientValue(QStringLiteral("SyncCommandEnable"), former.isValid() ? former : QVariant(false));
        hostSyncs() = qMax(0, hostSyncs() - 1);
        runningHosts().clear();
        const QStringList waiting = std::exchange(waitingHosts(), {});
        if (self && !waiting.isEmpty() && ZProjectManager::instance()->isProjectOpen())
            self->postHostSync(waiting, false);
    });
}

void ZUserCallerImpl::hostConnected(const QString &name)
{
    IHostLink *network = hostLink();
    if (!ZProjectManager::instance()->isProjectOpen() || !network->isValid() || network->role() != 2
        || network->nodeData(name).role != 16)
        return;
    const QStringList hosts =
        hostsToReceive({name}, {}, ZMonitorManager::instance()->remoteAddresses(),
                       [network](const QString &host) { return network->isConnected(host, int(0xffffffef)); });
    if (hosts.isEmpty())
        return;
    qCInfo(zusercallerimplproject::projectLog) << "display host" << name << "joined: it gets the open project";
    postHostSync(hosts, false);
}

void ZUserCallerImpl::syncProjectToHosts(const QStringList &hosts, bool start)
{
    postHostSync(hosts, start);
}

QStringList ZUserCallerImpl::hostsToReceive(const QStringList &names, const QStringList &reported,
                                            const QStringList &remoteAddresses,
                                            const std::function<bool(const QString &)> &connected)
{
    IHostLink *network = hostLink();
    const int ownRole = network->role();
    QStringList hosts;
    for (const QString &name : names) {
        const ZNetData node = network->nodeData(name);
        if (node.role == 8 || ownRole >= node.role)
            continue;
        if (node.role == 16) {
            if (remoteAddresses.contains(node.address.toString()))
                hosts << name;
            continue;
        }
        if (reported.contains(name) || (connected && connected(name)))
            hosts << name;
    }
    return hosts;
}

void ZUserCallerImpl::startRealStage(bool start)
{
    if (!ZProjectManager::instance()->isProjectOpen())
        return;
    if (!hostLink()->isValid()) {
        const int mode = configBool("RealAutoPlay") ? CmdImpl::UserCommand::StagePlayControl::Play
                                                    : CmdImpl::UserCommand::StagePlayControl::Pause;
        ZCMD::postCommand(QSharedPointer<CmdImpl::UserCommand::StagePlayControl>::create(sideStages(true), mode, false));
        return;
    }
    IHostLink *network = hostLink();
    const QStringList names = network->connectedNames(0xffffff);
    QStringList reported;
    // A top host asks each peer right below it which hosts hang on that peer (the answer names
    // them): the master its backups and slaves, a control end its masters
    const int askedRoles = network->role() == 2 ? (4 | 8) : network->role() == 1 ? 2 : 0;
    if (askedRoles) {
        for (const QString &peer : network->connectionNames(askedRoles)) {
            const QVariant answer =
                network->requestAndWait(peer, RelatedHosts, ZDataPack(), false, RelatedHostsWaitMs);
            // A peer that did not answer in time adds nothing
            if (answer.userType() == QMetaType::QStringList || answer.userType() == QMetaType::QVariantList)
                reported += answer.toStringList();
        }
    }
    const QStringList hosts =
        hostsToReceive(names, reported, ZMonitorManager::instance()->remoteAddresses(),
                       [network](const QString &name) { return network->isConnected(name, int(0xffffffef)); });
    if (names.isEmpty())
        qCInfo(zusercallerimplproject::projectLog, "No host is connected: the project stays on this host");
    postHostSync(hosts, start);
}

void ZUserCallerImpl::applyProjectSound(int volume, bool mute)
{
    auto volumeCommand = QSharedPointer<CmdImpl::GlobalCtrl::SetVolume>::create(volume);
    volumeCommand->setFlags(0);
    ZCMD::executeCommand(volumeCommand);
    auto muteCommand = QSharedPointer<CmdImpl::GlobalCtrl::SetMute>::create(mute);
    muteCommand->setFlags(0);
    ZCMD::executeCommand(muteCommand);
}

void ZUserCallerImpl::applyImageOptimize(bool enable, int width, int height)
{
    ZCMD::executeCommand(QSharedPointer<CmdImpl::Media::SetImageAutoOptimize>::create(enable, width, height));
}

void ZUserCallerImpl::connectProjectManager(ZProjectManager *manager)
{
    const auto direct = Qt::DirectConnection;
    QObject::connect(manager, &ZProjectManager::realStageStartRequested, manager,
                     [](bool start) { instance()->startRealStage(start); }, direct);
    QObject::connect(manager, &ZProjectManager::projectSoundRequested, manager,
                     [](int volume, bool mute) { instance()->applyProjectSound(volume, mute); }, direct);
    QObject::connect(manager, &ZProjectManager::blackSwitchRequested, manager,
                     [](bool black) { instance()->blackSwitch(black); }, direct);
    QObject::connect(manager, &ZProjectManager::imageOptimizeRequested, manager,
                     [](bool enable, int width, int height) { instance()->applyImageOptimize(enable, width, height); },
                     direct);
    QObject::connect(manager, &ZProjectManager::backupRequested, manager,
                     [](const QString &projectGuid, const QString &folder, const QString &fileName) {
                         instance()->autoBackupProject(projectGuid, folder, fileName);
                     },
                     direct);
    QObject::connect(manager, &ZProjectManager::workModeRequested, manager,
                     [](int realMode, int force) { instance()->setWorkMode(realMode, force); }, direct);
    QObject::connect(manager, &ZProjectManager::sysSettingRequested, manager,
                     [](const QVariantMap &values) { instance()->sysSetting(values); }, direct);
}
