#include "kinds/bridge/zofficeserver.h"
#include "kinds/bridge/zkindsbridgeinit.h"

#include <QEvent>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QTimer>

#include "kinds/bridge/zbrowsertransfer.h"
#include "base/core/zevent.h"
#include "model/media/zmedialog.h"
#include "base/core/zmsgengine.h"
#include "kinds/bridge/zofficetransfer.h"
#include "kinds/bridge/zplayerprotocol.h"
#include "base/core/zstartuphooks.h"
#include "base/core/zstate.h"
#include "base/core/zstatemachine.h"
#include "base/core/zmessageids.h"
#include "base/common/zthreadhelper.h"

namespace zofficeserver {

struct ConvertOfficeEvent : Event
{
    ConvertOfficeEvent() : Event(true) {}
    ZV_EVENT_NAME("ConvertOfficeEvent")
};
struct ConvertDoneEvent : Event
{
    ZV_EVENT_NAME("ConvertDoneEvent")
};

void logLine(const QString &text)
{
    logMediaWarning("ZOfficeServer", text);
}

// Deleted on the thread the object belongs to, whichever thread drops the last reference.
template <typename T> QSharedPointer<T> makeShared()
{
    return QSharedPointer<T>(new T, &QObject::deleteLater);
}
} // namespace zofficeserver

// Everything of the server that lives on the worker thread.
struct ZOfficeServer::Worker : StateMachine
{
    QString name;
    QLocalServer *server = nullptr;
    QMap<QString, ZCrossProcessTransfer *> transfers;
    QList<ZDesktopHandle> allDesktops;
    QList<ZDesktopHandle> freeDesktops;
    int running = 0;
    std::atomic<bool> listening{false};
    std::atomic<int> registered{0};
    std::atomic<int> queued{0};

    void create()
    {
        using namespace zofficeserver;
        const QString path = ZPlayerProtocol::socketPath(name);
        QLocalServer::removeServer(path);
        server = new QLocalServer;
        server->setSocketOptions(QLocalServer::UserAccessOption);
        QObject::connect(server, &QLocalServer::newConnection, server, [this] {
            while (QLocalSocket *socket = server->nextPendingConnection())
                identify(socket);
        });
        if (server->listen(path))
            listening.store(true);
        else
            logLine(QStringLiteral("cannot listen on %1: %2").arg(path, server->errorString()));

        StateFactory queue = [this](QSharedPointer<State>, QSharedPointer<Event>) {
            auto state = QSharedPointer<State>::create();
            state->addTransition(ConvertOfficeEvent::Name, stayInState,
                                 [this](QSharedPointer<State>, QSharedPointer<Event> event) {
                                     ++running;
                                     if (event->callback)
                                         event->callback();
                                 })
                ->guard = [this](QSharedPointer<Event>) { return running >= 1; };
            state->addTransition(ConvertDoneEvent::Name, stayInState,
                                 [this](QSharedPointer<State>, QSharedPointer<Event>) { running = qMax(0, running - 1); });
            return state;
        };
        init(queue);
    }

    void post(QSharedPointer<Event> event)
    {
        postEvent(event);
        queued.store(pendingEvents.size());
    }

    // The first 38 bytes of a connection name its transfer; what follows is frames.
    void identify(QLocalSocket *socket)
    {
        const int waitMs = ZPlayerProtocol::timeouts().identify;
        auto key = std::make_shared<QByteArray>();
        auto links = std::make_shared<QList<QMetaObject::Connection>>();
        auto *timer = new QTimer(socket);
        timer->setSingleShot(true);
        auto drop = [socket] {
            socket->abort();
            socket->deleteLater();
        };
        auto take = [this, socket, key, links, timer, drop] {
            if (key->size() < ZPlayerProtocol::KeyLength)
                key->append(socket->read(ZPlayerProtocol::KeyLength - key->size()));
            if (key->size() < ZPlayerProtocol::KeyLength)
                return;
            for (const QMetaObject::Connection &link : qAsConst(*links))
                QObject::disconnect(link);
            timer->deleteLater();
            ZCrossProcessTransfer *transfer = transfers.value(QString::fromUtf8(*key));
            if (!transfer) {
                drop();
                return;
            }
            transfer->attach(socket, socket->readAll());
        };
        *links << QObject::connect(socket, &QLocalSocket::readyRead, socket, take);
        *links << QObject::connect(socket, &QLocalSocket::disconnected, socket, drop);
        *links << QObject::connect(timer, &QTimer::timeout, socket, drop);
        timer->start(waitMs);
        if (socket->bytesAvailable() > 0)
            take();
    }

