#include "kinds/bridge/zcrossprocesstransfer.h"

#include <QLocalSocket>
#include <QTimer>
#include <memory>

#include "base/core/zevent.h"
#include "base/core/zstate.h"

namespace zcrossprocesstransfer {
struct StartProcessEvent : Event
{
    ZV_EVENT_NAME("StartProcessEvent")
};
struct StartProcessDoneEvent : Event
{
    ZV_EVENT_NAME("StartProcessDoneEvent")
};
struct ConnectEvent : Event
{
    ZV_EVENT_NAME("ConnectEvent")
};
struct ConvertDoneEvent : Event
{
    ZV_EVENT_NAME("ConvertDoneEvent")
};
struct QuitEvent : Event
{
    ZV_EVENT_NAME("QuitEvent")
};

template <typename E> QSharedPointer<Event> make()
{
    return QSharedPointer<E>::create();
}

// A single-shot or repeating timer that lives while its state is current.
struct StateTimer
{
    std::unique_ptr<QTimer> timer;
    void start(QObject *owner, int ms, bool repeat, std::function<void()> onTimeout)
    {
        timer = std::make_unique<QTimer>();
        timer->setSingleShot(!repeat);
        QObject::connect(timer.get(), &QTimer::timeout, owner, std::move(onTimeout));
        timer->start(ms);
    }
    void stop() { timer.reset(); }
};

QSharedPointer<State> timedState(QObject *owner, int ms, bool repeat, std::function<void()> onTimeout,
                                 std::function<void()> onExit = {})
{
    auto state = QSharedPointer<State>::create();
    auto timer = std::make_shared<StateTimer>();
    state->onEntry = [timer, owner, ms, repeat, onTimeout] { timer->start(owner, ms, repeat, onTimeout); };
    state->onExit = [timer, onExit] {
        timer->stop();
        if (onExit)
            onExit();
    };
    return state;
}
} // namespace zcrossprocesstransfer

ZCrossProcessTransfer::ZCrossProcessTransfer(QObject *parent)
    : Receiver(parent), m_reader(ZPlayerProtocol::timeouts().linkLimit)
{
    buildStates();
}

ZCrossProcessTransfer::~ZCrossProcessTransfer()
{
    if (QLocalSocket *socket = m_socket.data()) {
        socket->disconnect(this);
        if (socket->state() == QLocalSocket::ConnectedState && socket->bytesToWrite() > 0)
            socket->waitForBytesWritten(200);
        delete socket;
    }
}

void ZCrossProcessTransfer::buildStates()
{
    using namespace zcrossprocesstransfer;
    const ZPlayerProtocol::Timeouts times = ZPlayerProtocol::timeouts();

    StateFactory converted = [](QSharedPointer<State>, QSharedPointer<Event>) { return QSharedPointer<State>::create(); };
    StateFactory converting = [this, times, converted](QSharedPointer<State>, QSharedPointer<Event>) {
        QSharedPointer<State> state = timedState(
            this, times.work, false, [this] { fail(tr("转换超时")); },
            [this] {
                m_reported = true;
                emit transDone(m_resultCode, m_resultText);
            });
        state->addTransition(ConvertDoneEvent::Name, converted);
        return state;
    };
    StateFactory idle = [this, converting](QSharedPointer<State>, QSharedPointer<Event>) {
        auto state = QSharedPointer<State>::create();
        state->addTransition(StartProcessEvent::Name, converting, [this](QSharedPointer<State>, QSharedPointer<Event> event) {
            const QStringList arguments = std::any_cast<QStringList>(event->payload);
            startProcess(arguments);
            postEvent(make<StartProcessDoneEvent>());
        });
        return state;
    };

    StateFactory connected = [this, times](QSharedPointer<State>, QSharedPointer<Event>) {
        return timedState(
            this, times.heartbeat, true, [this] { sendFrame(ZPlayerProtocol::heartbeat()); },
            [this] { sendMessage(ZPlayerProtocol::PageQuit); });
    };
    StateFactory starting = [this, times, connected](QSharedPointer<State>, QSharedPointer<Event>) {
        QSharedPointer<State> state = timedState(this, times.start, false, [this] { fail(tr("启动转换器失败")); });
        state->addTransition(ConnectEvent::Name, connected);
        return state;
    };
    StateFactory waiting = [starting](QSharedPointer<State>, QSharedPointer<Event>) {
        auto state = QSharedPointer<State>::create();
        state->addTransition(StartProcessDoneEvent::Name, starting);
        return state;
    };

    StateFactory ended = [](QSharedPointer<State>, QSharedPointer<Event>) { return QSharedPointer<State>::create(); };
    StateFactory running = [this, idle, waiting, ended](QSharedPointer<State>, QSharedPointer<Event>) {
        auto state = QSharedPointer<State>::create();
        state->addSubMachine(idle);
        state->addSubMachine(waiting);
        state->addTransition(QuitEvent::Name, ended, [this](QSharedPointer<State>, QSharedPointer<Event>) {
            m_ended = true;
            deleteLater();
        });
        return state;
    };
    init(running);
}

