#pragma once

#include <QHostAddress>
#include <QMap>
#include <QObject>
#include <QSharedPointer>
#include <QString>
#include <QStringList>

#include "zglobal.h"

class QThread;
class ZDataPack;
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
};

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
    // The client's yes/no flag; true without a client.
    bool clientFlag() const;
    // Sends a request to the connection's host; null without a client.
    QSharedPointer<ZNetFuture> request(const QString &connectionName, int requestId, const ZDataPack &pack,
                                       int flag, int timeoutMs);

    QString connectionName() const { return m_connectionName; }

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
};
