// The handlers of the numbered requests and commands other hosts send, and the readiness checks
// this host answers itself.
#include "actions/user/zusercallerimpl.h"
#include "actions/user/zactionsuserinit.h"

#include <QDir>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <any>
#include <atomic>

#include "engine/core/ivideoplayercom.h"
#include "actions/commands/cmdbatchreplacenewcore.h"
#include "base/core/zcommandmanager.h"
#include "model/media/zmediaitembase.h"
#include "base/core/zconsttables.h"
#include "base/common/zmd5cachemanager.h"
#include "model/stage/zmonitormanager.h"
#include "model/stage/zmonitormarker.h"
#include "base/core/zmessages.h"
#include "base/core/znetworkadatper.h"
#include "base/core/zorvanerbasewindow.h"
#include "model/project/preplan/zpreplancacher.h"
#include "model/project/preplan/zpreplanmediaitem.h"
#include "model/show/zprogramfileitembase.h"
#include "model/show/zprogramitem.h"
#include "model/show/zprogrammanager.h"
#include "model/project/document/zprojectmanager.h"
#include "base/core/zsafeobjectregistry.h"
#include "base/core/ihostlink.h"
#include "base/core/zinvokerhelper.h"
#include "base/core/zshowengine.h"
#include "base/core/zsingletonregistry.h"
#include "base/core/zmessageids.h"
#include "model/show/zswitchdetector.h"

namespace zusercallerimplrequests {
constexpr int PlayingState = 9;
// Whether this host has been told to follow a clock server (clock mode 1): only then is its
// engine clock worth waiting for
std::atomic<bool> followingClockServer{false};
constexpr int OpenFailedState = 3;

QStringList guidsOf(const ZDataPack &pack)
{
    return pack.value(ZDataPack::indexedKey(0)).toStringList();
}

// Every listed object of the class passes the test; GUIDs of nothing or of another class are
// skipped.
template <class T, class Test>
bool allListed(const ZDataPack &pack, Test test)
{
    ZSafeObjectRegistry *registry = ZSafeObjectRegistry::instance();
    for (const QString &guid : guidsOf(pack)) {
        auto *object = dynamic_cast<T *>(registry->find(guid));
        if (object && !test(object))
            return false;
    }
    return true;
}

// How long a receiving host waits for its programs (and its engine clock) before it aligns
constexpr int AlignmentWaitMs = 10000;

// The connections that a passed-on alignment reaches: backup hosts, then display hosts.
QStringList backupAndDisplayHosts()
{
    IHostLink *network = hostLink();
    return network->connectionNames(4) + network->connectionNames(16);
}

ZProgramFileItemBase *fileOf(const ZDataPack &child)
{
    return dynamic_cast<ZProgramFileItemBase *>(
        ZSafeObjectRegistry::instance()->find(child.value(QStringLiteral("guid")).toString()));
}

} // namespace zusercallerimplrequests

void registerUserRequestHandlers()
{
    using namespace zusercallerimplrequests;
    // The handlers by id, registered before the application object exists.
    ZUserCallerImpl::registerRequestHandlers();
}

using namespace zusercallerimplrequests;

namespace zusercallerimplrequests {
using Handler = QVariant (*)(ZDataPack);

// The handlers by id; the readiness checks among them also answer this host's own waits.
const QList<QPair<int, Handler>> &handlerTable()
{
    static const QList<QPair<int, Handler>> table = {
        {ZUserCallerImpl::ProgramsLoaded, &ZUserCallerImpl::areProgramsLoaded},
        {ZUserCallerImpl::ProgramsSeeked, &ZUserCallerImpl::areProgramsSeeked},
        {ZUserCallerImpl::FilesNotPlaying, &ZUserCallerImpl::areProgramFilesIdle},
        {ZUserCallerImpl::FilesLoaded, &ZUserCallerImpl::areFilesLoaded},
        {ZUserCallerImpl::FilesSeeked, &ZUserCallerImpl::areFilesSeeked},
        {ZUserCallerImpl::SwitchAllowed, &ZUserCallerImpl::canSwitchNow},
        {ZUserCallerImpl::SameProjectOpen, &ZUserCallerImpl::isSameProjectOpen},
        {ZUserCallerImpl::PreplansLoaded, &ZUserCallerImpl::arePreplansLoaded},
        {ZUserCallerImpl::PreeditLoaded, &ZUserCallerImpl::areAllProgramsLoaded},
        {ZUserCallerImpl::DisplayOutputs, &ZUserCallerImpl::answerMonitors},
        {ZUserCallerImpl::MonitorMarks, &ZUserCallerImpl::showMonitorMarks},
        {ZUserCallerImpl::PreplanCacheIdle, &ZUserCallerImpl::isPreplanCacheIdle},
        {ZUserCallerImpl::RelatedHosts, &ZUserCallerImpl::answerRelatedHosts},
        {ZUserCallerImpl::FollowClock, &ZUserCallerImpl::followClockServer},
        {ZUserCallerImpl::BaseTime, &ZUserCallerImpl::setEngineBaseTime},
        {ZUserCallerImpl::PlayAlignment, &ZUserCallerImpl::applyPlayAlignment},
        {ZUserCallerImpl::FileProgress, &ZUserCallerImpl::applyFileProgress},
        {ZUserCallerImpl::ClearFileCache, &ZUserCallerImpl::clearFileCache},
        {ZUserCallerImpl::MissingFiles, &ZUserCallerImpl::answerMissingFiles},
        {ZUserCallerImpl::SameSyncIdOpen, &ZUserCallerImpl::isSameSyncIdOpen},
        {ZUserCallerImpl::PushedProject, &ZUserCallerImpl::openPushedProject},
    };
    return table;
}
} // namespace zusercallerimplrequests

