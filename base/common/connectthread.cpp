#include "base/common/connectthread.h"

#include <QMutexLocker>

#include "platform/ndi/Processing.NDI.Lib.h"
#include "base/core/zcrashhandler.h"

ConnectThread::ConnectThread(QObject *parent) : QThread(parent)
{
    start();
}

ConnectThread::~ConnectThread()
{
    {
        QMutexLocker locker(&mutex);
        stopRequested = true;
    }
    wait();
    if (finder)
        NDIlib_find_destroy(finder);
    if (receiver)
        NDIlib_recv_destroy(receiver);
    if (ndiInitialized)
        NDIlib_destroy();
}

bool ConnectThread::start()
{
    if (!ndiInitialized) {
        if (!NDIlib_initialize())
            return false;
        ndiInitialized = true;
    }
    if (!finder) {
        finder = NDIlib_find_create_v2(nullptr);
        if (!finder)
            return false;
    }
    if (!receiver) {
        receiver = NDIlib_recv_create_v3(nullptr);
        if (!receiver)
            return false;
    }
    {
        QMutexLocker locker(&mutex);
        stopRequested = false;
    }
    if (!isRunning())
        QThread::start(QThread::InheritPriority);
    return true;
}

QVector<QStringList> ConnectThread::sources()
{
    QMutexLocker locker(&mutex);
    return sourceList;
}

void ConnectThread::run()
{
    prepareThreadForCrashReports();
    while (!stopRequested) {
        if (!NDIlib_find_wait_for_sources(finder, 400))
            continue;
        uint32_t count = 0;
        const NDIlib_source_t *found = NDIlib_find_get_current_sources(finder, &count);
        bool any = false;
        {
            QMutexLocker locker(&mutex);
            sourceList.resize(0);
            for (uint32_t i = 0; found && i < count; ++i)
                sourceList.append(QStringList{QString::fromUtf8(found[i].p_url_address),
                                              QString::fromUtf8(found[i].p_ndi_name)});
            any = !sourceList.isEmpty();
        }
        if (any)
            emit ConnectReady();
        msleep(10);
    }
}
