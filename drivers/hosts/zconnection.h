#pragma once

#include <functional>
#include <QObject>
#include <QSharedPointer>
#include <QStringList>

#include "base/core/zdatapack.h"
#include "base/core/zglobal.h"
#include "base/core/znetdata.h"

class QTcpSocket;
class ZClient;
class ZCommandChannel;
class ZNetFuture;
class ZTransferChannel;

// One peer host of the group: its record, its three sockets (command, heartbeat, transfer) with
// their channels, and the relationship agreed with it. Lives on the network client's thread.
class ZV_EXPORT ZConnection : public QObject
{
    Q_OBJECT

public:
    enum RelationShip { None = 0, Initiator = 1, Acceptor = 2 };
    Q_ENUM(RelationShip)

    // Silence longer than this (ms) counts as expired.
    static constexpr qint64 ExpiryMs = 20000;

    ZConnection(const ZNetData &data, ZClient *client);
    ~ZConnection() override;

    // The sockets are owned from here on; an error or disconnection on any calls abort.
    void setCommandChannel(QTcpSocket *socket);
    void setHeartBeatChannel(QTcpSocket *socket);
    void setTransferChannel(QTcpSocket *socket);

    ZClient *client() const { return m_client; }
    ZCommandChannel *commandChannel() const { return m_commandChannel; }
    QTcpSocket *heartBeatChannel() const { return m_heartbeatSocket; }
    QTcpSocket *commandSocket() const { return m_commandSocket; }
    QTcpSocket *transferSocket() const { return m_transferSocket; }
    ZTransferChannel *transferChannel() const { return m_transferChannel; }
    ZNetData data() const { return m_data; }
    int role() const { return m_data.role; }
    QHostAddress peerAddress() const { return m_data.address; }
    quint16 peerPort() const { return quint16(m_data.port & 0xFFFF); }
    // The peer's identity string.
    QString toString() const { return m_data.toString(); }
    RelationShip relationShip() const { return m_relationShip; }
    // All three sockets are set.
    bool isValid() const;
    // Takes the peer's newer record (the assignment rules of ZNetData).
    void update(const ZNetData &data);
    // A heartbeat arrived.
    void updateTimer();
    // More than ExpiryMs since construction or the last heartbeat.
    bool checkExpired() const;
    // The milliseconds the heartbeats are measured in; an empty function restores the steady
    // clock. For tests that must control time.
    static void setClock(std::function<qint64()> nowMs);
    // Asks the peer to build (true) or break (false) the relationship under the value (request -1).
    void changeRelationShip(bool build, int value);
    // Stores a changed relationship and emits buildDone.
    void buildRelationShip(const RelationShip &relation);
    void sendCommand(int id, const ZDataPack &pack);
    void sendRequest(QSharedPointer<ZNetFuture> future, int handlerId, const ZDataPack &pack, bool poll);
    // File transfer through the transfer channel; logged and dropped without one.
    void sendFile(const QString &path);
    void sendFiles(const QStringList &paths);
    void abortAll();
    void abortCurrent();
    // True holds the bytes of the file being sent, false goes on with them.
    void pause(bool paused);
    // Once: closes the sockets, emits breakDone and deletes the connection from the event loop.
    void abort();

signals:
    void buildDone(ZConnection::RelationShip previous, ZConnection::RelationShip current);
    void breakDone();

private:
    void watch(QTcpSocket *socket);

    ZClient *m_client = nullptr;
    qint64 m_lastHeartbeat = 0;
    ZNetData m_data;
    ZCommandChannel *m_commandChannel = nullptr;
    QTcpSocket *m_heartbeatSocket = nullptr;
    QTcpSocket *m_commandSocket = nullptr;
    QTcpSocket *m_transferSocket = nullptr;
    ZTransferChannel *m_transferChannel = nullptr;
    RelationShip m_relationShip = None;
    // The relationship question awaiting its answer (build bit, value), -1 for none.
    int m_relationAsked = -1;
    bool m_deleting = false;
};