void ZUserCallerImpl::registerRequestHandlers()
{
    QMap<int, ZHostRequestHandler> &handlers = hostRequestHandlers();
    for (const auto &entry : handlerTable()) {
        // The asking connection is not read by these handlers
        const auto function = entry.second;
        handlers.insert(entry.first, [function](ZConnection *, const ZDataPack &pack) { return function(pack); });
    }
    // One-way jobs: only the host this one follows may ask for them
    hostUpstreamOnlyRequests().insert(ClearFileCache);
    hostUpstreamOnlyRequests().insert(PushedProject);
}

bool ZUserCallerImpl::isSyncRequestId(int id)
{
    return g_SyncRequestIds.contains(id);
}

bool ZUserCallerImpl::answerSyncRequest(int id, const QStringList &guids)
{
    if (!isSyncRequestId(id))
        return false;
    ZDataPack pack;
    pack.setValue(ZDataPack::indexedKey(0), guids);
    for (const auto &entry : handlerTable()) {
        if (entry.first == id)
            return entry.second(pack).toBool();
    }
    return false;
}

QVariant ZUserCallerImpl::areProgramsLoaded(ZDataPack pack)
{
    return allListed<ZProgramItem>(pack, [](ZProgramItem *program) { return program->isLoaded(); });
}

QVariant ZUserCallerImpl::areProgramsSeeked(ZDataPack pack)
{
    return allListed<ZProgramItem>(pack, [](ZProgramItem *program) { return program->isSeeked(); });
}

QVariant ZUserCallerImpl::areProgramFilesIdle(ZDataPack pack)
{
    return allListed<ZProgramItem>(pack, [](ZProgramItem *program) {
        return !program->getOneFile([](ZProgramFileItemBase *file) { return file->playState() == PlayingState; });
    });
}

QVariant ZUserCallerImpl::areFilesLoaded(ZDataPack pack)
{
    return allListed<ZProgramFileItemBase>(pack, [](ZProgramFileItemBase *file) {
        return file->playState() == OpenFailedState || file->isLoaded();
    });
}

QVariant ZUserCallerImpl::areFilesSeeked(ZDataPack pack)
{
    return allListed<ZProgramFileItemBase>(pack, [](ZProgramFileItemBase *file) { return file->isSeekDone(); });
}

QVariant ZUserCallerImpl::canSwitchNow(ZDataPack pack)
{
    Q_UNUSED(pack)
    ZSwitchDetector *detector = ZSwitchDetector::instance();
    return detector && detector->canSwitch();
}

QVariant ZUserCallerImpl::isSameProjectOpen(ZDataPack pack)
{
    ZProjectManager *projects = ZProjectManager::instance();
    const QString open = projects->projectGuid();
    for (const QString &text : guidsOf(pack)) {
        if (text == open)
            return projects->isProjectOpen();
    }
    return false;
}

QVariant ZUserCallerImpl::arePreplansLoaded(ZDataPack pack)
{
    return allListed<ZPrePlanMediaItem>(pack, [](ZPrePlanMediaItem *preplan) { return preplan->allProgramsLoaded(); });
}

QVariant ZUserCallerImpl::areAllProgramsLoaded(ZDataPack pack)
{
    Q_UNUSED(pack)
    ZSafeObjectRegistry *registry = ZSafeObjectRegistry::instance();
    for (ZProgramItem *program : ZProgramManager::instance()->preeditStagePrograms()) {
        if (registry->isAlive(program) && !program->isLoaded())
            return false;
    }
    return true;
}

QVariant ZUserCallerImpl::answerMonitors(ZDataPack pack)
{
    Q_UNUSED(pack)
    return ZMonitorManager::instance()->packDisplayOutputs().toByteArray();
}

