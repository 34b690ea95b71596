#include "zlauncherclient.h"

#include <QDateTime>
#include <QTimer>

#include <QMutexLocker>
#include <QTcpServer>
#include <QElapsedTimer>
#include <QMessageAuthenticationCode>
#include <QNetworkInterface>
#include <QTcpSocket>
#include <QUdpSocket>

#include "platform/zconfig/zconfiger.h"
#include "zgrouphandshake.h"
#include "drivers/hosts/zinnerpointer.h"
#include "base/core/zmessages.h"
#include "base/core/zmessageids.h"
#include "drivers/hosts/znetfuture.h"
#include "base/common/znetlog.h"
#include "drivers/hosts/zsdnetwork.h"
#include "base/core/zupdatemanager.h"

namespace zlauncherclient {
// A request carrying a piece of data a host publishes: argument 0 the key, 1 the pack's bytes
constexpr int PublishedDataRequest = -10;

qint64 steadyMs()
{
    static QElapsedTimer clock = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    return clock.elapsed() + 1;
}

QByteArray beaconMac(const QByteArray &key, qint64 sentAt, const QByteArray &record)
{
    return QMessageAuthenticationCode::hash("beacon2 " + QByteArray::number(sentAt) + ' ' + record, key,
                                            QCryptographicHash::Sha256);
}

std::function<qint64()> &beaconClock()
{
    static std::function<qint64()> clock;
    return clock;
}

qint64 beaconNow()
{
    return beaconClock() ? beaconClock()() : QDateTime::currentMSecsSinceEpoch();
}

// Where this host's beacons go besides its configured peers: its own subnet's broadcast
// address, or its loopback address; null for none (IPv6 has no broadcast)
QHostAddress beaconTarget(const QHostAddress &own)
{
    if (own.isLoopback())
        return own.protocol() == QAbstractSocket::IPv6Protocol ? QHostAddress(QHostAddress::LocalHostIPv6)
                                                               : QHostAddress(QHostAddress::LocalHost);
    for (const QNetworkInterface &adapter : QNetworkInterface::allInterfaces()) {
        for (const QNetworkAddressEntry &entry : adapter.addressEntries()) {
            if (entry.ip() == own && !entry.broadcast().isNull())
                return entry.broadcast();
        }
    }
    return QHostAddress();
}

// An IPv4 address as such, also when it came as an IPv4-mapped IPv6 address
QHostAddress plainAddress(const QHostAddress &address)
{
    bool v4 = false;
    const quint32 ip4 = address.toIPv4Address(&v4);
    if (v4)
        return QHostAddress(ip4);
    QHostAddress plain = address;
    plain.setScopeId(QString());
    return plain;
}

QString pendingKey(const QString &name, bool connector)
{
    return name + (connector ? QStringLiteral("#out") : QStringLiteral("#in"));
}

QVariant publishedDataRequest(ZConnection *connection, const ZDataPack &pack);

const bool registered = []() {
    ZSDNetwork::requestHandlers().insert(PublishedDataRequest, &publishedDataRequest);
    return true;
}();
} // namespace zlauncherclient

ZLauncherClient::Options ZLauncherClient::fromSettings()
{
    ZConfiger *config = ZConfiger::instance();
    Options options;
    options.groupKey = config->getConfigString(QStringLiteral("GroupKey")).toUtf8();
    const QString address = config->getConfigString(QStringLiteral("SDNetworkInterface"));
    if (!address.isEmpty())
        options.address = QHostAddress(address);
    const int port = config->getConfigInt(QStringLiteral("SDNetworkPort"));
    if (port > 0 && port < 65536)
        options.port = quint16(port);
    options.peerPorts.clear();
    for (const QString &text : config->getConfigString(QStringLiteral("SDNetworkPeerPorts")).split(QLatin1Char(','))) {
        bool ok = false;
        const int peer = text.trimmed().toInt(&ok);
        if (ok && peer > 0 && peer < 65536)
            options.peerPorts.append(quint16(peer));
        else if (!text.trimmed().isEmpty())
            zNetLog(QStringLiteral("SDNetworkPeerPorts: \"%1\" is no port; it is left out").arg(text.trimmed()));
    }
    if (options.peerPorts.isEmpty())
        options.peerPorts.append(options.port);
    options.beaconPeersOnly = config->getConfigBool(QStringLiteral("SDNetworkBeaconPeersOnly"));
    const QString program = config->getConfigString(QStringLiteral("SDNetworkProgram"));
    if (!program.isEmpty())
        options.program = program;
    // The release's version, also where no application object has set it
    options.version = ZUpdateManager::applicationVersion();
    return options;
}

