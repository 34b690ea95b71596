#include "zupdatecheckthread.h"

#include "zcrashhandler.h"
#include "zupdatemanager.h"

ZUpdateCheckThread::ZUpdateCheckThread(ZUpdateManager *manager, QObject *parent) : QThread(parent), m_manager(manager) {}

void ZUpdateCheckThread::run()
{
    prepareThreadForCrashReports();
    m_manager->download();
    while (!m_done)
        msleep(10);
}
