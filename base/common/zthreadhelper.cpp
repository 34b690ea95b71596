#include "base/common/zthreadhelper.h"

#include "base/core/zcrashhandler.h"

ZThreadHelper::ZThreadHelper(QObject *parent)
    : QThread(parent)
{
    setObjectName(QStringLiteral("ZThreadHelper"));
}

ZThreadHelper::~ZThreadHelper()
{
    // A QThread destroyed while running aborts the process.
    quit();
    wait();
}

ZThreadHelper *ZThreadHelper::instance()
{
    static ZThreadHelper worker;
    return &worker;
}

void ZThreadHelper::startAndWait()
{
    start(QThread::InheritPriority);
    while (!m_invoker.load() && isRunning())
        QThread::yieldCurrentThread();
}

bool ZThreadHelper::execute(Action action)
{
    QReadLocker lock(&m_invokerLock);
    InvokerHelper *helper = m_invoker.load();
    return helper ? helper->execute(std::move(action)) : false;
}

void ZThreadHelper::syncExecute(Action action, int timeoutMs)
{
    QReadLocker lock(&m_invokerLock);
    InvokerHelper *helper = m_invoker.load();
    if (helper)
        helper->syncExecute(std::move(action), timeoutMs);
}

void ZThreadHelper::run()
{
    prepareThreadForCrashReports();
    auto *helper = new InvokerHelper;
    // Enabled before it is published, so that nothing queued by the starter is dropped.
    helper->enable();
    m_invoker.store(helper);
    exec();
    // Wakes callers still waiting in syncExecute; they then release their read locks.
    helper->disable();
    {
        QWriteLocker lock(&m_invokerLock);
        m_invoker.store(nullptr);
    }
    delete helper;
}

void stopInvokersForShutdown()
{
    if (InvokerHelper *main = InvokerHelper::instance())
        main->disable();
    ZThreadHelper::instance()->quit();
}
