#include "drivers/hosts/zconnection.h"
#include "drivers/hosts/zdrivershostsinit.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QTcpSocket>
#include <QThread>

#include "drivers/hosts/zclient.h"
#include "drivers/hosts/zcommandchannel.h"
#include "drivers/hosts/znetfuture.h"
#include "base/common/znetlog.h"
#include "drivers/hosts/zsdnetwork.h"
#include "drivers/hosts/ztransferchannel.h"

namespace zconnectionclock {
std::function<qint64()> &clock()
{
    static std::function<qint64()> current;
    return current;
}

qint64 now()
{
    if (clock())
        return clock()();
    static QElapsedTimer steady = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    return steady.elapsed();
}
} // namespace zconnectionclock

void ZConnection::setClock(std::function<qint64()> nowMs)
{
    zconnectionclock::clock() = std::move(nowMs);
}

ZConnection::ZConnection(const ZNetData &data, ZClient *client) : QObject(client), m_client(client)
{
    m_data = data;
    m_data.data = data.data;
    m_lastHeartbeat = zconnectionclock::now();
}

ZConnection::~ZConnection()
{
    delete m_transferChannel;
    m_transferChannel = nullptr;
    delete m_transferSocket;
    delete m_commandChannel;
    m_commandChannel = nullptr;
    delete m_heartbeatSocket;
    delete m_commandSocket;
}

void ZConnection::watch(QTcpSocket *socket)
{
    connect(socket, &QAbstractSocket::errorOccurred, this, &ZConnection::abort);
    connect(socket, &QAbstractSocket::disconnected, this, &ZConnection::abort);
}

void ZConnection::setCommandChannel(QTcpSocket *socket)
{
    socket->setParent(nullptr);
    m_commandSocket = socket;
    // Frames are small and often answered at once: none waits for the peer's delayed ACK
    socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    watch(socket);
    m_commandChannel = new ZCommandChannel(this, socket);
    // Bytes that came with the handshake are frames already
    if (socket->bytesAvailable() > 0)
        QMetaObject::invokeMethod(m_commandChannel, &ZCommandChannel::onReadyRead, Qt::QueuedConnection);
}

void ZConnection::setHeartBeatChannel(QTcpSocket *socket)
{
    socket->setParent(nullptr);
    m_heartbeatSocket = socket;
    watch(socket);
}

void ZConnection::setTransferChannel(QTcpSocket *socket)
{
    socket->setParent(nullptr);
    m_transferSocket = socket;
    watch(socket);
    m_transferChannel = new ZTransferChannel(this, socket);
}

bool ZConnection::isValid() const
{
    return m_heartbeatSocket && m_commandChannel && m_transferSocket;
}

void ZConnection::update(const ZNetData &data)
{
    m_data = data;
    zNetLog(QStringLiteral("更新：%1 %2 %3 %4 %5")
                .arg(m_data.address.toString())
                .arg(m_data.port)
                .arg(m_data.held)
                .arg(m_data.role)
                .arg(m_data.holder));
}

void ZConnection::updateTimer()
{
    m_lastHeartbeat = zconnectionclock::now();
}

bool ZConnection::checkExpired() const
{
    return zconnectionclock::now() - m_lastHeartbeat > ExpiryMs;
}

void ZConnection::changeRelationShip(bool build, int value)
{
    if (!m_commandChannel)
        return;
    // The same question while its answer is awaited is not asked twice
    const int asked = (build ? 1 : 0) | (value << 1);
    if (m_relationAsked == asked)
        return;
    m_relationAsked = asked;
    ZDataPack pack;
    pack.setValue(ZDataPack::indexedKey(0), build);
    pack.setValue(ZDataPack::indexedKey(1), value);
    QSharedPointer<ZNetFuture> future(new ZNetFuture(30000), &QObject::deleteLater);
    QPointer<ZConnection> self(this);
    connect(future.data(), &ZNetFuture::finished, this, [self, build](const QVariant &result) {
        if (!self)
            return;
        self->m_relationAsked = -1;
        if (result == ZNetFuture::Timeout || !result.toBool())
            return;
        self->buildRelationShip(build ? Initiator : None);
    });
    m_commandChannel->sendRequest(future, -1, pack, false);
    zNetLog(QStringLiteral("请求建立或者断开关系:%1 %2 %3").arg(toString()).arg(build).arg(value));
}

void ZConnection::buildRelationShip(const RelationShip &relation)
{
    if (relation == m_relationShip)
        return;
    const RelationShip previous = m_relationShip;
    m_relationShip = relation;
    emit buildDone(previous, relation);
}

void ZConnection::sendCommand(int id, const ZDataPack &pack)
{
    if (m_commandChannel)
        m_commandChannel->sendCommand(id, pack);
}

void ZConnection::sendRequest(QSharedPointer<ZNetFuture> future, int handlerId, const ZDataPack &pack, bool poll)
{
    if (m_commandChannel)
        m_commandChannel->sendRequest(future, handlerId, pack, poll);
    else if (future)
        future->setResult(ZNetFuture::Timeout);
}

void ZConnection::sendFile(const QString &path)
{
    if (m_transferChannel)
        m_transferChannel->sendFile(path);
    else
        zNetLog(QStringLiteral("传输通过为空: %1 %2").arg(toString(), path));
}

void ZConnection::sendFiles(const QStringList &paths)
{
    if (m_transferChannel)
        m_transferChannel->sendFiles(paths);
    else
        zNetLog(QStringLiteral("传输通过为空: %1 %2").arg(toString(), paths.join(QStringLiteral(", "))));
}

void ZConnection::abortAll()
{
    if (m_transferChannel)
        m_transferChannel->abortAll();
}

void ZConnection::abortCurrent()
{
    if (m_transferChannel)
        m_transferChannel->abortCurrent();
}

void ZConnection::pause(bool paused)
{
    if (!m_transferChannel)
        return;
    if (paused)
        m_transferChannel->pause();
    else
        m_transferChannel->resume();
}

void ZConnection::abort()
{
    // An error and the disconnection that follows end the connection once
    if (m_deleting)
        return;
    m_deleting = true;
    emit breakDone();
    // The peer learns of the end at once, not when the deletion runs
    for (QTcpSocket *socket : {m_commandSocket, m_heartbeatSocket, m_transferSocket}) {
        if (!socket)
            continue;
        disconnect(socket, nullptr, this, nullptr);
        // The transfer socket may be on the channel's pump thread: it is aborted there
        if (socket->thread() == QThread::currentThread())
            socket->abort();
        else
            QMetaObject::invokeMethod(socket, &QAbstractSocket::abort, Qt::QueuedConnection);
    }
    deleteLater();
}

namespace zconnection {
// The relationship request: build asks the client, break always succeeds.
QVariant relationRequest(ZConnection *connection, const ZDataPack &pack)
{
    if (!connection)
        return QVariant();
    const bool build = pack.indexedValue(0).toBool();
    const int value = pack.indexedValue(1).toInt();
    zNetLog(QStringLiteral("关系建立或者断开请求处理：%1 %2 %3").arg(connection->toString()).arg(build).arg(value));
    if (!build) {
        connection->buildRelationShip(ZConnection::None);
        return QVariant(true);
    }
    ZClient *client = connection->client();
    const bool accepted = client && client->acceptRelation(value);
    if (accepted)
        connection->buildRelationShip(ZConnection::Acceptor);
    else
        zNetLog(QStringLiteral("拒绝目标机连接"));
    return QVariant(accepted);
}

} // namespace zconnection

void registerRelationRequest()
{
    using namespace zconnection;
    ZSDNetwork::requestHandlers().insert(-1, &relationRequest);
}