ZLauncherClient::ZLauncherClient(const QString &equipmentName, int role, const QMap<QString, ZDataPack> &published,
                                 const Options &options, QObject *parent)
    : ZClient(parent), m_options(options), m_heartbeat(this), m_retry(this)
{
    m_innerPointer = new ZInnerPointer(this);
    m_innerPointer->setParent(this);
    m_own.name = equipmentName;
    m_own.address = options.address;
    m_own.role = role;
    m_own.program = options.program;
    m_own.version = options.version;
    m_own.port = options.port;
    m_own.keepData = false;
    m_own.data = published;
    connect(&m_heartbeat, &QTimer::timeout, this, &ZLauncherClient::onHeartbeat);
    connect(&m_retry, &QTimer::timeout, this, [this]() {
        for (auto it = m_wanted.cbegin(); it != m_wanted.cend(); ++it) {
            if (!m_connections.value(it.key()))
                tryConnect(it.key());
        }
    });
}

ZLauncherClient::~ZLauncherClient()
{
    const auto connections = m_connections;
    for (const QPointer<ZConnection> &connection : connections)
        delete connection.data();
}

void ZLauncherClient::start()
{
    if (m_options.groupKey.isEmpty()) {
        zNetLog(QStringLiteral("GroupKey is empty: this host connects no peer"));
        return;
    }
    m_server = new QTcpServer(this);
    connect(m_server, &QTcpServer::newConnection, this, &ZLauncherClient::onNewConnection);
    if (!m_server->listen(m_options.address, m_options.port))
        zNetLog(QStringLiteral("listening on %1:%2 failed: %3")
                    .arg(m_options.address.toString())
                    .arg(m_options.port)
                    .arg(m_server->errorString()));
    else
        m_own.port = m_server->serverPort();
    m_heartbeat.start(m_options.heartbeatMs);
    m_retry.start(m_options.retryMs);
    m_beacon = new QUdpSocket(this);
    // Broadcasts reach only a socket bound to any address; loopback stays on loopback, and an
    // IPv6 interface takes both families (IPv4 senders then read as IPv4-mapped addresses)
    const bool v6 = m_options.address.protocol() == QAbstractSocket::IPv6Protocol;
    const QHostAddress bindTo = m_options.address.isLoopback() ? m_options.address
                                : QHostAddress(v6 ? QHostAddress::Any : QHostAddress::AnyIPv4);
    if (m_beacon->bind(bindTo, listeningPort(), QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint)) {
        connect(m_beacon, &QUdpSocket::readyRead, this, &ZLauncherClient::onBeacon);
        connect(&m_beaconTimer, &QTimer::timeout, this, &ZLauncherClient::sendBeacon);
        m_beaconTimer.start(m_options.beaconMs);
        sendBeacon();
    } else {
        zNetLog(QStringLiteral("beacon socket: %1").arg(m_beacon->errorString()));
    }
    // The manager connects this role's configured names
    zmsg::post<ZMsg::NetworkConnectionsChanged>(nullptr, ZNetConnectRoleMessage(m_own.role, 0));
}

quint16 ZLauncherClient::listeningPort() const
{
    return m_server && m_server->isListening() ? m_server->serverPort() : 0;
}

ZConnection *ZLauncherClient::connection(const QString &name) const
{
    return m_connections.value(name).data();
}

