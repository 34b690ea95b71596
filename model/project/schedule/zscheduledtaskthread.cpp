#include "model/project/schedule/zscheduledtaskthread.h"

#include "base/core/zcrashhandler.h"

ZScheduledTaskThread::ZScheduledTaskThread()
{
    // A start that came while the loop was leaving starts it again once it has left.
    connect(this, &QThread::finished, this, [this]() {
        if (m_running.load() && !m_quit.load())
            start(QThread::InheritPriority);
    });
}

ZScheduledTaskThread::~ZScheduledTaskThread()
{
    m_running.store(false);
    m_quit.store(true);
    wait();
}

void ZScheduledTaskThread::startChecking()
{
    if (m_running.exchange(true))
        return;
    // A loop still finishing its last sleep goes on with the flag set again.
    if (!isRunning())
        start(QThread::InheritPriority);
}

void ZScheduledTaskThread::stopChecking()
{
    m_running.store(false);
}

void ZScheduledTaskThread::run()
{
    prepareThreadForCrashReports();
    constexpr int slice = 100;
    while (m_running.load()) {
        for (int slept = 0; slept < PeriodMs && !m_quit.load(); slept += slice)
            msleep(slice);
        if (m_quit.load())
            return;
        emit checkProjects();
    }
}
