#include "zexitwatchdog.h"

#include <QString>
#include <chrono>
#include <cstdio>
#include <thread>
#include <unistd.h>

#include "zconfiger.h"
#include "zcrashhandler.h"
#include "zlogmsgmanage.h"
#include "zreleaselist.h"
#include "zsingletonregistry.h"

void exitWatchdog(int delayMs, bool developTool, const ZExitFunction &terminate)
{
    prepareThreadForCrashReports();
    std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
    // Held until the process ends: shutdown cannot delete the log under this thread. Once
    // shutdown has begun the log may be gone, and the process just ends.
    const bool objectsAlive = enterLongLivedObjects();
    // Only a log that exists already: this thread must not create one
    if (objectsAlive && ZSingletonRegistry::state(ZLogMsgManage::singletonTypeName()) == ZSingletonRegistry::Created) {
        if (ZLogMsgManage *log = ZLogMsgManage::instance())
            log->writeFinal(ZLogError, 1, QStringLiteral("Zorvane Assert: Process blocked! Exit watchdog ends the process."), 1000);
    }
    if (developTool)
        std::fprintf(stderr, "Zorvane Assert: Process blocked!\n");
    std::fflush(nullptr);
    if (terminate)
        terminate(kExitWatchdogCode);
    else
        ::_exit(kExitWatchdogCode);
    leaveLongLivedObjects();
}

void startExitWatchdog(int delayMs, ZExitFunction terminate)
{
    const bool developTool = ZConfiger::instance()->getConfigBool(QStringLiteral("DevelopTool"));
    closeLongLivedObjectsAtExit();
    std::thread(exitWatchdog, delayMs, developTool, std::move(terminate)).detach();
}
