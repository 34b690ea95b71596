#include "drivers/remote/zremotelogins.h"

#include <QFutureWatcher>
#include <QHostAddress>
#include <QPointer>
#include <QTimer>
#include <QWebSocket>
#include <QtConcurrent>

ZRemoteLogins::ZRemoteLogins(QObject *parent) : QObject(parent)
{
    m_clock.start();
    // Two checks at a time: a burst of guesses from many places waits its turn, off the main thread
    m_pool.setMaxThreadCount(2);
}

ZRemoteLogins::~ZRemoteLogins()
{
    m_pool.clear();
    m_pool.waitForDone();
}

QString ZRemoteLogins::addressOf(QWebSocket *socket)
{
    QHostAddress peer = socket ? socket->peerAddress() : QHostAddress();
    bool v4 = false;
    const quint32 ip4 = peer.toIPv4Address(&v4);
    if (v4)
        peer = QHostAddress(ip4);
    return peer.toString();
}

bool ZRemoteLogins::admit(QWebSocket *socket)
{
    const QString address = addressOf(socket);
    int waiting = 0;
    for (const Connection &connection : qAsConst(m_connections))
        waiting += !connection.loggedIn && connection.address == address ? 1 : 0;
    if (waiting >= kMaxWaitingPerAddress)
        return false;
    m_connections.insert(socket, Connection{address});
    QPointer<QWebSocket> guard(socket);
    auto *deadline = new QTimer(socket);
    deadline->setObjectName(QStringLiteral("loginDeadline"));
    deadline->setSingleShot(true);
    connect(deadline, &QTimer::timeout, this, [this, guard] {
        if (guard && m_connections.contains(guard) && !m_connections.value(guard).loggedIn)
            emit expired(guard);
    });
    deadline->start(m_deadlineMs);
    return true;
}

void ZRemoteLogins::loggedIn(QWebSocket *socket)
{
    auto it = m_connections.find(socket);
    if (it == m_connections.end())
        return;
    it->loggedIn = true;
    if (auto *deadline = socket->findChild<QTimer *>(QStringLiteral("loginDeadline"), Qt::FindDirectChildrenOnly))
        deadline->stop();
}

bool ZRemoteLogins::isLoggedIn(QWebSocket *socket) const
{
    return m_connections.value(socket).loggedIn;
}

int ZRemoteLogins::loggedInCount() const
{
    int count = 0;
    for (const Connection &connection : qAsConst(m_connections))
        count += connection.loggedIn ? 1 : 0;
    return count;
}

void ZRemoteLogins::forget(QWebSocket *socket)
{
    m_connections.remove(socket);
}

qint64 ZRemoteLogins::backOffLeft(const QString &address) const
{
    const auto it = m_addresses.constFind(address);
    if (it == m_addresses.constEnd())
        return 0;
    return qMax<qint64>(0, it->readyAt - m_clock.elapsed());
}

bool ZRemoteLogins::attempt(QWebSocket *socket, std::function<void()> check, std::function<void()> done)
{
    auto it = m_connections.find(socket);
    if (it == m_connections.end() || it->waiting.size() + (it->busy ? 1 : 0) >= kMaxFailures)
        return false;
    it->waiting.append(Attempt{std::move(check), std::move(done)});
    if (!it->busy)
        runNext(socket);
    return true;
}

void ZRemoteLogins::runNext(QWebSocket *socket)
{
    auto it = m_connections.find(socket);
    if (it == m_connections.end() || it->busy || it->waiting.isEmpty())
        return;
    it->busy = true;
    const Attempt next = it->waiting.takeFirst();
    QPointer<QWebSocket> guard(socket);
    auto alive = [this, guard] { return guard && m_connections.contains(guard); };
    auto run = [this, guard, alive, next] {
        if (!alive())
            return;
        auto *watcher = new QFutureWatcher<void>(this);
        connect(watcher, &QFutureWatcher<void>::finished, this, [this, watcher, guard, alive, next] {
            watcher->deleteLater();
            if (!alive())
                return;
            m_connections[guard].busy = false;
            next.done();
            // The answer may have closed the connection
            if (alive())
                runNext(guard);
        });
        watcher->setFuture(QtConcurrent::run(&m_pool, next.check));
    };
    QTimer::singleShot(backOffLeft(it->address), this, run);
}

bool ZRemoteLogins::countMessage(QWebSocket *socket)
{
    auto it = m_connections.find(socket);
    if (it == m_connections.end() || it->loggedIn)
        return true;
    return ++it->messages <= kMaxMessagesBeforeLogin;
}

bool ZRemoteLogins::failed(QWebSocket *socket)
{
    auto it = m_connections.find(socket);
    if (it == m_connections.end())
        return true;
    // Addresses whose wait is over are forgotten once there are many of them
    if (m_addresses.size() >= kMaxAddresses) {
        const qint64 now = m_clock.elapsed();
        for (auto a = m_addresses.begin(); a != m_addresses.end();)
            a = a->readyAt <= now ? m_addresses.erase(a) : a + 1;
    }
    Address &address = m_addresses[it->address];
    ++address.failures;
    const qint64 wait = qMin<qint64>(m_maxBackOffMs, qint64(m_firstBackOffMs) << qMin(address.failures - 1, 20));
    address.readyAt = m_clock.elapsed() + wait;
    return ++it->failures >= kMaxFailures;
}

void ZRemoteLogins::succeeded(QWebSocket *socket)
{
    const auto it = m_connections.constFind(socket);
    if (it != m_connections.constEnd())
        m_addresses.remove(it->address);
}