void ZLauncherClient::onNewConnection()
{
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        socket->setParent(this);
        const QString from = zlauncherclient::plainAddress(socket->peerAddress()).toString();
        if (m_handshakes.value(from).size() >= MaxHandshakesPerAddress) {
            zNetLog(QStringLiteral("refused %1: too many handshakes in progress from it").arg(from));
            socket->abort();
            socket->deleteLater();
            continue;
        }
        ZNetData own;
        ownData(&own);
        auto *handshake = new ZGroupHandshake(socket, m_options.groupKey, own, this);
        ++m_handshakeCount;
        m_handshakes[from].append({++m_handshakeArrivals, handshake});
        // Opened or failed, the handshake's place is free again (an opened one is never dropped:
        // its socket belongs to the connection); deleted, it is gone in any case
        connect(handshake, &QObject::destroyed, this, [this, from, handshake] { forgetHandshake(from, handshake); });
        connect(handshake, &ZGroupHandshake::opened, this, [this, from](ZGroupHandshake *done) { forgetHandshake(from, done); });
        connect(handshake, &ZGroupHandshake::failed, this, [this, from](ZGroupHandshake *done) { forgetHandshake(from, done); });
        connect(handshake, &ZGroupHandshake::opened, this, &ZLauncherClient::onOpened);
        connect(handshake, &ZGroupHandshake::failed, this, [socket](ZGroupHandshake *done, const QString &reason) {
            zNetLog(QStringLiteral("refused %1: %2").arg(socket->peerAddress().toString(), reason));
            socket->deleteLater();
            done->deleteLater();
        });
        while (m_handshakeCount > MaxHandshakes)
            dropOldestHandshake();
    }
}

void ZLauncherClient::forgetHandshake(const QString &from, QObject *handshake)
{
    const auto found = m_handshakes.find(from);
    if (found == m_handshakes.end())
        return;
    for (int i = 0; i < found->size(); ++i) {
        if (found->at(i).second == handshake) {
            found->removeAt(i);
            --m_handshakeCount;
            break;
        }
    }
    if (found->isEmpty())
        m_handshakes.erase(found);
}

// Of the addresses holding the most handshakes, the one whose oldest came first loses it.
void ZLauncherClient::dropOldestHandshake()
{
    auto fullest = m_handshakes.end();
    for (auto it = m_handshakes.begin(); it != m_handshakes.end(); ++it) {
        if (it->isEmpty())
            continue;
        if (fullest == m_handshakes.end() || it->size() > fullest->size()
            || (it->size() == fullest->size() && it->first().first < fullest->first().first))
            fullest = it;
    }
    if (fullest == m_handshakes.end())
        return;
    const QString from = fullest.key();
    auto *handshake = static_cast<ZGroupHandshake *>(fullest->first().second);
    zNetLog(QStringLiteral("dropped the oldest handshake of %1: too many handshakes in progress").arg(from));
    forgetHandshake(from, handshake);
    QTcpSocket *socket = handshake->socket();
    handshake->deleteLater();
    if (socket) {
        socket->abort();
        socket->deleteLater();
    }
}

void ZLauncherClient::tryConnect(const QString &name)
{
    if (m_options.groupKey.isEmpty() || m_connections.value(name) || m_attempts.contains(name))
        return;
    if (m_pending.contains(zlauncherclient::pendingKey(name, false)))
        return;
    const QHostAddress address = ZNetData::addressOfName(name);
    if (address.isNull())
        return;
    m_attempts.insert(name);
    for (quint16 port : m_options.peerPorts) {
        if (address == m_options.address && port == listeningPort())
            continue;
        openSocket(name, address, port, ZGroupHandshake::Command);
    }
    // The attempt ends when every port has answered or failed; the retry timer tries again
    QTimer::singleShot(ZGroupHandshake::TimeLimitMs + 500, this, [this, name]() { m_attempts.remove(name); });
}

void ZLauncherClient::openSocket(const QString &name, const QHostAddress &address, quint16 port, int kind)
{
    auto *socket = new QTcpSocket(this);
    ZNetData own;
    ownData(&own);
    auto *handshake = new ZGroupHandshake(socket, m_options.groupKey, own, kind, name, this);
    handshake->setProperty("target", name);
    handshake->setProperty("port", int(port));
    connect(handshake, &ZGroupHandshake::opened, this, &ZLauncherClient::onOpened);
    connect(handshake, &ZGroupHandshake::failed, this, [this, socket, name, kind](ZGroupHandshake *done,
                                                                                  const QString &reason) {
        if (kind != ZGroupHandshake::Command)
            zNetLog(QStringLiteral("connecting %1 failed: %2").arg(name, reason));
        if (kind != ZGroupHandshake::Command)
            m_pending.remove(zlauncherclient::pendingKey(name, true));
        socket->deleteLater();
        done->deleteLater();
    });
    socket->connectToHost(address, port);
}

