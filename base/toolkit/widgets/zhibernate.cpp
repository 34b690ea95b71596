#include "base/core/zcrashhandler.h"
#include "base/toolkit/widgets/zhibernate.h"

#include <QMutexLocker>

#include "base/toolkit/widgets/zkeepawakebackend.h"

namespace zhibernate {
constexpr unsigned long kWakeIntervalMs = 1000;

ZHibernate::BackendFactory &factory()
{
    static ZHibernate::BackendFactory made;
    return made;
}
} // namespace zhibernate

HibernateThread::HibernateThread() = default;

HibernateThread::~HibernateThread()
{
    requestStop();
    wait();
}

void HibernateThread::clearStop()
{
    QMutexLocker locker(&m_lock);
    m_stopRequested = false;
}

void HibernateThread::requestStop()
{
    QMutexLocker locker(&m_lock);
    m_stopRequested = true;
    m_wake.wakeAll();
}

bool HibernateThread::stopRequested() const
{
    QMutexLocker locker(&m_lock);
    return m_stopRequested;
}

void HibernateThread::run()
{
    // A crash report needs a stack of its own on this thread too
    prepareThreadForCrashReports();
    if (m_backend && !m_backend->request(true))
        m_backend->request(false);
    {
        QMutexLocker locker(&m_lock);
        while (!m_stopRequested)
            m_wake.wait(&m_lock, zhibernate::kWakeIntervalMs);
    }
    if (m_backend)
        m_backend->release();
}

ZHibernate::ZHibernate(QObject *parent)
    : ZHibernate(zhibernate::factory() ? zhibernate::factory()() : std::make_unique<ZLogindKeepAwake>(), parent)
{
}

ZHibernate::ZHibernate(std::unique_ptr<ZKeepAwakeBackend> backend, QObject *parent)
    : QObject(parent)
    , m_backend(std::move(backend))
{
    m_thread.setBackend(m_backend.get());
}

ZHibernate::~ZHibernate()
{
    stop();
}

void ZHibernate::start()
{
    if (m_running)
        return;
    m_running = true;
    m_thread.clearStop();
    m_thread.start(QThread::InheritPriority);
}

void ZHibernate::stop()
{
    if (m_running) {
        m_thread.requestStop();
        m_thread.wait();
    }
    m_running = false;
}

void ZHibernate::setBackendFactory(const BackendFactory &factory)
{
    zhibernate::factory() = factory;
}
