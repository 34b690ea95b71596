#include "zcommandchannel.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDateTime>
#include <QPointer>
#include <QTcpSocket>
#include <QTime>
#include <atomic>
#include <tuple>

#include "zconnection.h"
#include "zmsgengine.h"
#include "znetfuture.h"
#include "znetlog.h"
#include "zsdnetwork.h"
#include "zthreadinvoke.h"

namespace zcommandchannel {
std::atomic<int> &requestCounter()
{
    static std::atomic<int> counter{0};
    return counter;
}

// The main thread's context for handlers of ids 0 and above.
QObject *mainContext()
{
    return QCoreApplication::instance();
}
} // namespace zcommandchannel

ZCommandChannel::ZCommandChannel(ZConnection *connection, QTcpSocket *socket)
    : m_connection(connection), m_socket(socket)
{
    connect(socket, &QTcpSocket::readyRead, this, &ZCommandChannel::onReadyRead);
}

ZCommandChannel::~ZCommandChannel()
{
    m_pending.clear();
}

int ZCommandChannel::nextRequestId()
{
    const int counter = ++zcommandchannel::requestCounter();
    return counter % 999999 + 1;
}

void ZCommandChannel::write(const QByteArray &block)
{
    if (!m_socket)
        return;
    m_socket->write(block.toBase64() + QByteArrayLiteral("<<"));
    m_socket->flush();
}

void ZCommandChannel::sendCommand(int id, const ZDataPack &pack)
{
    QByteArray block;
    QDataStream stream(&block, QIODevice::WriteOnly);
    stream.setVersion(QDataStream::Qt_5_12);
    stream << qint32(0) << qint32(id) << pack.toByteArray();
    write(block);
}

void ZCommandChannel::sendRequest(QSharedPointer<ZNetFuture> future, int handlerId, const ZDataPack &pack, bool poll)
{
    const int requestId = nextRequestId();
    zNetLog(QStringLiteral("发送请求 id : %1 type : %2").arg(requestId).arg(handlerId));
    const int waitTime = future ? future->waitTime() : 1000;
    QByteArray block;
    QDataStream stream(&block, QIODevice::WriteOnly);
    stream.setVersion(QDataStream::Qt_5_12);
    stream << qint32(1) << qint32(requestId) << qint32(handlerId) << pack.toByteArray() << poll << qint32(waitTime)
           << QTime::currentTime();
    write(block);
    if (!future)
        return;
    m_pending.insert(requestId, future);
    QPointer<ZCommandChannel> self(this);
    QWeakPointer<ZNetFuture> weak(future);
    connect(m_socket, &QTcpSocket::disconnected, future.data(), [weak]() {
        if (QSharedPointer<ZNetFuture> held = weak.toStrongRef())
            held->setResult(ZNetFuture::Timeout);
    });
    connect(future.data(), &ZNetFuture::finished, this, [this, requestId]() { m_pending.remove(requestId); });
    // A socket already gone finishes the future at once
    if (m_socket->state() != QAbstractSocket::ConnectedState)
        future->setResult(ZNetFuture::Timeout);
}

void ZCommandChannel::sendReply(int requestId, const QVariant &result)
{
    QByteArray block;
    QDataStream stream(&block, QIODevice::WriteOnly);
    stream.setVersion(QDataStream::Qt_5_12);
    stream << qint32(2) << qint32(requestId) << result << QTime::currentTime();
    write(block);
}

void ZCommandChannel::onReadyRead()
{
    if (!m_socket)
        return;
    m_buffer.append(m_socket->readAll());
    int count = 0;
    QPointer<ZCommandChannel> self(this);
    for (;;) {
        const int end = m_buffer.indexOf("<<");
        if (end < 0)
            break;
        const QByteArray block = QByteArray::fromBase64(m_buffer.left(end));
        m_buffer.remove(0, end + 2);
        if (block.size() > MaxFrameBytes) {
            zNetLog(QStringLiteral("frame too large: %1").arg(block.size()));
            m_socket->abort();
            return;
        }
        handleFrame(block);
        ++count;
        if (!self || !m_socket)
            return;
    }
    // Base64 of a frame at the limit, plus its delimiter
    if (m_buffer.size() > MaxFrameBytes / 3 * 4 + 8) {
        zNetLog(QStringLiteral("frame too large: %1").arg(m_buffer.size()));
        m_buffer.clear();
        m_socket->abort();
        return;
    }
    zNetLog(QStringLiteral("process socket msg count : %1").arg(count));
}

void ZCommandChannel::handleFrame(const QByteArray &block)
{
    QDataStream stream(block);
    stream.setVersion(QDataStream::Qt_5_12);
    qint32 kind = -1;
    stream >> kind;
    if (stream.status() != QDataStream::Ok) {
        zNetLog(QStringLiteral("frame dropped: no kind"));
        return;
    }
    switch (kind) {
    case 0: {
        qint32 id = 0;
        QByteArray bytes;
        stream >> id >> bytes;
        if (stream.status() != QDataStream::Ok) {
            zNetLog(QStringLiteral("command frame dropped: damaged"));
            return;
        }
        const QString sender = m_connection ? m_connection->toString() : QString();
        ZMsgEngine::instance()->postMessage(2520, std::make_tuple(sender, int(id), ZDataPack::fromByteArray(bytes)));
        break;
    }
    case 1:
        handleRequest(stream);
        break;
    case 2:
        handleReply(stream);
        break;
    default:
        zNetLog(QStringLiteral("frame of unknown kind %1 ignored").arg(kind));
        break;
    }
}

