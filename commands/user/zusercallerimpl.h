#pragma once

#include <QMap>
#include <QObject>
#include <QVariantMap>
#include <QStringList>
#include <functional>

#include "zglobal.h"
#include "zinstance.h"

class QTimer;
class ZMediaItemBase;
struct PointRect;
struct st_MonitorInfoStru;
struct st_ProgramFileInfoStru;
struct st_RectChangeStru;

// The user-operation layer: operator intents become checked commands, main-thread jobs of the
// project, and synchronisation requests answered on this host. Main thread only, except the
// static request answers.
class ZV_EXPORT ZUserCallerImpl : public QObject, public Instance<ZUserCallerImpl>
{
    Q_OBJECT
    friend class Instance<ZUserCallerImpl>;

public:
    ~ZUserCallerImpl() override;

    // The stage GUIDs of a side: the real side's two, or the pre-edit side's two.
    static QStringList sideStages(bool onReal);

    // Locks at once; unlocks after the password "ZorvanePassword" (none asked when it is empty).
    void lockEditArea(bool lock);
    // Queues the black switch unless the output already is in that state or a switch runs.
    void blackSwitch(bool black, const int *effectLength = nullptr);
    // Queue one play, pause or stop of both stages of the side (always accepted).
    void stagePlay(bool onReal);
    void stagePause(bool onReal);
    void stageStop(bool onReal);
    // Queues the copy of the output's programs to the pre-edit stage. While the edit area is locked
    // it shows the refusal tip instead; nothing while no switch is allowed. The flag is unused.
    void copyOutputToPreedit(bool unused);

    // Project operations: each posts a job to the main thread; the caller returns first.
    void newProject(const QString &path, const QString &templateName);
    void openProject(const QString &path);
    // These three do nothing without an open project.
    void closeProject(bool ask);
    void saveProject();
    void saveProjectAs(const QString &path);
    void removeRecentProject(int index);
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
    // empty or registered; the index is read from the pointer, -1 for null).
    void addMediaGroup(const QString &guid, const QString &name, int groupType, const QString &parentGuid,
                       const int *index, bool unfold, bool visible);
    void deleteMediaGroup(const QString &groupGuid);
    void renameMediaGroup(const QString &groupGuid, const QString &name);
    void removeMedia(const QString &itemGuid);
    void renameMedia(const QString &itemGuid, const QString &name);
    // These two queue their command unchecked.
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

    // Host synchronisation jobs posted and not yet finished (0 or 1).
    static int pendingHostSyncs();
    // The connections, in order, that receive the project from this host: never a host of role 8
    // or of a role not above this host's; a role-16 host only when a remote monitor has its
    // address; others when they reported themselves or are connected.
    static QStringList hostsToReceive(const QStringList &names, const QStringList &reported,
                                      const QStringList &remoteAddresses,
                                      const std::function<bool(const QString &)> &connected);

    enum Request
    {
        ProgramsLoaded = 10001, // every listed program that exists is loaded
        ProgramsSeeked = 10002, // every listed program is gone or has finished its seek
        FilesNotPlaying = 10003, // no file item of the listed programs is playing
        FilesLoaded = 10004, // every listed file item is gone or its engine object is loaded
        SwitchAllowed = 10006, // the switch detector allows a switch
        PreplansLoaded = 10008, // every listed pre-plan's programs exist and are loaded
        PreeditLoaded = 10010, // every program on the pre-edit stage is loaded
    };

    // This host's own answer to the request.
    static bool answer(int request, const QStringList &guids);
    // Waits, processing events, until this host's answer is true; true when the time ran out.
    static bool syncRequestOnMain(int request, const QStringList &guids, int timeoutMs);
    // The same for a request that names no object.
    static bool syncRequestOnMainEmpty(int request, int timeoutMs);
    // Asks the related hosts of the bits and waits for their answers; true when the request
    // failed. This host talks to no other host yet, so no host is asked: false.
    static bool syncRequest(int relationBits, int request, const QStringList &guids, int timeoutMs);

    // The millisecond clock of the waits; tests replace it. A null function restores the default.
    using Clock = std::function<qint64()>;
    static void setClock(const Clock &clock);
    static qint64 now();

private:
    ZUserCallerImpl();
    void stageControl(bool onReal, int mode);
    void backupJob(const QString &projectGuid, const QString &folder, const QString &fileName);
    void postHostSync(const QStringList &hosts, bool start);
    // The import job's step for one path: a folder becomes a group of the type with its
    // sub-folders and files, a file an AddFile; the items made are appended.
    void importPath(const QString &path, const QString &groupGuid, int groupType, QList<ZMediaItemBase *> &items);

    QTimer *m_backupRetry = nullptr;
};
