#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include "zglobal.h"
#include "znetdata.h"

class ZDataPack;

// What the network client offers the command layer. Called on the main thread.
class ZV_EXPORT ZSDCommandClient
{
public:
    virtual ~ZSDCommandClient() = default;

    // Sends the command to the connections of the relationship bits, never to the excluded one.
    virtual void sendToRelations(int relationshipBits, int type, const ZDataPack &pack, const QString &excluded) = 0;
    // Whether this host forwards and runs the commands it raises by itself.
    virtual bool acceptsOutsideCommands() const = 0;
    // Makes the pack part of this host's node data under the name, for the other hosts.
    virtual void publishData(const QString &name, const ZDataPack &pack)
    {
        Q_UNUSED(name)
        Q_UNUSED(pack)
    }
    // The connections of the relationship bits are now these: connect new ones, break the others.
    virtual void setConnections(int relationshipBits, const QStringList &names)
    {
        Q_UNUSED(relationshipBits)
        Q_UNUSED(names)
    }
    // The connection names the client reports for the relationship bits.
    virtual QStringList connectionNames(int relationshipBits) const
    {
        Q_UNUSED(relationshipBits)
        return QStringList();
    }
    // Whether the client reports the node online.
    virtual bool isOnline(const QString &connectionName) const
    {
        Q_UNUSED(connectionName)
        return false;
    }
    // The node data of a connection; a default record for an unknown one.
    virtual ZNetData netData(const QString &connectionName) const
    {
        Q_UNUSED(connectionName)
        return ZNetData();
    }
    // This host's node data.
    virtual ZNetData localData() const { return ZNetData(); }
    // Sends request id to the hosts of the relationship bits (and this host when askSelf) and
    // waits; true when every answer came in time. Main thread; the wait runs the event loop.
    virtual bool requestRelatedAndWait(int relationshipBits, int id, const ZDataPack &pack, bool askSelf, int timeoutMs)
    {
        Q_UNUSED(relationshipBits)
        Q_UNUSED(id)
        Q_UNUSED(pack)
        Q_UNUSED(askSelf)
        Q_UNUSED(timeoutMs)
        return false;
    }
    // Sends request id to the named connections and waits; true when every answer came in time
    // and was true. Main thread; the wait runs the event loop.
    virtual bool requestAllAndWait(const QStringList &names, int id, const ZDataPack &pack, int timeoutMs)
    {
        Q_UNUSED(names)
        Q_UNUSED(id)
        Q_UNUSED(pack)
        Q_UNUSED(timeoutMs)
        return false;
    }
    // Sends request id to one connection and waits for its answer; invalid when none came in time.
    virtual QVariant requestAndWait(const QString &name, int id, const ZDataPack &pack, int timeoutMs)
    {
        Q_UNUSED(name)
        Q_UNUSED(id)
        Q_UNUSED(pack)
        Q_UNUSED(timeoutMs)
        return QVariant();
    }
    // Starts sending the files to the connection in the client's own threads.
    virtual void sendFiles(const QString &name, const QStringList &paths)
    {
        Q_UNUSED(name)
        Q_UNUSED(paths)
    }
    // Stops the file transfers to the connection; nothing when none runs.
    virtual void abortTransfer(const QString &name) { Q_UNUSED(name) }
    // Sends command id to the named connections; no answer is awaited.
    virtual void sendCommand(const QStringList &names, int id, const ZDataPack &pack)
    {
        Q_UNUSED(names)
        Q_UNUSED(id)
        Q_UNUSED(pack)
    }
};