    void enter(const QString &key, ZCrossProcessTransfer *transfer)
    {
        transfers.insert(key, transfer);
        registered.store(transfers.size());
        QObject::connect(transfer, &QObject::destroyed, server, [this, key] {
            transfers.remove(key);
            registered.store(transfers.size());
        });
    }

    ZDesktopHandle takeDesktop()
    {
        if (!freeDesktops.isEmpty())
            return freeDesktops.takeFirst();
        ZDesktopHandle desktop = nullptr;
        openOrCreateDesktop(&desktop, QStringLiteral("office%1").arg(allDesktops.size() + 1));
        allDesktops << desktop;
        return desktop;
    }

    void addBrowser(const QSharedPointer<ZBrowserDispacher> &dispatcher, const BrowserParams &params)
    {
        auto *transfer = new ZBrowserTransfer(params);
        dispatcher->bindReceiver(transfer);
        const QString key = ZPlayerProtocol::newKey();
        enter(key, transfer);
        // The settings go over the socket once the player has named itself, never on its command line.
        transfer->start({name, key});
        // A quit sent before the binding above reached no transfer.
        if (dispatcher->quitRequested())
            transfer->fail(QString());
    }

    void addOffice(const QSharedPointer<ZOfficeDispacher> &dispatcher, int mode, const QString &path,
                   const QString &argument)
    {
        using namespace zofficeserver;
        const ZDesktopHandle desktop = takeDesktop();
        auto *transfer = new ZOfficeTransfer(mode, path, argument, desktop, server);
        dispatcher->bindReceiver(transfer);
        const QString key = ZPlayerProtocol::newKey();
        enter(key, transfer);
        QObject::connect(transfer, &ZCrossProcessTransfer::transDone, server,
                         [this] { post(QSharedPointer<ConvertDoneEvent>::create()); });
        QObject::connect(transfer, &QObject::destroyed, server, [this, desktop] { freeDesktops << desktop; });
        auto event = QSharedPointer<ConvertOfficeEvent>::create();
        // A transfer that ended before its turn (gone, or ended and not yet deleted) will never
        // report: its turn passes at once.
        event->callback = [this, key] {
            ZCrossProcessTransfer *waiting = transfers.value(key);
            if (waiting && !waiting->hasEnded())
                waiting->start({QStringLiteral("Zorvane"), name, key});
            else
                post(QSharedPointer<ConvertDoneEvent>::create());
        };
        post(event);
        if (dispatcher->quitRequested())
            transfer->fail(QString());
    }

    void dropQueued()
    {
        removeEvents(-1);
        queued.store(0);
    }

    // Closes the desktops and the local server with the office transfers and the sockets; page
    // transfers end with it too, their players losing the connection.
    void close()
    {
        for (ZDesktopHandle desktop : qAsConst(allDesktops))
            closeDesktop(desktop);
        allDesktops.clear();
        freeDesktops.clear();
        QList<QPointer<ZCrossProcessTransfer>> pages;
        for (ZCrossProcessTransfer *transfer : qAsConst(transfers))
            if (!transfer->parent())
                pages << transfer;
        delete server;
        server = nullptr;
        for (const QPointer<ZCrossProcessTransfer> &page : qAsConst(pages))
            delete page.data();
        transfers.clear();
        registered.store(0);
        listening.store(false);
        dropQueued();
    }
};

