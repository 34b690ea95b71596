#pragma once

#include <QHostAddress>
#include <QMap>
#include <QMutex>
#include <QObject>
#include <QSharedPointer>
#include <QString>
#include <QStringList>
#include <tuple>
#include <utility>

#include "zdatapack.h"
#include "zglobal.h"
#include "znetdata.h"
#include "outerrequest.h"

class QThread;
class ZNetFuture;
class ZSDCommandClient;
namespace ZCMD {
struct ZCommandOrigin;
}

// What is known of one host of the group.
struct ZV_EXPORT ZSDNodeData
{
    QHostAddress address;
    int role = 0; // single role bits; 1 = master
    int kind = 2; // node kind; 2 in the record used without a network client
    QStringList texts;
    // The data the host published, by name.
    QMap<QString, ZDataPack> namedData;
};

// Payload of message 2516: (connection name, the host's node data).
using ZSDNodeMessage = std::pair<QString, ZSDNodeData>;
// Payload of message 2519: (connection name, data name, pack).
using ZSDNamedDataMessage = std::tuple<QString, QString, ZDataPack>;

// The multi-host network object. Its client comes from the launcher's CreateSDClient.
class ZV_EXPORT ZSDNetwork : public QObject
{
    Q_OBJECT

public:
    ~ZSDNetwork() override;

    // Built on first use, destroyed with the process's statics.
    static ZSDNetwork *instance();

    // Whether the network client exists.
    bool isValid() const { return m_client != nullptr || m_commandClient != nullptr; }
    // The command side of the client (not owned); null to detach.
    void setCommandClient(ZSDCommandClient *client) { m_commandClient = client; }
    ZSDCommandClient *commandClient() const { return m_commandClient; }
    // Hands the command to the client for the hosts of the bits, not to the excluded connection;
    // nothing without a client.
    void sendToRelations(int relationshipBits, int type, const ZDataPack &pack, const QString &excluded = QString());
    // True without a client, else the client's answer.
    bool acceptsOutsideCommands() const;
    // Loads the connection settings, asks the launcher for the client and starts the network
    // thread; returns once the thread runs.
    void start();
    bool isStarted() const;

    int role() const { return m_role; }
    void setRole(int role) { m_role = role; }
    ZSDNodeData selfNode() const;
    // Node data of the connection's host; an empty record for an unknown name.
    ZSDNodeData node(const QString &connectionName) const;
    // Records what the client reported of a connection's host.
    void updateNode(const QString &connectionName, const ZSDNodeData &data);
    // Connections for the relationship bits; 0 without a client.
    int connectionCount(int relationshipBits) const;
    // The relationships this host has: each of the bits 2, 4, 8 and 16 (master, stand-by, slave,
    // display side) for which the client reports connections; 0 without a client.
    int relationBits() const;
    // The client's yes/no flag; true without a client.
    bool clientFlag() const;
    // Sends a request to the connection's host; null without a client.
    QSharedPointer<ZNetFuture> request(const QString &connectionName, int requestId, const ZDataPack &pack,
                                       int flag, int timeoutMs);

    QString connectionName() const { return m_connectionName; }

    // Node data of the connection's host; unknown: a record whose address is the part of the name
    // before ":".
    ZSDNodeData connectionData(const QString &connectionName) const;
    // Makes a copy of the pack part of this host's node data under the name (through the client;
    // without one the copy is kept here).
    void publishData(const QString &name, const ZDataPack &pack);
    // What publishData kept without a client; a null pack for another name.
    ZDataPack publishedData(const QString &name) const { return m_published.value(name, ZDataPack::nullPack()); }
    // Replaces the connections of the relationship bits; the client connects new ones and breaks
    // dropped ones.
    void setConnections(int relationshipBits, const QStringList &names);
    // Adds the name to the connections of the bits unless it is there already.
    void addConnection(int relationshipBits, const QString &name);
    QStringList connections(int relationshipBits) const { return m_connections.value(relationshipBits); }
    // Node queries of the device choice; empty lists, false or default records without a client.
    // The names the client reports for the bits.
    QStringList connectionNames(int relationshipBits) const;
    // The names stored for one relationship bit, in stored order.
    QStringList configuredConnections(int relationshipBit) const { return m_connections.value(relationshipBit); }
    // Reported and stored names of every bit of the bits, without duplicates.
    QStringList knownNames(int relationshipBits) const;
    ZNetData nodeOf(const QString &connectionName) const;
    // Whether any of the relationship bits (2 controlled, 4 backup, 8 slave) is switched on here.
    bool isRelationEnabled(int relationshipBits) const;
    // Switches the relationships of the bits: on connects their stored connections, off breaks them.
    void enableRelation(int relationshipBits, bool on);
    // The client reports the connection up for the bits; false without a client.
    bool isConnected(const QString &connectionName, int relationshipBits) const;
    ZNetData localNode() const;
    bool isOnline(const QString &connectionName) const;
    // Online, its role has one of the bits, and when bound, bound to this host.
    bool isBoundTo(const QString &connectionName, int relationshipBits) const;

    // Called by the client, from any thread: a host's node data (posted as 2516) and named data
    // a host published (posted as 2519).
    void receiveNodeData(const QString &connectionName, const ZSDNodeData &data);
    void receiveNamedData(const QString &connectionName, const QString &name, const ZDataPack &pack);

    // The handlers of the numbered requests and commands other hosts send, by id; filled by
    // start-up registrations, kept to the end of the process.
    static QMap<int, OuterRequest> &requestHandlers();
    // Called by the client on the main thread for a request or command another host sent: the
    // id's handler's answer; invalid for an id without a handler.
    QVariant handleRequest(const QString &connectionName, int id, const ZDataPack &pack) const;
    // Asks the hosts of the relationship bits through the client and waits; false without a
    // client. Main thread.
    bool requestRelatedAndWait(int relationshipBits, int id, const ZDataPack &pack, bool askSelf, int timeoutMs);
    // Asks the named connections and waits; true when every answer came in time and was true;
    // false without a client. Main thread.
    bool requestAllAndWait(const QStringList &names, int id, const ZDataPack &pack, int timeoutMs);
    // One connection's answer; invalid without a client or when none came in time. Main thread.
    QVariant requestAndWait(const QString &name, int id, const ZDataPack &pack, int timeoutMs);
    // File transfers to a connection, in the client's threads; nothing without a client.
    void sendFiles(const QString &name, const QStringList &paths);
    void abortTransfer(const QString &name);
    // Sends the command to the named connections through the client; nothing without one.
    void sendCommand(const QStringList &names, int id, const ZDataPack &pack);

    // Called by the client, from any thread, for a command another host sent: it reaches the
    // command manager on the main thread as event 2520.
    void receiveCommand(int type, const ZDataPack &pack, const ZCMD::ZCommandOrigin &origin);

protected:
    // Event 2520: the received command goes to the command manager, which takes it only from an
    // allowed peer (and, with no project open, only ids 5 and 6).
    void customEvent(QEvent *event) override;

private:
    ZSDNetwork();

    void *m_client = nullptr;
    ZSDCommandClient *m_commandClient = nullptr;
    QThread *m_thread = nullptr;
    QString m_connectionName;
    QString m_connectionData;
    int m_role = 0;
    QMap<QString, ZSDNodeData> m_nodes;
    QMap<QString, ZDataPack> m_published;
    QMap<int, QStringList> m_connections;
    int m_enabledRelations = 0;
    mutable QMutex m_nodeLock;
};
