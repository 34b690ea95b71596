#include "base/core/zupdatecheckthread.h"

#include "base/core/zcrashhandler.h"
#include "base/core/zupdatemanager.h"

ZUpdateCheckThread::ZUpdateCheckThread(ZUpdateManager *manager, QObject *parent) : QThread(parent), m_manager(manager) {}

void ZUpdateCheckThread::run()
{
    prepareThreadForCrashReports();
    m_manager->download();
    while (!m_done)
        msleep(10);
}