void ZCommandChannel::handleRequest(QDataStream &stream)
{
    qint32 requestId = 0;
    qint32 handlerId = 0;
    QByteArray bytes;
    bool poll = false;
    qint32 waitTime = 0;
    QTime sentAt;
    stream >> requestId >> handlerId >> bytes >> poll >> waitTime >> sentAt;
    if (stream.status() != QDataStream::Ok) {
        zNetLog(QStringLiteral("request frame dropped: damaged"));
        return;
    }
    zNetLog(QStringLiteral("Elapsed Time : %1 %2").arg(requestId).arg(sentAt.msecsTo(QTime::currentTime())));
    const ZDataPack pack = ZDataPack::fromByteArray(bytes);
    const auto &handlers = ZSDNetwork::requestHandlers();
    const auto found = handlers.constFind(handlerId);
    if (found == handlers.constEnd()) {
        const QString text = handlerId < 0 ? QCoreApplication::translate("ZCommandChannel", "版本不一致，无法处理请求: ")
                                           : QCoreApplication::translate("ZCommandChannel", "版本不一致，无法处理请求:");
        zNetLog(text + QString::number(handlerId));
        sendReply(requestId, QVariant());
        return;
    }
    const ZSDNetwork::RequestHandler handler = *found;
    // retryUntil counts its deadline from the call
    const qint64 deadline = qMax(0, int(waitTime));
    QPointer<ZCommandChannel> self(this);
    QPointer<ZConnection> connection(m_connection);
    if (handlerId < 0) {
        if (!poll) {
            const QVariant result = handler(m_connection, pack);
            if (!self)
                return;
            zNetLog(QStringLiteral("Reply %1 %2").arg(requestId).arg(result.toString()));
            sendReply(requestId, result);
            return;
        }
        retryUntil(deadline, this, [self, connection, handler, pack, requestId](bool timedOut) {
            if (!self)
                return true;
            if (timedOut) {
                zNetLog(QStringLiteral("Reply %1 false").arg(requestId));
                self->sendReply(requestId, QVariant(false));
                return true;
            }
            if (!handler(connection.data(), pack).toBool())
                return false;
            if (self) {
                zNetLog(QStringLiteral("Reply %1 true").arg(requestId));
                self->sendReply(requestId, QVariant(true));
            }
            return true;
        });
        return;
    }
    // Ids 0 and above run on the main thread; the reply is written here
    QSharedPointer<ZNetFuture> future(new ZNetFuture(waitTime), &QObject::deleteLater);
    connect(future.data(), &ZNetFuture::finished, this, [self, requestId](const QVariant &result) {
        if (self && !(result == ZNetFuture::Timeout))
            self->sendReply(requestId, result);
    });
    QObject *context = zcommandchannel::mainContext();
    if (!context) {
        future->setResult(QVariant());
        return;
    }
    QWeakPointer<ZNetFuture> weak(future);
    // The channel's thread keeps the future until it finishes
    connect(future.data(), &ZNetFuture::finished, future.data(), [future]() mutable { future.reset(); });
    auto deliver = [weak](const QVariant &result) {
        if (QSharedPointer<ZNetFuture> held = weak.toStrongRef())
            invokeOnThread(held.data(), [weak, result]() {
                if (QSharedPointer<ZNetFuture> again = weak.toStrongRef())
                    again->setResult(result);
            });
    };
    // The asking connection goes with the call; these handlers read only the pack (the connection
    // lives on the network thread)
    ZConnection *asking = m_connection;
    invokeOnThread(context, [handler, asking, pack, poll, deadline, deliver, weak]() {
        if (!poll) {
            deliver(handler(asking, pack));
            return;
        }
        retryUntil(deadline, zcommandchannel::mainContext(), [handler, asking, pack, deliver, weak](bool timedOut) {
            if (!weak.toStrongRef())
                return true;
            if (timedOut) {
                deliver(QVariant(false));
                return true;
            }
            if (!handler(asking, pack).toBool())
                return false;
            deliver(QVariant(true));
            return true;
        });
    });
}

void ZCommandChannel::handleReply(QDataStream &stream)
{
    qint32 requestId = 0;
    QVariant result;
    QTime sentAt;
    stream >> requestId >> result >> sentAt;
    zNetLog(QStringLiteral("Elapsed Time Relpy : %1 %2").arg(requestId).arg(sentAt.msecsTo(QTime::currentTime())));
    // A damaged reply, or one of a user type, reads as invalid
    if (stream.status() != QDataStream::Ok || result.userType() >= QMetaType::User)
        result = QVariant();
    const auto found = m_pending.find(requestId);
    if (found == m_pending.end())
        return;
    const QSharedPointer<ZNetFuture> future = *found;
    future->setResult(result);
}
