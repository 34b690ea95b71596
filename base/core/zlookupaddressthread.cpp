#include "base/core/zlookupaddressthread.h"

#include <QHostInfo>
#include <QMutexLocker>

#include "base/core/zcrashhandler.h"

namespace zlookupaddressthread {

QMutex &addressMutex()
{
    static QMutex mutex;
    return mutex;
}

QString &address()
{
    static QString text;
    return text;
}

QList<QHostAddress> resolveLocalHost()
{
    return QHostInfo::fromName(QHostInfo::localHostName()).addresses();
}

} // namespace zlookupaddressthread

ZLookUpAddressThread::ZLookUpAddressThread(Resolver resolver)
    : m_resolver(resolver ? std::move(resolver) : Resolver(&zlookupaddressthread::resolveLocalHost))
{
    lookUp();
}

ZLookUpAddressThread::~ZLookUpAddressThread()
{
    setStop(true);
    wait();
}

void ZLookUpAddressThread::setStop(bool stop)
{
    QMutexLocker lock(&m_sleepMutex);
    m_stop.store(stop);
    m_wake.wakeAll();
}

QString ZLookUpAddressThread::lookedUpLocalAddress()
{
    QMutexLocker lock(&zlookupaddressthread::addressMutex());
    return zlookupaddressthread::address();
}

void ZLookUpAddressThread::lookUp()
{
    for (const QHostAddress &candidate : m_resolver()) {
        bool ok = false;
        candidate.toIPv4Address(&ok);
        if (ok) {
            const QString text = QHostAddress(candidate.toIPv4Address()).toString();
            QMutexLocker lock(&zlookupaddressthread::addressMutex());
            zlookupaddressthread::address() = text;
            return;
        }
    }
}

void ZLookUpAddressThread::run()
{
    prepareThreadForCrashReports();
    while (!m_stop.load()) {
        lookUp();
        QMutexLocker lock(&m_sleepMutex);
        if (!m_stop.load())
            m_wake.wait(&m_sleepMutex, kIntervalMs);
    }
}
