#include "drivers/hosts/zcommandchannel.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDateTime>
#include <QPointer>
#include <QTcpSocket>
#include <QTime>
#include <atomic>
#include <tuple>

#include "drivers/hosts/zconnection.h"
#include "base/core/zmsgengine.h"
#include "drivers/hosts/znetfuture.h"
#include "base/common/znetlog.h"
#include "drivers/hosts/zsdnetwork.h"
#include "base/core/zstreamlimits.h"
#include "base/common/zthreadinvoke.h"
#include "base/core/zvariantreader.h"
#include "base/core/zmessageids.h"
#include "base/core/zmessages.h"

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

void ZCommandChannel::refuse(const QString &why)
{
    zNetLog(why);
    QByteArray().swap(m_buffer);
    m_frameStart = m_scanned = 0;
    if (m_socket)
        m_socket->abort();
}

void ZCommandChannel::onReadyRead()
{
    if (!m_socket)
        return;
    int count = 0;
    QPointer<ZCommandChannel> self(this);
    while (m_socket && m_socket->bytesAvailable() > 0) {
        // Never more than one frame's bound waiting for its delimiter
        const qint64 room = qint64(MaxFrameBytes) - (m_buffer.size() - m_frameStart);
        if (room <= 0) {
            refuse(QStringLiteral("frame too large: no delimiter in %1 bytes").arg(MaxFrameBytes));
            return;
        }
        const QByteArray chunk = m_socket->read(qMin<qint64>(room, 1 << 20));
        if (chunk.isEmpty())
            break;
        m_buffer.append(chunk);
        for (;;) {
            // Only the bytes not searched yet (a delimiter may begin in the last byte searched)
            const int end = m_buffer.indexOf("<<", m_scanned);
            if (end < 0) {
                m_scanned = qMax(m_frameStart, m_buffer.size() - 1);
                break;
            }
            const QByteArray block = QByteArray::fromBase64(
                QByteArray::fromRawData(m_buffer.constData() + m_frameStart, end - m_frameStart));
            m_frameStart = m_scanned = end + 2;
            handleFrame(block);
            ++count;
            if (!self || !m_socket)
                return;
        }
        if (m_frameStart > 0) {
            m_buffer.remove(0, m_frameStart);
            m_scanned -= m_frameStart;
            m_frameStart = 0;
        }
    }
    if (m_buffer.isEmpty())
        QByteArray().swap(m_buffer);
    zNetLog(QStringLiteral("process socket msg count : %1").arg(count));
}

bool ZCommandChannel::mayRequest(int handlerId) const
{
    if (handlerId < 0)
        return true;
    const ZConnection::RelationShip relation = m_connection ? m_connection->relationShip() : ZConnection::None;
    if (ZSDNetwork::upstreamOnlyRequests().contains(handlerId))
        return relation == ZConnection::Acceptor;
    return relation != ZConnection::None;
}

bool ZCommandChannel::readFrame(const QByteArray &block, Frame *frame)
{
    QDataStream stream(block);
    stream.setVersion(QDataStream::Qt_5_12);
    Frame read;
    stream >> read.kind;
    if (stream.status() != QDataStream::Ok)
        return false;
    switch (read.kind) {
    case 0:
        stream >> read.id;
        ZStreamLimits::readBytes(stream, read.pack);
        break;
    case 1:
        stream >> read.id >> read.handlerId;
        ZStreamLimits::readBytes(stream, read.pack);
        stream >> read.poll >> read.waitMs >> read.sentAt;
        read.waitMs = qBound(0, read.waitMs, MaxWaitMs);
        break;
    case 2:
        stream >> read.id;
        // Lists and maps in the result are bounded by the frame's bytes before anything is allocated
        ZVariantReader::read(stream, read.result);
        stream >> read.sentAt;
        // A reply of a user type reads as invalid
        if (stream.status() == QDataStream::Ok && read.result.userType() >= QMetaType::User)
            read.result = QVariant();
        break;
    default:
        break;
    }
    const bool whole = stream.status() == QDataStream::Ok;
    if (!whole)
        read.result = QVariant();
    *frame = read;
    return whole;
}

void ZCommandChannel::handleFrame(const QByteArray &block)
{
    Frame frame;
    if (!readFrame(block, &frame)) {
        zNetLog(QStringLiteral("frame dropped: damaged"));
        // A damaged reply still finishes its request, as invalid
        if (frame.kind == 2 && frame.id != 0)
            handleReply(frame);
        return;
    }
    switch (frame.kind) {
    case 0: {
        // Commands run only from a host this one has a relationship with
        if (!m_connection || m_connection->relationShip() == ZConnection::None) {
            zNetLog(QStringLiteral("command %1 dropped: no relationship with %2")
                        .arg(frame.id)
                        .arg(m_connection ? m_connection->toString() : QString()));
            return;
        }
        const QString sender = m_connection->toString();
        zmsg::post<ZMsg::PeerCommand>(nullptr, std::make_tuple(sender, int(frame.id), ZDataPack::fromByteArray(frame.pack)));
        break;
    }
    case 1:
        handleRequest(frame);
        break;
    case 2:
        handleReply(frame);
        break;
    default:
        zNetLog(QStringLiteral("frame of unknown kind %1 ignored").arg(frame.kind));
        break;
    }
}

void ZCommandChannel::handleRequest(const Frame &frame)
{
    const qint32 requestId = frame.id;
    const qint32 handlerId = frame.handlerId;
    const bool poll = frame.poll;
    const qint32 waitTime = frame.waitMs;
    const QTime sentAt = frame.sentAt;
    if (!mayRequest(handlerId)) {
        zNetLog(QStringLiteral("request %1 refused: no such relationship with %2")
                    .arg(handlerId)
                    .arg(m_connection ? m_connection->toString() : QString()));
        sendReply(requestId, QVariant());
        return;
    }
    zNetLog(QStringLiteral("Elapsed Time : %1 %2").arg(requestId).arg(sentAt.msecsTo(QTime::currentTime())));
    const ZDataPack pack = ZDataPack::fromByteArray(frame.pack);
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

void ZCommandChannel::handleReply(const Frame &frame)
{
    zNetLog(QStringLiteral("Elapsed Time Relpy : %1 %2").arg(frame.id).arg(frame.sentAt.msecsTo(QTime::currentTime())));
    const auto found = m_pending.find(frame.id);
    if (found == m_pending.end())
        return;
    const QSharedPointer<ZNetFuture> future = *found;
    future->setResult(frame.result);
}