void ZLauncherClient::onOpened(ZGroupHandshake *handshake)
{
    handshake->deleteLater();
    QTcpSocket *socket = handshake->socket();
    const ZNetData peer = handshake->peer();
    const QString name = peer.toString();
    const bool connector = handshake->property("target").isValid();
    if (connector && handshake->property("target").toString() != name) {
        // Another host answers on that port
        socket->abort();
        socket->deleteLater();
        return;
    }
    if (name == m_own.toString() || m_connections.value(name)) {
        socket->abort();
        socket->deleteLater();
        return;
    }
    const QString key = zlauncherclient::pendingKey(name, connector);
    Pending &pending = m_pending[key];
    if (handshake->kind() == ZGroupHandshake::Command) {
        // A new command socket starts the connection over
        for (QPointer<QTcpSocket> &old : pending.sockets) {
            if (old)
                old->deleteLater();
            old = nullptr;
        }
        pending.record = peer;
        pending.serial = 0;
    }
    if (pending.serial == 0) {
        // The other sockets come in time, or those that came go with what they were sent
        static quint64 serials = 0;
        const quint64 serial = ++serials;
        pending.serial = serial;
        QTimer::singleShot(m_options.pendingMs, this, [this, key, serial] {
            const auto found = m_pending.find(key);
            if (found == m_pending.end() || found->serial != serial)
                return;
            zNetLog(QStringLiteral("connection %1 dropped: its sockets did not all come in time").arg(key));
            dropPending(key);
        });
    }
    pending.connector = connector;
    pending.sockets[handshake->kind()] = socket;
    // Nothing is read before the connection is whole: the peer's bytes wait in the kernel
    socket->setReadBufferSize(64 * 1024);
    connect(socket, &QTcpSocket::disconnected, this, [this, key, serial = pending.serial] {
        const auto found = m_pending.find(key);
        if (found != m_pending.end() && found->serial == serial)
            dropPending(key);
    });
    if (connector) {
        const int next = handshake->kind() + 1;
        if (next <= ZGroupHandshake::Transfer) {
            openSocket(name, socket->peerAddress(), quint16(handshake->property("port").toInt()), next);
            return;
        }
    }
    completePending(key);
}

void ZLauncherClient::dropPending(const QString &key)
{
    const auto found = m_pending.find(key);
    if (found == m_pending.end())
        return;
    const Pending taken = *found;
    m_pending.erase(found);
    for (const QPointer<QTcpSocket> &socket : taken.sockets) {
        if (!socket)
            continue;
        socket->disconnect(this);
        socket->abort();
        socket->deleteLater();
    }
}

void ZLauncherClient::completePending(const QString &key)
{
    const auto found = m_pending.find(key);
    if (found == m_pending.end())
        return;
    Pending &pending = *found;
    for (const QPointer<QTcpSocket> &socket : pending.sockets) {
        if (!socket)
            return;
    }
    const Pending taken = pending;
    m_pending.erase(found);
    for (const QPointer<QTcpSocket> &socket : taken.sockets) {
        socket->disconnect(this);
        socket->setReadBufferSize(0);
    }
    auto *connection = new ZConnection(taken.record, this);
    connection->setCommandChannel(taken.sockets[ZGroupHandshake::Command]);
    connection->setHeartBeatChannel(taken.sockets[ZGroupHandshake::Heartbeat]);
    connection->setTransferChannel(taken.sockets[ZGroupHandshake::Transfer]);
    adopt(connection);
}

void ZLauncherClient::adopt(ZConnection *connection)
{
    const QString name = connection->toString();
    m_connections.insert(name, connection);
    m_attempts.remove(name);
    QPointer<ZConnection> guard(connection);
    connect(connection, &ZConnection::breakDone, this, [this, name, guard]() { forget(name, guard.data()); });
    connect(connection, &ZConnection::buildDone, this, [this, guard]() {
        if (!guard)
            return;
        refreshKnown(guard.data());
        QStringList related;
        relatedNames(&related, 0xFFFF);
        zmsg::post<ZMsg::ConnectionChanged>(nullptr, ZNetConnectedMessage(guard->toString(), related,
                                                                          guard->relationShip() != ZConnection::None));
    });
    QTcpSocket *heartbeat = connection->heartBeatChannel();
    connect(heartbeat, &QTcpSocket::readyRead, connection, [guard, heartbeat]() {
        heartbeat->readAll();
        if (guard)
            guard->updateTimer();
    });
    refreshKnown(connection);
    zNetLog(QStringLiteral("connected %1").arg(name));
    zmsg::post<ZMsg::NodeFound>(nullptr, ZNetFoundMessage(connection->data(), name));
    publishTo(connection);
    const auto wanted = m_wanted.constFind(name);
    if (wanted != m_wanted.constEnd())
        connection->changeRelationShip(true, *wanted);
}

