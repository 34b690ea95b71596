#pragma once

#include <QList>
#include <QMap>
#include <QObject>
#include <QSharedPointer>
#include <QVariant>
#include <QVariantMap>
#include <QStringList>
#include <functional>

#include "base/core/zdatapack.h"
#include "base/core/zglobal.h"
#include "base/core/zinstance.h"
#include "base/core/zreadywait.h"

class QTimer;
class ZMediaItemBase;
class ZProjectManager;
struct PointRect;
struct st_MonitorInfoStru;
struct st_ProgramFileInfoStru;
struct st_RectChangeStru;
namespace ZCMD {
class ZCommandBase;
}

// The user-operation layer: operator intents become checked commands, main-thread jobs of the
// project, and synchronisation requests answered on this host. Main thread only, except the
// static request answers.
class ZV_EXPORT ZUserCallerImpl : public QObject,
                                  public Instance<ZUserCallerImpl>,
                                  public ZReadyWait
{
    Q_OBJECT
    friend class Instance<ZUserCallerImpl>;

public:
    ~ZUserCallerImpl() override;

    // The stage GUIDs of a side: the real side's two, or the pre-edit side's two.
    static QStringList sideStages(bool onReal);
    // Ties the project manager's requests (real stage, sound, black, picture optimisation, backup,
    // work mode and settings) to these operations, directly: each has run when its emit returns.
    // Installed as the manager's made hook by the area's init (installUserCaller).
    static void connectProjectManager(ZProjectManager *manager);

    // Locks at once; unlocks after the password "ZorvanePassword" (none asked when it is empty).
    void lockEditArea(bool lock);
    // The unlock prompt: asks for the lock password, true when it was given. Installed by the
    // prompt's own code; without one a password-locked area stays locked.
    static std::function<bool()> &unlockPrompt();
    // Queues the black switch unless the output already is in that state or a switch runs.
    void blackSwitch(bool black, const int *effectLength = nullptr);
    // Queue one play, pause or stop of both stages of the side (always accepted).
    void stagePlay(bool onReal);
    void stagePause(bool onReal);
    void stageStop(bool onReal);

    // Project operations: each posts a job to the main thread; the caller returns first.
    void newProject(const QString &path, const QString &templateName);
    void openProject(const QString &path);
    // These three do nothing without an open project.
    void closeProject(bool ask);
    void saveProject();
    void saveProjectAs(const QString &path);
    // A job: the recent list's entry at the index goes, its project's files only with deleteFiles.
    void removeRecentProject(int index, bool deleteFiles);
    // Writes the project's backup when it changed; postponed by 10 s while a switch runs.
    void autoBackupProject(const QString &projectGuid, const QString &folder, const QString &fileName);
    // Hands the open project to the hosts (at most one such job pending), then starts the real
    // stage when asked.
    void syncProjectToHosts(const QStringList &hosts, bool start);
    // Without a network: queues play ("RealAutoPlay") or pause of the real stage. In a network:
    // chooses the hosts and runs the host synchronisation.
    void startRealStage(bool start);
    // Media library operations. The import posts a job that executes one AddGroup per folder and
    // one AddFile per folder's files inside one batch of the media manager, then sends 1612 with
    // every new item; a deleted target group or an empty path ends it silently.
    void importIntoMediaGroup(const QString &path, const QString &groupGuid);
    // Each queues its command when the GUID is registered (addMediaGroup: the parent GUID is
    // empty or registered; the index is read from the pointer, -1 for null). The command is built
    // from its own argument pack, as the other hosts build it.
    void addMediaGroup(const QString &guid, const QString &name, int groupType, const QString &parentGuid,
                       const int *index, bool unfold, bool visible);
    void deleteMediaGroup(const QString &groupGuid);
    void renameMediaGroup(const QString &groupGuid, const QString &name);
    void removeMedia(const QString &itemGuid);
    void renameMedia(const QString &itemGuid, const QString &name);
    // A job on the main thread: the office document of the GUID reads its file again (nothing for
    // a GUID that names no office item when the job runs).
    void reloadOfficeMedia(const QString &itemGuid);
    // These two queue their command unchecked; each command is built from its own argument pack,
    // as the other hosts build it.
    void moveMediaNodes(const QStringList &nodeGuids, const QString &targetGuid, int placement);
    void replaceMedia(const QString &itemGuid, const QString &path);

    // Program, file, monitor and setting operations: each checks that its GUID is registered
    // (where noted unchecked, it passes everything on) and queues one command; play, pause and
    // stop carry the engine's correction clock read now.
    // Clone of the first file of the media on the layer's program (reuse without Shift; play
    // state not 3, not independent), else Add with the Shift state.
    void addMediaToLayer(const QString &mediaGuid, const QString &layerGuid, const PointRect &rect, int value,
                         bool reuse);
    void cloneProgramFile(const QString &fileGuid);
    void removeProgramFile(const QString &fileGuid);
    // Unchecked: ReplaceFileW with the map of the file list and the Alt and Shift states.
    void replaceFile(const QStringList &fileGuids, const QString &mediaGuid);
    void playProgramFile(const QString &fileGuid);
    void pauseProgramFile(const QString &fileGuid);
    // A pause, then a seek to 0.
    void stopProgramFile(const QString &fileGuid);
    void seekProgramFile(const QString &fileGuid, qint64 position);
    void reloadProgramFile(const QString &fileGuid);
    // Unchecked.
    void setFileRenderLevel(const QString &fileGuid, int level);
    void lockProgramFile(const QString &fileGuid, bool locked);
    void muteProgramFile(const QString &fileGuid, bool mute);
    void setFileVolume(const QString &fileGuid, int volume);
    void fileBaseSetting(const QString &fileGuid, qint64 bits, const st_ProgramFileInfoStru &record,
                         const QMap<int, bool> &extra);
    void officeFileSetting(const QString &fileGuid, int specifyStartPage, int startPage);
    // Unchecked.
    void changeRenderRect(const QList<st_RectChangeStru> &changes);
    void playProgram(const QString &programGuid);
    void pauseProgram(const QString &programGuid);
    void stopProgram(const QString &programGuid);
    // GroupSeek of the program's side (output or pre-edit); the program's GUID is not passed on.
    void groupSeek(const QString &programGuid, qint64 position);
    // The GUID given is ignored: the monitor or screen gets a fresh one.
    void addMonitor(const QString &ignored, const st_MonitorInfoStru &record);
    void addScreen(const QString &ignored, const st_MonitorInfoStru &record);
    void modifyMonitor(const QString &monitorGuid, const st_MonitorInfoStru &record);
    void removeMonitor(const QString &monitorGuid);
    // Unchecked, as the four below.
    void updateScreenLayer(const QStringList &screenGuids);
    void setMute(bool mute);
    void setVolume(int volume);
    // Executed at once; its result is dropped.
    void setWorkMode(int realMode, int force);
    void sysSetting(const QVariantMap &values);

    // Stage and pre-plan operations; each returns at once.
    // Copies the output's programs onto the pre-edit stage; with the edit area locked a tip says
    // so, while no switch may start nothing happens.
    void copyOutputToPreedit(int ignored = 0);
    // Puts the pre-edit stage's programs on the output under fresh GUIDs (the command refuses
    // itself while a switch runs).
    void preeditOutput();
    // Queues ClearStage for a registered GUID.
    void clearStage(const QString &stageGuid, int ignored = 0);
    // Opens the pre-plan on the stage through the pre-plan task queue with the play mode (0
    // paused, 1 playing, 2 as the stage plays); on a pre-edit stage the play mode is 0. localOnly
    // keeps the command on a master host. An invoke type of 0 or more marks the opened programs
    // on every host (-1: the pre-plan's own).
    void openPreplan(const QString &preplanGuid, const QString &stageGuid, int transition, bool localOnly,
                     int invokeType = -1);
    // The same under the caller's new GUID, then the current time-code pre-plan follows.
    void openTimeCodePreplan(const QString &preplanGuid, const QString &newGuid, const QString &stageGuid,
                             int transition);
    // Overwrites the pre-plan with what the stage shows (UpdatePrePlan, executed at once); create
    // type 2 stores stills of playing media.
    void capturePreplanFromStage(const QString &preplanGuid, const QString &stageGuid, int createType);
    // Stores what the stage shows as a new pre-plan of the group (AddPreplanEx, queued).
    void addPreplanFromStage(const QString &stageGuid, const QString &name, const QString &groupGuid, int dataType,
                             int createType, int invokeType);
    // Batch-produces pre-plans of the sources after the reference into the current media group,
    // then hands them to the related hosts. Nothing without a current group.
    void addPreplanRemote(const QStringList &sourceGuids, const QString &referenceGuid);
    void preplanSeek(const QString &preplanGuid, qint64 position);
    // SetVolume and SetMute with flags 0, executed at once.
    void applyProjectSound(int volume, bool mute);
    // SetImageAutoOptimize, executed at once.
    void applyImageOptimize(bool enable, int width, int height);
    // Queues ModifyPrePlanAttr when the GUID names a pre-plan.
    void modifyPreplanAttr(const QString &preplanGuid, const QString &name, const QList<st_ProgramFileInfoStru> &records,
                           int invokeType);

    // One step of the pre-plan task queue: when a switch may start and no task runs, the newest
    // pending task runs and the older ones are dropped.
    void handleTask();
    int pendingPreplanTasks() const { return m_pendingTasks.size(); }
    bool isPreplanTaskRunning() const { return !m_runningTask.isNull(); }

signals:
    // A pre-plan task ended: its switch ended, or it started none. Main thread.
    void preplanTaskEnded();

public:
    // Host synchronisation jobs posted and not yet finished (0 or 1).
    static int pendingHostSyncs();
    // The connections, in order, that receive the project from this host: never a host of role 8
    // or of a role not above this host's; a role-16 host only when a remote monitor has its
    // address; others when they reported themselves or are connected.
    static QStringList hostsToReceive(const QStringList &names, const QStringList &reported,
                                      const QStringList &remoteAddresses,
                                      const std::function<bool(const QString &)> &connected);


    // The readiness checks: the ids answerSyncRequest runs, and the ids "SyncCommandEnable" off
    // keeps from the backup and slave hosts.
    static bool isSyncRequestId(int id);
    // This host's answer to a readiness check over the GUIDs; false for any other id.
    static bool answerSyncRequest(int id, const QStringList &guids);
    static bool answer(int request, const QStringList &guids) { return answerSyncRequest(request, guids); }
    // Waits, processing events, until this host's answer is true; true when the time ran out.
    static bool syncRequestOnMain(int request, const QStringList &guids, int timeoutMs);
    // The pause between two checks of that wait once it has waited so long (ms).
    static int pollPauseMs(qint64 waitedMs);
    // The same for a request that names no object.
    static bool syncRequestOnMainEmpty(int request, int timeoutMs);
    // Asks the related hosts of the bits (never this host; bits 2 and 16 never; 4 and 8 not for a
    // readiness check while "SyncCommandEnable" is off) and waits for their answers. True when the
    // request failed; false when it succeeded or no host was left to ask (also without a network).
    static bool syncRequest(int relationBits, int request, const QStringList &guids, int timeoutMs);
    static bool syncRequestEmpty(int relationBits, int request, int timeoutMs);
    // A monitor pack's "address" whose host is this host's own address becomes "127.0.0.1"
    // (the port stays); an empty one becomes "127.0.0.1".
    static void localiseMonitorAddress(const QString &ownAddress, ZDataPack monitor);
    // Registers the handlers of the requests and commands other hosts send (at start-up).
    static void registerRequestHandlers();

    // The handlers, main thread; each answers as its request id's comment says.
    static QVariant areProgramsLoaded(ZDataPack pack);
    static QVariant areProgramsSeeked(ZDataPack pack);
    static QVariant areProgramFilesIdle(ZDataPack pack);
    static QVariant areFilesLoaded(ZDataPack pack);
    static QVariant areFilesSeeked(ZDataPack pack);
    static QVariant canSwitchNow(ZDataPack pack);
    static QVariant isSameProjectOpen(ZDataPack pack);
    static QVariant arePreplansLoaded(ZDataPack pack);
    static QVariant areAllProgramsLoaded(ZDataPack pack);
    static QVariant answerMonitors(ZDataPack pack);
    static QVariant showMonitorMarks(ZDataPack pack);
    static QVariant isPreplanCacheIdle(ZDataPack pack);
    static QVariant answerRelatedHosts(ZDataPack pack);
    // False when the engine refuses the mode or its clock is not synchronised within 2 s.
    static QVariant followClockServer(ZDataPack pack);
    static QVariant setEngineBaseTime(ZDataPack pack);
    static QVariant applyPlayAlignment(ZDataPack pack);
    // Then waits for the programs to load (10 s) and passes this host's alignment on to the
    // hosts of relationship bits 4 and 16.
    static QVariant applyFileProgress(ZDataPack pack);
    static QVariant clearFileCache(ZDataPack pack);
    static QVariant answerMissingFiles(ZDataPack pack);
    static QVariant isSameSyncIdOpen(ZDataPack pack);
    // Also false while an earlier pushed project is still being opened.
    static QVariant openPushedProject(ZDataPack pack);
    // A file another host sent arrived whole at the path: the program file items of its media that
    // could not open it get new playback objects (not forwarded), and those on a playing program
    // play. Returns how many were renewed.
    static int renewArrivedFiles(const QString &path);

    // The millisecond clock of the waits; tests replace it. A null function restores the default.
    using Clock = std::function<qint64()>;
    static void setClock(const Clock &clock);
    static qint64 now();

private:
    ZUserCallerImpl();
    void stageControl(bool onReal, int mode);
    void backupJob(const QString &projectGuid, const QString &folder, const QString &fileName);
    void postHostSync(const QStringList &hosts, bool start);
    // A related host came (back): a display host that one of the master's remote monitors names
    // gets the open project, as a returning one would otherwise stay on its own empty project.
    void hostConnected(const QString &name);
    // The import job's step for one path: a folder becomes a group of the type with its
    // sub-folders and files, a file an AddFile; the items made are appended.
    void importPath(const QString &path, const QString &groupGuid, int groupType, QList<ZMediaItemBase *> &items);

    // The pre-plan task ends with its switch, or at once when it started none.
    void preplanTaskRan(const QSharedPointer<ZCMD::ZCommandBase> &task);
    void switchTypeChanged(int type);
    void appendPreplanTask(const QSharedPointer<ZCMD::ZCommandBase> &task);

    QTimer *m_backupRetry = nullptr;
    QList<QSharedPointer<ZCMD::ZCommandBase>> m_pendingTasks;
    QSharedPointer<ZCMD::ZCommandBase> m_runningTask;

protected:
    // 1159: the project closed; the pending pre-plan tasks go. 2524: a received file arrived.
    void customEvent(QEvent *event) override;
};