void ZCrossProcessTransfer::start(const QStringList &arguments)
{
    auto event = QSharedPointer<zcrossprocesstransfer::StartProcessEvent>::create();
    event->payload = arguments;
    postEvent(event);
}

void ZCrossProcessTransfer::attach(QLocalSocket *socket, const QByteArray &early)
{
    if (!socket)
        return;
    if (m_ended || m_socket) {
        socket->deleteLater();
        return;
    }
    m_socket = socket;
    socket->setParent(this);
    connect(socket, &QLocalSocket::disconnected, this, [this] { fail(tr("连接断开")); });
    connect(socket, &QLocalSocket::readyRead, this, &ZCrossProcessTransfer::readFrames);
    onConnected();
    postEvent(zcrossprocesstransfer::make<zcrossprocesstransfer::ConnectEvent>());
    if (!early.isEmpty() && !m_reader.append(early)) {
        fail(tr("连接断开"));
        return;
    }
    readFrames();
}

void ZCrossProcessTransfer::fail(const QString &reason)
{
    m_resultCode = 1;
    m_resultText = reason;
    postEvent(zcrossprocesstransfer::make<zcrossprocesstransfer::QuitEvent>());
}

bool ZCrossProcessTransfer::isConnected() const
{
    return m_socket && m_socket->state() == QLocalSocket::ConnectedState;
}

void ZCrossProcessTransfer::sendMessage(int type)
{
    if (m_socket)
        sendFrame(ZPlayerMessage(type).frame());
}

void ZCrossProcessTransfer::sendFrame(const QByteArray &frame)
{
    if (!m_socket || m_socket->state() != QLocalSocket::ConnectedState)
        return;
    m_socket->write(frame);
    m_socket->flush();
}

void ZCrossProcessTransfer::readFrames()
{
    // In pieces, so that the frames before a runaway one are handled before it is cut off.
    constexpr qint64 Piece = 1 << 20;
    do {
        if (!m_socket || m_ended)
            return;
        if (m_socket->bytesAvailable() > 0 && !m_reader.append(m_socket->read(Piece))) {
            // A peer that never ends its frame is cut off.
            fail(tr("连接断开"));
            m_socket->abort();
            return;
        }
        QByteArray block;
        bool empty = false;
        while (!m_ended && m_reader.next(&block, &empty)) {
            // Players send no heartbeats: an empty frame carries nothing.
            if (!empty)
                handleBlock(block);
        }
    } while (m_socket && !m_ended && m_socket->bytesAvailable() > 0);
}

void ZCrossProcessTransfer::handleBlock(const QByteArray &block)
{
    QDataStream stream(block);
    ZPlayerProtocol::prepare(stream);
    qint32 type = -1;
    stream >> type;
    if (stream.status() != QDataStream::Ok)
        return;
    if (type == ZPlayerProtocol::DocQuitting) {
        postEvent(zcrossprocesstransfer::make<zcrossprocesstransfer::QuitEvent>());
    } else if (quint32(type) <= 1) {
        QString text;
        stream >> text;
        if (!m_reported) {
            m_resultCode = type;
            m_resultText = text;
            m_reported = true;
        }
        postEvent(zcrossprocesstransfer::make<zcrossprocesstransfer::ConvertDoneEvent>());
    } else {
        onMessage(type, stream);
    }
}