QVariant ZUserCallerImpl::showMonitorMarks(ZDataPack pack)
{
    if (ZMonitorMarker *marker = ZMonitorMarker::instance())
        marker->handleShowRequest(pack);
    return true;
}

QVariant ZUserCallerImpl::isPreplanCacheIdle(ZDataPack pack)
{
    Q_UNUSED(pack)
    return ZPrePlanCacher::instance()->pendingTaskCount() == 0;
}

QVariant ZUserCallerImpl::answerRelatedHosts(ZDataPack pack)
{
    Q_UNUSED(pack)
    return hostLink()->connectionNames(28);
}

QVariant ZUserCallerImpl::followClockServer(ZDataPack pack)
{
    const int mode = pack.value(QStringLiteral("mod"), -1).toInt();
    if (mode == -1)
        return true;
    IVideoPlayerCOM *engine = ZShowEngine::player();
    if (!engine)
        return false;
    const QByteArray host = pack.value(QStringLiteral("host")).toString().toUtf8();
    const int port = pack.value(QStringLiteral("port"), 57000).toInt();
    if (engine->SetClockRunMode(mode, host.constData(), port) < 0)
        return false;
    zusercallerimplrequests::followingClockServer = mode == 1;
    if (mode != 1)
        return true;
    const qint64 end = now() + 2000;
    while (true) {
        int32_t synced = 0;
        engine->IsClockSynced(&synced);
        if (synced)
            break;
        if (now() >= end)
            return false;
        QEventLoop loop;
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    const QStringList masters = hostLink()->connectionNames(2);
    if (!masters.isEmpty())
        zmsg::post<ZMsg::ClockSynced>(nullptr, masters.first());
    return true;
}

QVariant ZUserCallerImpl::setEngineBaseTime(ZDataPack pack)
{
    if (IVideoPlayerCOM *engine = ZShowEngine::player())
        engine->SetBaseTime(pack.value(QStringLiteral("basetime"), 0).toLongLong());
    return true;
}

QVariant ZUserCallerImpl::applyPlayAlignment(ZDataPack pack)
{
    // A host that has just opened its first pushed project may still be opening its files and
    // linking its engine clock to the clock server; the engine drops an alignment until both are
    // ready, and the host would run behind until the next push
    QStringList programs;
    for (ZProgramItem *program : ZProgramManager::instance()->programs())
        programs << program->guid();
    syncRequestOnMain(ProgramsLoaded, programs, AlignmentWaitMs);
    // A host on its own clock never syncs: it aligns at once
    IVideoPlayerCOM *engine = zusercallerimplrequests::followingClockServer ? ZShowEngine::player() : nullptr;
    if (engine) {
        if (InvokerHelper *invoker = InvokerHelper::instance()) {
            invoker->waitUntil(AlignmentWaitMs, [engine] {
                int32_t synced = 0;
                return engine->IsClockSynced(&synced) >= 0 && synced != 0;
            }, QEventLoop::ExcludeUserInputEvents);
        }
    }
    for (const ZDataPack &child : pack.children()) {
        if (child.name() != QLatin1String("FilePlayAlignment"))
            continue;
        if (ZProgramFileItemBase *file = fileOf(child))
            file->forceSyncInfo(child.value(QStringLiteral("llSyncClock"), 0).toLongLong(),
                                child.value(QStringLiteral("llSyncPos"), 0).toLongLong(),
                                child.value(QStringLiteral("iSyncPlayStatus"), 0).toInt());
    }
    return true;
}

QVariant ZUserCallerImpl::applyFileProgress(ZDataPack pack)
{
    for (const ZDataPack &child : pack.children()) {
        if (child.name() != QLatin1String("FileProgress"))
            continue;
        ZProgramFileItemBase *file = fileOf(child);
        if (!file)
            continue;
        if (child.value(QStringLiteral("playStatus"), 0).toInt() == PlayingState)
            file->play(0);
        else
            file->pause(0);
        file->seek(child.value(QStringLiteral("progress"), 0).toLongLong(), 0);
    }
    QStringList programs;
    for (ZProgramItem *program : ZProgramManager::instance()->programs())
        programs << program->guid();
    syncRequestOnMain(ProgramsLoaded, programs, AlignmentWaitMs);
    hostLink()->sendCommand(backupAndDisplayHosts(), PlayAlignment,
                                        ZProgramManager::instance()->playAlignmentPacks());
    return true;
}

QVariant ZUserCallerImpl::clearFileCache(ZDataPack pack)
{
    Q_UNUSED(pack)
    ZMD5CacheManager::instance()->clearCache(QString());
    return true;
}

QVariant ZUserCallerImpl::answerMissingFiles(ZDataPack pack)
{
    Q_UNUSED(pack)
    return ZProjectManager::instance()->missingFiles();
}

QVariant ZUserCallerImpl::isSameSyncIdOpen(ZDataPack pack)
{
    ZProjectManager *projects = ZProjectManager::instance();
    return pack.value(ZDataPack::indexedKey(0)).toString() == projects->syncId() && projects->isProjectOpen();
}

QVariant ZUserCallerImpl::openPushedProject(ZDataPack pack)
{
    // The waits below run further requests; a second push meanwhile is refused
    static bool opening = false;
    ZProjectManager *projects = ZProjectManager::instance();
    if (opening || projects->isProjectBusy())
        return false;
    opening = true;
    syncRequestOnMainEmpty(SwitchAllowed, 30000);

    IHostLink *network = hostLink();
    const int role = network->role();
    // The addresses whose monitors this host shows itself
    QStringList addresses;
    if (role & (2 | 16)) {
        // The address the group knows this host by (the one the master's screen manager gave its
        // monitors), and the adapter's
        addresses << network->ownData().address.toString() << ZNetworkAdatper::instance()->localAddress();
    } else if (role & (4 | 8)) {
        const QStringList masters = network->connectionNames(2);
        if (!masters.isEmpty())
            addresses << network->nodeData(masters.first()).address.toString();
    }
    addresses.removeAll(QString());
    addresses.removeDuplicates();
    for (const ZDataPack &top : pack.child(0).children()) {
        for (const ZDataPack &window : top.children()) {
            if (window.name() != QLatin1String("Zorvane"))
                continue;
            for (const ZDataPack &list : window.children()) {
                if (list.name() != QLatin1String("Monitors"))
                    continue;
                for (const ZDataPack &monitor : list.children()) {
                    for (const QString &address : addresses)
                        localiseMonitorAddress(address, monitor);
                }
            }
        }
    }

    // The window's loading overlay stays up through the opening until 2503
    ZorvanerBaseWindow *window = ZorvanerBaseWindow::mainWindow();
    if (window)
        window->setOverlayHideEnabled(false);
    const bool opened = projects->openFromPeer(pack, true);
    if (opened && network->isValid() && role == 2) {
        const QStringList names = backupAndDisplayHosts();
        if (!names.isEmpty()) {
            ZDataPack guids;
            guids.setValue(ZDataPack::indexedKey(0), QStringList{projects->projectGuid()});
            network->requestRelatedAndWait(4 | 16, SameProjectOpen, guids, false, 50000);
            network->sendCommand(names, PlayAlignment, ZProgramManager::instance()->playAlignmentPacks());
        }
    }
    if (window)
        window->setOverlayHideEnabled(true);
    zmsg::post<ZMsg::HostSyncEnd>(nullptr);
    opening = false;
    return opened;
}

int ZUserCallerImpl::renewArrivedFiles(const QString &path)
{
    ZProjectManager *projects = ZProjectManager::instance();
    if (path.isEmpty() || !projects->isProjectOpen())
        return 0;
    const QString arrived = QDir::cleanPath(QString(path).replace(QLatin1Char('\\'), QLatin1Char('/')));
    QStringList guids;
    QList<QPointer<ZProgramFileItemBase>> onPlaying;
    for (ZProgramItem *program : ZProgramManager::instance()->programs()) {
        for (ZProgramFileItemBase *file : program->getAllFiles(-1)) {
            ZMediaItemBase *media = file->mediaItem();
            // Only an item that could not open its file: one that plays is left alone
            if (!media || file->playState() != OpenFailedState
                || QDir::cleanPath(QString(media->path()).replace(QLatin1Char('\\'), QLatin1Char('/'))) != arrived)
                continue;
            guids << file->guid();
            if (program->isProgramPlaying())
                onPlaying << file;
        }
    }
    if (guids.isEmpty())
        return 0;
    // This host's own repair: the other hosts have their files
    const ZCMD::ZCommandPtr renew(new CmdImpl::ProgramFile::BatchReplaceNewCore(guids));
    renew->setFlags(0);
    ZCMD::executeCommand(renew);
    const qint64 clock = ZShowEngine::correctClock(2);
    for (const QPointer<ZProgramFileItemBase> &file : qAsConst(onPlaying)) {
        if (file)
            file->play(clock);
    }
    return guids.size();
}

void ZUserCallerImpl::localiseMonitorAddress(const QString &ownAddress, ZDataPack monitor)
{
    const QString loopback = QStringLiteral("127.0.0.1");
    QString address = monitor.value(QStringLiteral("address")).toString();
    if (address.isEmpty()) {
        address = loopback;
    } else {
        const int colon = address.indexOf(QLatin1Char(':'));
        const QString host = colon < 0 ? address : address.left(colon);
        if (!ownAddress.isEmpty() && host == ownAddress)
            address = colon < 0 ? loopback : loopback + address.mid(colon);
    }
    monitor.setValue(QStringLiteral("address"), address);
}
