#pragma once

#include <QMap>
#include <QObject>
#include <QSharedPointer>
#include <QString>
#include <QStringList>

#include "base/core/zdatapack.h"
#include "base/core/zglobal.h"
#include "base/core/znetdata.h"

class ZInnerPointer;
class ZNetFuture;

// The network client the launcher supplies (CreateSDClient): finds hosts, keeps the peer
// connections and carries commands, requests and files. It lives on the network manager's
// thread. The operations marked "posted" are called there; the others may be called from any
// thread and must be safe for that. Defaults answer as a client without peers.
class ZV_EXPORT ZClient : public QObject
{
    Q_OBJECT

public:
    explicit ZClient(QObject *parent = nullptr) : QObject(parent) {}
    ~ZClient() override = default;

    // Once, on the client's thread, before its event loop runs.
    virtual void start() {}
    // Whether a host whose role is not 1 forwards commands raised by outside input.
    virtual bool acceptsOutsideCommands() const { return true; }
    // A host of that identity is known (found or connected).
    virtual bool isPresent(const QString &name) const
    {
        Q_UNUSED(name)
        return false;
    }
    // A connection to the host is up and related under one of the role bits.
    virtual bool isConnected(const QString &name, int roleBits) const
    {
        Q_UNUSED(name)
        Q_UNUSED(roleBits)
        return false;
    }
    // This host's own record.
    virtual void ownData(ZNetData *data) const { *data = ZNetData(); }
    // The record of a known host; false (record untouched) for a name the client lacks.
    virtual bool nodeData(const QString &name, ZNetData *data) const
    {
        Q_UNUSED(name)
        Q_UNUSED(data)
        return false;
    }
    // Identities of the connected hosts whose role is among the bits.
    virtual void connectedNames(QStringList *names, int roleBits) const
    {
        Q_UNUSED(names)
        Q_UNUSED(roleBits)
    }
    // Identities of the related (connected and agreed) hosts whose role is among the bits.
    virtual void relatedNames(QStringList *names, int roleBits) const
    {
        Q_UNUSED(names)
        Q_UNUSED(roleBits)
    }
    // True: play-state time stamps use the local clock.
    virtual bool usesLocalClock() const { return true; }
    // Posted: data carried to the peers in this host's record.
    virtual void publishData(const QString &key, const ZDataPack &pack)
    {
        Q_UNUSED(key)
        Q_UNUSED(pack)
    }
    // The role bits of the related hosts.
    virtual int relatedRoles() const { return 0; }
    // Posted: a command for the related hosts of those roles, never to the excluded identity.
    virtual void sendToRelated(int roleBits, int id, const ZDataPack &pack, const QString &excluded)
    {
        Q_UNUSED(roleBits)
        Q_UNUSED(id)
        Q_UNUSED(pack)
        Q_UNUSED(excluded)
    }
    // Posted: a request to one host; a null future when no answer is awaited.
    virtual void sendRequest(QSharedPointer<ZNetFuture> future, const QString &name, int id, const ZDataPack &pack,
                             bool retry);
    // Posted: a request to each named host; the future counts the true answers down.
    virtual void sendToNames(QSharedPointer<ZNetFuture> future, const QStringList &names, int id,
                             const ZDataPack &pack, bool retry);
    // Posted: a request to the related hosts of the roles, counted like sendToNames.
    virtual void sendToRoles(QSharedPointer<ZNetFuture> future, int roleBits, int id, const ZDataPack &pack);
    // Posted: the files and folders go to the host one after the other.
    virtual void sendFiles(const QString &name, const QStringList &paths)
    {
        Q_UNUSED(name)
        Q_UNUSED(paths)
    }
    // Posted: every transfer to the host stops.
    virtual void abortTransfers(const QString &name) { Q_UNUSED(name) }
    // Posted: the file being sent to the host holds (true) or goes on (false).
    virtual void pauseTransfers(const QString &name, bool paused)
    {
        Q_UNUSED(name)
        Q_UNUSED(paused)
    }
    // Posted: this host's role bit.
    virtual void setRole(int role) { Q_UNUSED(role) }
    virtual void setEquipmentName(const QString &name) { Q_UNUSED(name) }
    // Posted: the connection to the host ends.
    virtual void disconnectFrom(const QString &name) { Q_UNUSED(name) }
    // Posted: the client re-reads its settings and tells the peers this host's record.
    virtual void notify() {}
    // Posted: connect the host and ask for a relationship under the bits.
    virtual void connectTo(const QString &name, int roleBits)
    {
        Q_UNUSED(name)
        Q_UNUSED(roleBits)
    }
    // Whether this host agrees to a relationship a peer asks for under the bits.
    virtual bool acceptRelation(int value)
    {
        Q_UNUSED(value)
        return false;
    }
    // The synchronisation bookkeeping the client owns; null without one.
    virtual ZInnerPointer *innerPointer() { return nullptr; }
    // The upstream host of a synchronisation of commands under the bits.
    virtual QString upstreamName(int roleBits) const
    {
        Q_UNUSED(roleBits)
        return QString();
    }
    // Candidate downstream hosts of a synchronisation.
    virtual QStringList connectionNames() const { return QStringList(); }
    // Whether this host synchronises commands of that origin.
    virtual bool syncEnabled(bool direct) const
    {
        Q_UNUSED(direct)
        return false;
    }
};
