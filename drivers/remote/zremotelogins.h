#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QObject>
#include <QThreadPool>
#include <functional>

#include "base/core/zglobal.h"

class QWebSocket;

// The log-in rules of remote-control connections: a deadline for connections that have not
// logged in, a bound on them per address, a limit of failed attempts per connection and a
// growing wait per address before its next attempt is answered. Password checks run on a pool
// of their own, never on the main thread. Main thread only.
class ZV_EXPORT ZRemoteLogins : public QObject
{
    Q_OBJECT

public:
    // Connections that have not logged in, at once per address; more are closed on arrival.
    static constexpr int kMaxWaitingPerAddress = 4;
    // Failed attempts after which a connection is closed.
    static constexpr int kMaxFailures = 3;
    // Time a connection has to log in.
    static constexpr int kDeadlineMs = 12000;
    // The wait after an address's first failure, doubled at each further one up to the maximum.
    static constexpr int kFirstBackOffMs = 1000;
    static constexpr int kMaxBackOffMs = 60000;
    // Messages a connection may send before it logs in (heartbeats and attempts); more close it.
    static constexpr int kMaxMessagesBeforeLogin = 32;
    // Addresses with a wait kept before those whose wait is over are forgotten.
    static constexpr int kMaxAddresses = 1024;

    explicit ZRemoteLogins(QObject *parent = nullptr);
    ~ZRemoteLogins() override;

    // A new connection: its deadline starts; false (nothing kept) when its address already has
    // the most connections waiting to log in.
    bool admit(QWebSocket *socket);
    // The connection logged in: its deadline stops and it no longer counts as waiting.
    void loggedIn(QWebSocket *socket);
    bool isLoggedIn(QWebSocket *socket) const;
    int loggedInCount() const;
    // The connection is gone.
    void forget(QWebSocket *socket);

    // One attempt of the connection: after its address's wait, check runs on the pool, then done
    // on the main thread while the connection lives. Attempts of one connection run one after
    // the other; false (nothing runs) when it already has kMaxFailures waiting or is unknown.
    bool attempt(QWebSocket *socket, std::function<void()> check, std::function<void()> done);
    // Counts a message of the connection; false when one that has not logged in has sent more
    // than kMaxMessagesBeforeLogin.
    bool countMessage(QWebSocket *socket);
    // A failed attempt: the address's wait grows; true when the connection must now be closed.
    bool failed(QWebSocket *socket);
    // A successful attempt clears its address's wait.
    void succeeded(QWebSocket *socket);

    // The wait before the address's next attempt is answered, in ms (0 for none).
    qint64 backOffLeft(const QString &address) const;
    // For tests: shorter times.
    void setDeadline(int ms) { m_deadlineMs = ms; }
    void setBackOff(int firstMs, int maxMs)
    {
        m_firstBackOffMs = firstMs;
        m_maxBackOffMs = maxMs;
    }
    // The peer's address as the rules count it (IPv4 without its mapped prefix).
    static QString addressOf(QWebSocket *socket);

signals:
    // The connection did not log in in time.
    void expired(QWebSocket *socket);

private:
    struct Attempt
    {
        std::function<void()> check;
        std::function<void()> done;
    };
    struct Connection
    {
        QString address;
        bool loggedIn = false;
        bool busy = false;
        int failures = 0;
        int messages = 0;
        QList<Attempt> waiting;
    };
    // Runs the connection's next waiting attempt after its address's wait.
    void runNext(QWebSocket *socket);
    struct Address
    {
        int failures = 0;
        qint64 readyAt = 0;
    };

    QHash<QWebSocket *, Connection> m_connections;
    QHash<QString, Address> m_addresses;
    QElapsedTimer m_clock;
    int m_deadlineMs = kDeadlineMs;
    int m_firstBackOffMs = kFirstBackOffMs;
    int m_maxBackOffMs = kMaxBackOffMs;
    // Last member: its destruction waits for the checks under way.
    QThreadPool m_pool;
};