void ZLauncherClient::refreshKnown(ZConnection *connection)
{
    QMutexLocker locker(&m_lock);
    Known &known = m_known[connection->toString()];
    const QMap<QString, ZDataPack> data = known.record.data;
    known.record = connection->data();
    known.record.data = data;
    known.connected = true;
    known.relationShip = connection->relationShip();
}

void ZLauncherClient::forget(const QString &name, ZConnection *connection)
{
    if (m_connections.value(name) != connection)
        return;
    m_connections.remove(name);
    ZNetData record;
    bool wasRelated = false;
    {
        QMutexLocker locker(&m_lock);
        Known &known = m_known[name];
        wasRelated = known.connected && known.relationShip != ZConnection::None;
        known.connected = false;
        known.relationShip = ZConnection::None;
        record = known.record;
    }
    zNetLog(QStringLiteral("lost %1").arg(name));
    // A lost downstream host no longer holds up its point; a lost upstream one makes this a root
    m_innerPointer->breakConnection(name);
    // A related host lost without a goodbye (crash, cable, heartbeat) ends its relation as a
    // disconnect does
    if (wasRelated) {
        QStringList related;
        relatedNames(&related, 0xFFFF);
        zmsg::post<ZMsg::ConnectionChanged>(nullptr, ZNetConnectedMessage(name, related, false));
    }
    zmsg::post<ZMsg::NodeLost>(nullptr, ZNetFoundMessage(record, name));
}

void ZLauncherClient::onHeartbeat()
{
    const auto connections = m_connections;
    for (const QPointer<ZConnection> &connection : connections) {
        if (!connection)
            continue;
        if (connection->checkExpired()) {
            zNetLog(QStringLiteral("heartbeat lost: %1").arg(connection->toString()));
            connection->abort();
            continue;
        }
        if (QTcpSocket *socket = connection->heartBeatChannel()) {
            socket->write("\x01", 1);
            socket->flush();
        }
    }
}

