#pragma once

#include <QStringList>
#include <functional>

#include "base/core/zglobal.h"

// The readiness checks a host answers for itself and asks of its related hosts, and the waits for
// them that the commands and the model run. The user-operation layer makes the waits and installs
// them at start-up; until then a wait on this host answers that its time ran out, one
// on the hosts that no host was left to ask, and the clock is a monotonic one. Main thread.
class ZV_EXPORT ZReadyWait
{
public:
    enum Request
    {
        ProgramsLoaded = 10001, // every listed program that exists is loaded
        ProgramsSeeked = 10002, // every listed program is gone or has finished its seek
        FilesNotPlaying = 10003, // no file item of the listed programs is playing
        FilesLoaded = 10004, // every listed file item is gone, failed to open or is loaded
        FilesSeeked = 10005, // every listed file item is gone or has finished its seek
        SwitchAllowed = 10006, // the switch detector allows a switch
        SameProjectOpen = 10007, // the listed project is the one open here
        PreplansLoaded = 10008, // every listed pre-plan's programs are open and loaded
        MissingFiles = 10009, // the send paths of the open project's files this host lacks
        PreeditLoaded = 10010, // every program on the pre-edit stage is loaded
        DisplayOutputs = 10011, // this machine's outputs, as a pack's bytes
        MonitorMarks = 10012, // show ("bShow") or clear the output marks
        PreplanCacheIdle = 10013, // the pre-plan cacher has no task waiting
        RelatedHosts = 10014, // the connections of relationship bits 28
        SameSyncIdOpen = 10015, // the open project is the one of the sync id (argument 0)
        PushedProject = 11002, // open the project of the sync pack; false while busy
        FollowClock = 11003, // follow the clock server ("mod", "host", "port")
        BaseTime = 11004, // the engine's base time ("basetime")
        PlayAlignment = 11005, // "PlayAlignmentPacks" placed on the engine clock
        FileProgress = 11006, // "AllFileProgressPacks" played or paused and seeked
        ClearFileCache = 11007, // the received copies of the file cache go
    };

    // Waits, processing events, until this host's answer is true; true when the time ran out.
    static bool syncRequestOnMain(int request, const QStringList &guids, int timeoutMs);
    // The same for a request that names no object.
    static bool syncRequestOnMainEmpty(int request, int timeoutMs);
    // Asks the related hosts of the bits and waits for their answers. True when the request
    // failed; false when it succeeded or no host was left to ask.
    static bool syncRequest(int relationBits, int request, const QStringList &guids, int timeoutMs);
    static bool syncRequestEmpty(int relationBits, int request, int timeoutMs);
    // The millisecond clock of the waits.
    static qint64 now();

    // What the installer provides; a missing function keeps the default answer.
    struct Waits
    {
        std::function<bool(int request, const QStringList &guids, int timeoutMs)> onMain;
        std::function<bool(int relationBits, int request, const QStringList &guids, int timeoutMs)> onHosts;
        std::function<qint64()> now;
    };
    // Installs the waits (replacing those before).
    static void install(const Waits &waits);

    // How many waits of this host run now, each in the event loop of the one before.
    static int runningWaits();
    // How many waits on this host have run out of time since the program started.
    static int timedOutWaits();
    // The request and objects of the last wait on this host that ran out of time (0 and none
    // before any): asked again later, its answer tells a slow report from one that never comes.
    static int lastTimedOutRequest();
    static QStringList lastTimedOutGuids();
    // Counts a wait as running for its lifetime (the installed waits hold one).
    class Running
    {
    public:
        Running();
        ~Running();
        Running(const Running &) = delete;
        Running &operator=(const Running &) = delete;
    };
};
