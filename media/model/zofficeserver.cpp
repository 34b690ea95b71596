#include "zofficeserver.h"

#include <QEvent>
#include <QLocalServer>
#include <QLocalSocket>
#include <QUuid>

#include "zmedialog.h"
#include "zmsgengine.h"
#include "zstartuphooks.h"
#include "zthreadhelper.h"

namespace zofficeserver {
constexpr int MsgProjectClosing = 1159;
constexpr int ListenerDeleteWaitMs = 5000;

void logLine(const QString &text)
{
    logMediaWarning("ZOfficeServer", text);
}
} // namespace zofficeserver

// The local listener; its server object is created and deleted on the worker thread.
struct ZOfficeServer::Listener
{
    QLocalServer *server = nullptr;
    std::atomic<bool> listening{false};
    std::atomic<int> connections{0};

    void create(const QString &name)
    {
        QLocalServer::removeServer(name);
        server = new QLocalServer;
        QLocalServer *own = server;
        QObject::connect(own, &QLocalServer::newConnection, own, [this, own] {
            while (QLocalSocket *socket = own->nextPendingConnection()) {
                // Owned by the listener; gone with it or when the peer leaves.
                QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
                connections.fetch_add(1);
            }
        });
        if (server->listen(name))
            listening.store(true);
        else
            zofficeserver::logLine(QStringLiteral("cannot listen on %1: %2").arg(name, server->errorString()));
    }
};

ZOfficeServer::ZOfficeServer()
    : m_serverName(QUuid::createUuid().toString(QUuid::WithoutBraces)), m_listener(std::make_shared<Listener>())
{
}

ZOfficeServer::~ZOfficeServer()
{
    if (s_instance == this)
        s_instance = nullptr;
    // Deleted on its own thread, after its creation queued there; a job that runs after a timed
    // out wait still finds the listener through its own reference.
    const std::shared_ptr<Listener> listener = m_listener;
    ZThreadHelper::instance()->syncExecute(
        [listener] {
            delete listener->server;
            listener->server = nullptr;
            listener->listening.store(false);
        },
        zofficeserver::ListenerDeleteWaitMs);
    if (listener->listening.load())
        zofficeserver::logLine(QStringLiteral("the listener %1 is still open at exit").arg(m_serverName));
}

ZOfficeServer *ZOfficeServer::instance()
{
    return s_instance;
}

void ZOfficeServer::startUp()
{
    if (s_instance)
        return;
    s_instance = new ZOfficeServer;
    const std::shared_ptr<Listener> listener = s_instance->m_listener;
    const QString name = s_instance->m_serverName;
    if (!ZThreadHelper::instance()->execute([listener, name] { listener->create(name); }))
        zofficeserver::logLine(QStringLiteral("no worker thread: the listener is not started"));
    ZMsgEngine::instance()->subscribe(s_instance, zofficeserver::MsgProjectClosing);
}

void ZOfficeServer::shutDown()
{
    delete s_instance;
}

bool ZOfficeServer::isListening() const
{
    return m_listener->listening.load();
}

int ZOfficeServer::connectionCount() const
{
    return m_listener->connections.load();
}

void ZOfficeServer::customEvent(QEvent *event)
{
    // The documents of a closing project are dropped by their items; nothing is held here yet.
    event->accept();
}

namespace zofficeserver {
[[maybe_unused]] const bool registeredStartUp = registerStartupHook(&ZOfficeServer::startUp);
[[maybe_unused]] const bool registeredExit = registerExitHook(&ZOfficeServer::shutDown);
} // namespace zofficeserver
