#pragma once

#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <tuple>

#include "base/core/zdatapack.h"
#include "base/core/zglobal.h"
#include "base/core/znetdata.h"

class ZConnection;

// Payload of ZMsg::PeerCommand: (sender identity, command id, pack).
using ZNetCommandMessage = std::tuple<QString, int, ZDataPack>;
// Payload of ZMsg::NodeFound: (record, name).
using ZNetFoundMessage = std::tuple<ZNetData, QString>;
// Payload of ZMsg::NodeChanged: (record before, record after, name).
using ZNetChangedMessage = std::tuple<ZNetData, ZNetData, QString>;
// Payload of ZMsg::NamedDataPublished: (name, data name, pack).
using ZNetNamedDataMessage = std::tuple<QString, QString, ZDataPack>;
// Payload of ZMsg::ConnectionChanged: (name, names, connected).
using ZNetConnectedMessage = std::tuple<QString, QStringList, bool>;
// Payload of ZMsg::NetworkConnectionsChanged: (role, unused).
using ZNetConnectRoleMessage = std::tuple<int, int>;

// A request handler: the asking connection (null for a local check) and the pack.
using ZHostRequestHandler = std::function<QVariant(ZConnection *, const ZDataPack &)>;

// What the code below the network reaches of the multi-host group: this host's role, its
// connections, its own and its peers' records, commands and requests to peers, file transfers
// and the meeting points of synchronised commands. The network (drivers/hosts) implements it and
// installs it at start-up; every call runs on the main thread, and each answers the
// network's empty result while it has no client.
class ZV_EXPORT IHostLink
{
public:
    virtual ~IHostLink();

    // A network client exists.
    virtual bool isValid() const = 0;
    // This host's role bit (1, 2, 4, 8; 16 a display host); 2 without a client.
    virtual int role() const = 0;
    // This host's record.
    virtual ZNetData ownData() const = 0;
    // The record of the named host (the client's, else the stored one, else a fresh one).
    virtual ZNetData nodeData(const QString &name) const = 0;
    // The named host is connected among the relation bits.
    virtual bool isConnected(const QString &name, int relationBits) const = 0;
    // Connected hosts of the bits.
    virtual QStringList connectedNames(int relationBits) const = 0;
    // Related hosts the client reports for the bits.
    virtual QStringList connectionNames(int relationBits) const = 0;
    virtual int connectionCount(int relationBits) const = 0;
    // Commands from other hosts are taken.
    virtual bool acceptsOutsideCommands() const = 0;
    // Adds one name under the bits (connected when the bits are enabled).
    virtual void addConnection(int relationBits, const QString &name) = 0;
    // Stores the names under the bits, connecting new ones and dropping the others.
    virtual void setConnections(int relationBits, const QStringList &names) = 0;
    // A deep copy of the pack is published as this host's data under the key.
    virtual void publishData(const QString &key, const ZDataPack &pack) = 0;

    // A command for the related hosts of the bits, never to the excluded identity.
    virtual void sendRelatedCommand(int relationBits, int id, const ZDataPack &pack,
                                    const QString &excluded = QString()) = 0;
    // One-way requests to the named hosts' request handlers.
    virtual void sendCommand(const QStringList &names, int id, const ZDataPack &pack) = 0;
    // The reply of the named host, or its Timeout value; spins events without user input.
    virtual QVariant requestAndWait(const QString &name, int id, const ZDataPack &pack, bool retry, int timeoutMs) = 0;
    // True when every host answered true in time (and, with local, this host's own handler did).
    virtual bool requestAllAndWait(const QStringList &names, int id, const ZDataPack &pack, bool local, int timeoutMs) = 0;
    virtual bool requestRelatedAndWait(int relationBits, int id, const ZDataPack &pack, bool local, int timeoutMs) = 0;
    // Sends the files to the named host; abortTransfer stops what is being sent to it.
    virtual void sendFiles(const QString &name, const QStringList &paths) = 0;
    virtual void abortTransfer(const QString &name) = 0;

    // Commands of this origin (direct or queued) meet the other hosts.
    virtual bool syncEnabled(bool direct) const = 0;
    // Meeting points: each posts one call to the client's bookkeeping; false without one.
    virtual bool beginSync(bool direct, int relationBits) = 0;
    virtual bool updateSync(const QString &name, int schedule, const std::function<QVariant()> &result) = 0;
    virtual bool quitSync() = 0;
    // The named point ran out of time: logged with the hosts it waited for, then quit.
    virtual bool timeOutSync(const QString &name) = 0;
    virtual bool finishSync() = 0;
};

// The installed link; before one is installed, a host alone (no client, role 2).
ZV_EXPORT IHostLink *hostLink();
// Installs the link (not owned; it lives to the end of the process); null goes back to alone.
ZV_EXPORT void installHostLink(IHostLink *link);
// Request id to handler; filled by start-up registrations, kept to the end of the process.
ZV_EXPORT QMap<int, ZHostRequestHandler> &hostRequestHandlers();
// Handler ids of one-way jobs that only this host's upstream host may ask for.
ZV_EXPORT QSet<int> &hostUpstreamOnlyRequests();