void ZLauncherClient::sendBeacon()
{
    // The configured peers' addresses always (also across subnets and on IPv6), and the subnet
    // unless beacons go to configured peers only
    QList<QHostAddress> targets;
    for (auto it = m_wanted.cbegin(); it != m_wanted.cend(); ++it) {
        const QHostAddress peer = ZNetData::addressOfName(it.key());
        if (!peer.isNull() && !targets.contains(peer))
            targets.append(peer);
    }
    const QHostAddress subnet = zlauncherclient::beaconTarget(m_options.address);
    if (!m_options.beaconPeersOnly && !subnet.isNull() && !targets.contains(subnet))
        targets.append(subnet);
    ZNetData own;
    ownData(&own);
    const QByteArray datagram = beaconDatagram(m_options.groupKey, ZGroupHandshake::recordBytes(own),
                                               zlauncherclient::beaconNow());
    for (const QHostAddress &target : qAsConst(targets)) {
        for (quint16 port : m_options.peerPorts) {
            if (port != listeningPort() || target != m_options.address)
                m_beacon->writeDatagram(datagram, target, port);
        }
    }
    // Hosts whose beacons stopped are gone, unless a connection holds them
    const qint64 now = zlauncherclient::steadyMs();
    QList<QPair<ZNetData, QString>> gone;
    {
        QMutexLocker locker(&m_lock);
        // Beacon times are kept as long as a beacon of that time would still be taken
        const qint64 oldest = zlauncherclient::beaconNow() - MaxBeaconAgeMs;
        for (auto it = m_beaconTimes.begin(); it != m_beaconTimes.end();)
            it = *it < oldest ? m_beaconTimes.erase(it) : it + 1;
        for (auto it = m_known.begin(); it != m_known.end();) {
            if (!it->connected && it->seenAt && now - it->seenAt > 3 * m_options.beaconMs) {
                gone.append({it->record, it.key()});
                it = m_known.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (const auto &host : gone)
        zmsg::post<ZMsg::NodeLost>(nullptr, ZNetFoundMessage(host.first, host.second));
}

void ZLauncherClient::onBeacon()
{
    while (m_beacon->hasPendingDatagrams()) {
        QHostAddress sender;
        QByteArray datagram(int(qMin<qint64>(m_beacon->pendingDatagramSize(), 65536)), '\0');
        const qint64 size = m_beacon->readDatagram(datagram.data(), datagram.size(), &sender);
        if (size <= 0)
            continue;
        datagram.resize(int(size));
        // "ZVBEACON2 <record> <sent at, ms since the epoch> <mac>": a beacon without its time, a
        // replayed one and one older than MaxBeaconAgeMs are refused
        const QList<QByteArray> parts = datagram.split(' ');
        if (parts.size() != 4 || parts.at(0) != "ZVBEACON2")
            continue;
        const QByteArray record = QByteArray::fromBase64(parts.at(1));
        bool timed = false;
        const qint64 sentAt = parts.at(2).toLongLong(&timed);
        const QByteArray mac = QByteArray::fromBase64(parts.at(3));
        if (!timed || !ZGroupHandshake::sameMac(mac, zlauncherclient::beaconMac(m_options.groupKey, sentAt, record)))
            continue;
        if (qAbs(zlauncherclient::beaconNow() - sentAt) > MaxBeaconAgeMs) {
            zNetLog(QStringLiteral("beacon from %1 refused: its time is off by more than %2 ms")
                        .arg(sender.toString())
                        .arg(MaxBeaconAgeMs));
            continue;
        }
        QDataStream stream(record);
        stream.setVersion(QDataStream::Qt_5_12);
        ZNetData data;
        data.magic = 0;
        stream >> data;
        if (stream.status() != QDataStream::Ok || data.magic != 1234)
            continue;
        data.address = zlauncherclient::plainAddress(sender);
        const QString name = data.toString();
        if (name == m_own.toString())
            continue;
        bool found = false;
        ZNetData before;
        bool changed = false;
        {
            QMutexLocker locker(&m_lock);
            auto known = m_known.find(name);
            found = known == m_known.end();
            // The same beacon again, or one sent before the last one taken (also of a host
            // already forgotten)
            const auto last = m_beaconTimes.constFind(name);
            if (last != m_beaconTimes.constEnd() && sentAt <= *last)
                continue;
            m_beaconTimes.insert(name, sentAt);
            if (found) {
                known = m_known.insert(name, Known());
            } else {
                before = known->record;
                changed = before.role != data.role || before.held != data.held || before.name != data.name;
            }
            const QMap<QString, ZDataPack> kept = known->record.data;
            known->record = data;
            known->record.data = kept;
            known->seenAt = zlauncherclient::steadyMs();
        }
        if (found)
            zmsg::post<ZMsg::NodeFound>(nullptr, ZNetFoundMessage(data, name));
        else if (changed)
            zmsg::post<ZMsg::NodeChanged>(nullptr, ZNetChangedMessage(before, data, name));
        // A wanted host that just showed up is tried at once
        if (m_wanted.contains(name) && !m_connections.value(name))
            tryConnect(name);
    }
}

QByteArray ZLauncherClient::beaconDatagram(const QByteArray &key, const QByteArray &record, qint64 sentAt)
{
    return "ZVBEACON2 " + record.toBase64() + ' ' + QByteArray::number(sentAt) + ' '
           + zlauncherclient::beaconMac(key, sentAt, record).toBase64();
}

void ZLauncherClient::setBeaconClock(std::function<qint64()> nowMs)
{
    zlauncherclient::beaconClock() = std::move(nowMs);
}

bool ZLauncherClient::isPresent(const QString &name) const
{
    QMutexLocker locker(&m_lock);
    const auto found = m_known.constFind(name);
    return found != m_known.constEnd() && (found->connected || found->seenAt != 0);
}

bool ZLauncherClient::isConnected(const QString &name, int roleBits) const
{
    QMutexLocker locker(&m_lock);
    const auto found = m_known.constFind(name);
    return found != m_known.constEnd() && found->connected && found->relationShip != ZConnection::None
           && (found->record.role & roleBits);
}

void ZLauncherClient::ownData(ZNetData *data) const
{
    QMutexLocker locker(&m_lock);
    ZNetData copy = m_own;
    copy.keepData = false;
    *data = copy;
}

bool ZLauncherClient::nodeData(const QString &name, ZNetData *data) const
{
    QMutexLocker locker(&m_lock);
    const auto found = m_known.constFind(name);
    if (found == m_known.constEnd())
        return false;
    ZNetData copy = found->record;
    copy.keepData = false;
    *data = copy;
    return true;
}

void ZLauncherClient::connectedNames(QStringList *names, int roleBits) const
{
    // Every host this client knows to be there: connected, or heard by its beacons
    QMutexLocker locker(&m_lock);
    for (auto it = m_known.cbegin(); it != m_known.cend(); ++it) {
        if ((it->connected || it->seenAt) && (it->record.role & roleBits))
            names->append(it.key());
    }
}

void ZLauncherClient::relatedNames(QStringList *names, int roleBits) const
{
    QMutexLocker locker(&m_lock);
    for (auto it = m_known.cbegin(); it != m_known.cend(); ++it) {
        if (it->connected && it->relationShip != ZConnection::None && (it->record.role & roleBits))
            names->append(it.key());
    }
}

int ZLauncherClient::relatedRoles() const
{
    QMutexLocker locker(&m_lock);
    int roles = 0;
    for (const Known &known : m_known) {
        if (known.connected && known.relationShip != ZConnection::None)
            roles |= known.record.role;
    }
    return roles;
}

void ZLauncherClient::publishTo(ZConnection *connection)
{
    QMap<QString, ZDataPack> data;
    {
        QMutexLocker locker(&m_lock);
        data = m_own.data;
    }
    for (auto it = data.cbegin(); it != data.cend(); ++it) {
        ZDataPack pack;
        pack.setValue(ZDataPack::indexedKey(0), it.key());
        pack.setValue(ZDataPack::indexedKey(1), it.value().toByteArray());
        connection->sendRequest(QSharedPointer<ZNetFuture>(), zlauncherclient::PublishedDataRequest, pack, false);
    }
}

void ZLauncherClient::publishData(const QString &key, const ZDataPack &pack)
{
    {
        QMutexLocker locker(&m_lock);
        m_own.data.insert(key, pack);
    }
    ZDataPack request;
    request.setValue(ZDataPack::indexedKey(0), key);
    request.setValue(ZDataPack::indexedKey(1), pack.toByteArray());
    for (const QPointer<ZConnection> &connection : qAsConst(m_connections)) {
        if (connection)
            connection->sendRequest(QSharedPointer<ZNetFuture>(), zlauncherclient::PublishedDataRequest, request, false);
    }
}

QVariant zlauncherclient::publishedDataRequest(ZConnection *connection, const ZDataPack &pack)
{
    auto *client = connection ? qobject_cast<ZLauncherClient *>(connection->client()) : nullptr;
    if (!client)
        return QVariant();
    const QString key = pack.indexedValue(0).toString();
    const QByteArray bytes = pack.indexedValue(1).toByteArray();
    if (key.isEmpty() || key.size() > ZLauncherClient::MaxPublishedKeyChars || bytes.size() > ZLauncherClient::MaxPublishedBytes)
        return QVariant(false);
    bool ok = false;
    const ZDataPack data = ZDataPack::fromByteArray(bytes, &ok);
    if (!ok)
        return QVariant(false);
    client->receivePublished(connection->toString(), key, data);
    return QVariant(true);
}

void ZLauncherClient::receivePublished(const QString &name, const QString &key, const ZDataPack &data)
{
    {
        QMutexLocker locker(&m_lock);
        const auto found = m_known.find(name);
        if (found == m_known.end())
            return;
        // A peer's published data is bounded in count and bytes; a key already held may change
        QMap<QString, ZDataPack> &held = found->record.data;
        QMap<QString, int> &sizes = m_publishedSizes[name];
        qint64 total = 0;
        for (auto it = sizes.cbegin(); it != sizes.cend(); ++it)
            total += it.key() == key ? 0 : it.value();
        const int size = data.toByteArray().size();
        if ((!held.contains(key) && held.size() >= MaxPublishedKeys) || total + size > MaxPublishedTotalBytes) {
            zNetLog(QStringLiteral("published data of %1 refused: over the bound").arg(name));
            return;
        }
        held.insert(key, data);
        sizes.insert(key, size);
    }
    zmsg::post<ZMsg::NamedDataPublished>(nullptr, ZNetNamedDataMessage(name, key, data));
}

void ZLauncherClient::sendToRelated(int roleBits, int id, const ZDataPack &pack, const QString &excluded)
{
    QStringList names;
    relatedNames(&names, roleBits);
    for (const QString &name : names) {
        if (name == excluded)
            continue;
        if (ZConnection *connection = m_connections.value(name))
            connection->sendCommand(id, pack);
    }
}

void ZLauncherClient::sendRequest(QSharedPointer<ZNetFuture> future, const QString &name, int id,
                                  const ZDataPack &pack, bool retry)
{
    ZConnection *connection = m_connections.value(name);
    if (!connection) {
        if (future)
            future->setResult(ZNetFuture::Timeout);
        return;
    }
    connection->sendRequest(future, id, pack, retry);
}

void ZLauncherClient::sendToNames(QSharedPointer<ZNetFuture> future, const QStringList &names, int id,
                                  const ZDataPack &pack, bool retry)
{
    if (!future) {
        for (const QString &name : names)
            sendRequest(future, name, id, pack, retry);
        return;
    }
    if (names.isEmpty()) {
        future->setResult(true);
        return;
    }
    future->setCount(names.size());
    for (const QString &name : names) {
        QSharedPointer<ZNetFuture> one(new ZNetFuture(future->waitTime()), &QObject::deleteLater);
        QWeakPointer<ZNetFuture> weak(future);
        connect(one.data(), &ZNetFuture::finished, this, [weak](const QVariant &result) {
            QSharedPointer<ZNetFuture> all = weak.toStrongRef();
            if (!all)
                return;
            // A false answer or none decides at once
            if (result == ZNetFuture::Timeout || !result.toBool())
                all->setResult(false);
            else
                all->countDown();
        });
        sendRequest(one, name, id, pack, retry);
    }
}

void ZLauncherClient::sendToRoles(QSharedPointer<ZNetFuture> future, int roleBits, int id, const ZDataPack &pack)
{
    QStringList names;
    relatedNames(&names, roleBits);
    sendToNames(future, names, id, pack, true);
}

void ZLauncherClient::sendFiles(const QString &name, const QStringList &paths)
{
    if (ZConnection *connection = m_connections.value(name))
        connection->sendFiles(paths);
}

void ZLauncherClient::abortTransfers(const QString &name)
{
    if (ZConnection *connection = m_connections.value(name))
        connection->abortAll();
}

void ZLauncherClient::pauseTransfers(const QString &name, bool paused)
{
    if (ZConnection *connection = m_connections.value(name))
        connection->pause(paused);
}

void ZLauncherClient::setRole(int role)
{
    QMutexLocker locker(&m_lock);
    m_own.role = role;
}

void ZLauncherClient::setEquipmentName(const QString &name)
{
    QMutexLocker locker(&m_lock);
    m_own.name = name;
}

void ZLauncherClient::disconnectFrom(const QString &name)
{
    m_wanted.remove(name);
    if (ZConnection *connection = m_connections.value(name))
        connection->abort();
}

void ZLauncherClient::notify()
{
    for (auto it = m_wanted.cbegin(); it != m_wanted.cend(); ++it) {
        if (!m_connections.value(it.key()))
            tryConnect(it.key());
    }
}

void ZLauncherClient::connectTo(const QString &name, int roleBits)
{
    if (name.isEmpty() || name == m_own.toString())
        return;
    m_wanted[name] |= roleBits;
    ZConnection *connection = m_connections.value(name);
    if (!connection) {
        tryConnect(name);
        return;
    }
    if (connection->relationShip() == ZConnection::None)
        connection->changeRelationShip(true, m_wanted.value(name));
}

bool ZLauncherClient::acceptRelation(int value)
{
    QMutexLocker locker(&m_lock);
    return (value & m_own.role) != 0;
}

QString ZLauncherClient::upstreamName(int roleBits) const
{
    Q_UNUSED(roleBits)
    QMutexLocker locker(&m_lock);
    for (auto it = m_known.cbegin(); it != m_known.cend(); ++it) {
        if (it->connected && it->relationShip == ZConnection::Acceptor)
            return it.key();
    }
    return QString();
}

QStringList ZLauncherClient::connectionNames() const
{
    QMutexLocker locker(&m_lock);
    QStringList names;
    for (auto it = m_known.cbegin(); it != m_known.cend(); ++it) {
        if (it->connected && it->relationShip == ZConnection::Initiator)
            names << it.key();
    }
    return names;
}

bool ZLauncherClient::syncEnabled(bool direct) const
{
    return direct ? !connectionNames().isEmpty() : !upstreamName(0xFFFF).isEmpty();
}
