#pragma once

#include <functional>

#include <QHash>

#include <QHostAddress>
#include <QMap>
#include <QMutex>
#include <QPointer>
#include <QSet>
#include <QTimer>

#include "drivers/hosts/zclient.h"
#include "drivers/hosts/zconnection.h"

class QTcpServer;
class QUdpSocket;
class QTcpSocket;
class ZGroupHandshake;

// The launcher's network client. It listens on the configured interface and port, opens the three
// sockets of a peer connection (command, heartbeat, transfer) to the hosts it is asked to connect,
// each opened by the group key's challenge, keeps them alive with heartbeats, agrees the
// relationship and carries commands and requests. Lives on the network manager's thread; the
// queries marked thread-safe in ZClient read a locked copy of the known records.
class ZLauncherClient : public ZClient
{
    Q_OBJECT

public:
    // What the client is built from; fromSettings reads them from the configuration store.
    // Bounds of the data one peer publishes here: keys, key length, bytes of one and of all.
    static constexpr int MaxPublishedKeys = 64;
    static constexpr int MaxPublishedKeyChars = 256;
    static constexpr int MaxPublishedBytes = 4 * 1024 * 1024;
    static constexpr qint64 MaxPublishedTotalBytes = 16 * 1024 * 1024;
    // Bounds of the handshakes in progress (sockets accepted, not yet identified by the key). One
    // over the bound of its address is closed on arrival. None is turned away for room in all: a
    // newcomer beyond the bound in all drops the oldest handshake of the addresses holding the
    // most, so a host that knows the key is served while others hold their places. Each handshake
    // has its own deadline (ZGroupHandshake::TimeLimitMs).
    static constexpr int MaxHandshakes = 128;
    static constexpr int MaxHandshakesPerAddress = 8;

    struct Options
    {
        QByteArray groupKey;
        QHostAddress address = QHostAddress::LocalHost;
        quint16 port = 57300;
        QList<quint16> peerPorts{57300};
        QString program = QStringLiteral("Vox");
        QString version;
        int heartbeatMs = 2000;
        int retryMs = 3000;
        // Beacons: this host's record under the key's mac, to the peer ports of the interface's
        // own subnet (its loopback address on loopback), every beaconMs; a host is gone after three silent ones
        int beaconMs = 2000;
        // Beacons also go to the configured peers' addresses; with this on, to them only (the
        // subnet is not told, and hosts not configured here do not find this one)
        bool beaconPeersOnly = false;
        // How long a command socket waits for its heartbeat and transfer sockets
        int pendingMs = 10000;
    };
    static Options fromSettings();
    // Beacons sent longer ago than this (or that far ahead) are refused.
    static constexpr qint64 MaxBeaconAgeMs = 10000;
    // A beacon datagram of the record, sent at that time (ms since the epoch), under the key.
    static QByteArray beaconDatagram(const QByteArray &key, const QByteArray &record, qint64 sentAt);
    // The wall clock beacons are stamped and checked with; an empty function restores the real
    // one. For tests.
    static void setBeaconClock(std::function<qint64()> nowMs);

    ZLauncherClient(const QString &equipmentName, int role, const QMap<QString, ZDataPack> &published,
                    const Options &options, QObject *parent = nullptr);
    ~ZLauncherClient() override;

    void start() override;
    bool isPresent(const QString &name) const override;
    bool isConnected(const QString &name, int roleBits) const override;
    void ownData(ZNetData *data) const override;
    bool nodeData(const QString &name, ZNetData *data) const override;
    void connectedNames(QStringList *names, int roleBits) const override;
    void relatedNames(QStringList *names, int roleBits) const override;
    void publishData(const QString &key, const ZDataPack &pack) override;
    int relatedRoles() const override;
    void sendToRelated(int roleBits, int id, const ZDataPack &pack, const QString &excluded) override;
    void sendRequest(QSharedPointer<ZNetFuture> future, const QString &name, int id, const ZDataPack &pack,
                     bool retry) override;
    void sendToNames(QSharedPointer<ZNetFuture> future, const QStringList &names, int id, const ZDataPack &pack,
                     bool retry) override;
    void sendToRoles(QSharedPointer<ZNetFuture> future, int roleBits, int id, const ZDataPack &pack) override;
    void sendFiles(const QString &name, const QStringList &paths) override;
    void abortTransfers(const QString &name) override;
    void pauseTransfers(const QString &name, bool paused) override;
    void setRole(int role) override;
    void setEquipmentName(const QString &name) override;
    void disconnectFrom(const QString &name) override;
    void notify() override;
    void connectTo(const QString &name, int roleBits) override;
    bool acceptRelation(int value) override;
    ZInnerPointer *innerPointer() override { return m_innerPointer; }
    QString upstreamName(int roleBits) const override;
    QStringList connectionNames() const override;
    bool syncEnabled(bool direct) const override;

    // A peer published data under the key: kept in its record and posted as message 2519.
    void receivePublished(const QString &name, const QString &key, const ZDataPack &data);
    // The port the client listens on (0 while it does not).
    quint16 listeningPort() const;
    // The connection of an identity; null when none is up.
    ZConnection *connection(const QString &name) const;

private:
    struct Pending
    {
        QPointer<QTcpSocket> sockets[3];
        ZNetData record;
        bool connector = false;
        // Which command socket the deadline belongs to
        quint64 serial = 0;
    };
    struct Known
    {
        ZNetData record;
        bool connected = false;
        int relationShip = ZConnection::None;
        qint64 seenAt = 0; // last beacon, ms of the steady clock; 0 for none
    };

    void onNewConnection();
    void onOpened(ZGroupHandshake *handshake);
    void forgetHandshake(const QString &from, QObject *handshake);
    void dropOldestHandshake();
    void tryConnect(const QString &name);
    void openSocket(const QString &name, const QHostAddress &address, quint16 port, int kind);
    void completePending(const QString &name);
    // Closes and forgets the sockets of a connection that did not become whole.
    void dropPending(const QString &key);
    void adopt(ZConnection *connection);
    void onHeartbeat();
    void sendBeacon();
    void onBeacon();
    void forget(const QString &name, ZConnection *connection);
    void publishTo(ZConnection *connection);
    void refreshKnown(ZConnection *connection);

    Options m_options;
    QTcpServer *m_server = nullptr;
    ZInnerPointer *m_innerPointer = nullptr;
    QUdpSocket *m_beacon = nullptr;
    QTimer m_beaconTimer;
    QTimer m_heartbeat;
    QTimer m_retry;
    QMap<QString, int> m_wanted;
    QMap<QString, QPointer<ZConnection>> m_connections;
    QMap<QString, Pending> m_pending;
    QSet<QString> m_attempts;
    // Accepted handshakes in progress per peer address, oldest first, each with its arrival number
    QHash<QString, QList<QPair<quint64, QObject *>>> m_handshakes;
    int m_handshakeCount = 0;
    quint64 m_handshakeArrivals = 0;

    mutable QMutex m_lock;
    ZNetData m_own;
    QMap<QString, Known> m_known;
    // Guarded by m_lock: the bytes of each key a peer published
    QMap<QString, QMap<QString, int>> m_publishedSizes;
    // Guarded by m_lock: the sent-at time of the last beacon taken per host
    QHash<QString, qint64> m_beaconTimes;
};