ZOfficeServer::ZOfficeServer() : m_serverName(ZPlayerProtocol::newKey()), m_worker(std::make_shared<Worker>())
{
    m_worker->name = m_serverName;
}

ZOfficeServer::~ZOfficeServer()
{
    if (s_instance == this)
        s_instance = nullptr;
    const std::shared_ptr<Worker> worker = m_worker;
    auto closed = std::make_shared<std::atomic<bool>>(false);
    ZThreadHelper::instance()->syncExecute(
        [worker, closed] {
            worker->close();
            closed->store(true);
        },
        ZPlayerProtocol::timeouts().shutdown);
    if (!closed->load()) {
        // The timed-out wait dropped its job; the worker closes when it comes free, or the local
        // server would go on listening for a server that is gone.
        zofficeserver::logLine(QStringLiteral("the worker did not close the local server %1 in time").arg(m_serverName));
        ZThreadHelper::instance()->execute([worker] { worker->close(); });
    }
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
    const std::shared_ptr<Worker> worker = s_instance->m_worker;
    if (!ZThreadHelper::instance()->execute([worker] { worker->create(); }))
        zofficeserver::logLine(QStringLiteral("no worker thread: the local server is not started"));
    ZMsgEngine::instance()->subscribe(s_instance, ZMsg::ProjectClosed);
}

void ZOfficeServer::shutDown()
{
    delete s_instance;
}

bool ZOfficeServer::isListening() const
{
    return m_worker->listening.load();
}

int ZOfficeServer::transferCount() const
{
    return m_worker->registered.load();
}

int ZOfficeServer::queuedCount() const
{
    return m_worker->queued.load();
}

QSharedPointer<ZBrowserDispacher> ZOfficeServer::createBrowserDispacher(const BrowserParams &params)
{
    QSharedPointer<ZBrowserDispacher> dispatcher = zofficeserver::makeShared<ZBrowserDispacher>();
    const std::shared_ptr<Worker> worker = m_worker;
    ZThreadHelper::instance()->execute([worker, dispatcher, params] {
        if (worker->server)
            worker->addBrowser(dispatcher, params);
    });
    return dispatcher;
}

QSharedPointer<ZOfficeDispacher> ZOfficeServer::officeDispacher(int mode, const QString &path, const QString &argument,
                                                                const QString &cacheKey)
{
    if (QSharedPointer<ZOfficeDispacher> live = m_cache.value(cacheKey).toStrongRef())
        return live;
    QSharedPointer<ZOfficeDispacher> dispatcher = createOfficeDispacher(mode, path, argument);
    m_cache.insert(cacheKey, dispatcher.toWeakRef());
    return dispatcher;
}

QSharedPointer<ZOfficeDispacher> ZOfficeServer::createOfficeDispacher(int mode, const QString &path,
                                                                      const QString &argument)
{
    QSharedPointer<ZOfficeDispacher> dispatcher = zofficeserver::makeShared<ZOfficeDispacher>();
    const std::shared_ptr<Worker> worker = m_worker;
    ZThreadHelper::instance()->execute([worker, dispatcher, mode, path, argument] {
        if (worker->server)
            worker->addOffice(dispatcher, mode, path, argument);
    });
    return dispatcher;
}

void ZOfficeServer::customEvent(QEvent *event)
{
    if (int(event->type()) == ZMsg::ProjectClosed) {
        const std::shared_ptr<Worker> worker = m_worker;
        ZThreadHelper::instance()->execute([worker] { worker->dropQueued(); });
    }
    event->accept();
}

void registerOfficeServerHooks()
{
    using namespace zofficeserver;
    registerStartupHook(&ZOfficeServer::startUp);
    registerExitHook(&ZOfficeServer::shutDown);
}
