#pragma once

#include <QList>
#include <QMap>
#include <QSharedPointer>
#include <QStringList>
#include <QVariant>
#include <functional>

#include "drivers/hosts/zclient.h"
#include "base/core/zdatapack.h"
#include "base/core/znetdata.h"
#include "drivers/hosts/znetfuture.h"
#include "drivers/hosts/zsdnetwork.h"

// A network client whose answers a test writes, made on the test's thread and handed to the
// manager with ZSDNetwork::setClient: this host's record (its role), the hosts it knows, the
// related names per role bits, and a record of what the manager asked of it. Requests are
// answered at once through `answer` (an invalid reply without one); a request to several hosts
// finishes true when every host answered true, else false.
class ZvScriptedClient : public ZClient
{
public:
    struct Sent
    {
        int bits;
        int type;
        ZDataPack pack;
        QString excluded;
    };
    struct Request
    {
        QString name;
        int id;
        ZDataPack pack;
    };

    ZvScriptedClient() { own.role = 2; }

    // This host's own handler of a request id, asked the way a peer's request is; invalid for an
    // id without a handler.
    static QVariant handle(int id, const ZDataPack &pack = ZDataPack())
    {
        const ZSDNetwork::RequestHandler handler = ZSDNetwork::requestHandlers().value(id);
        return handler ? handler(nullptr, pack) : QVariant();
    }
    // A host the client knows and reports related under its role.
    ZNetData &addHost(const QString &name, int role, const QString &address = QString())
    {
        ZNetData &data = nodes[name];
        data.role = role;
        data.address = QHostAddress(address.isEmpty() ? name.section(QLatin1Char(':'), 0, 0) : address);
        if (!reported[role].contains(name))
            reported[role].append(name);
        return data;
    }

    void ownData(ZNetData *data) const override { *data = own; }
    void setRole(int role) override { own.role = role; }
    bool acceptsOutsideCommands() const override { return accepts; }
    bool isPresent(const QString &name) const override { return nodes.contains(name); }
    bool nodeData(const QString &name, ZNetData *data) const override
    {
        const auto found = nodes.constFind(name);
        if (found == nodes.constEnd())
            return false;
        *data = *found;
        return true;
    }
    void relatedNames(QStringList *names, int bits) const override
    {
        for (auto it = reported.cbegin(); it != reported.cend(); ++it) {
            if (!(it.key() & bits))
                continue;
            for (const QString &name : it.value()) {
                if (!names->contains(name))
                    names->append(name);
            }
        }
    }
    void connectedNames(QStringList *names, int bits) const override { relatedNames(names, bits); }
    bool isConnected(const QString &name, int bits) const override
    {
        QStringList names;
        relatedNames(&names, bits);
        return names.contains(name);
    }
    int relatedRoles() const override
    {
        int bits = 0;
        for (auto it = reported.cbegin(); it != reported.cend(); ++it) {
            if (!it.value().isEmpty())
                bits |= it.key();
        }
        return bits;
    }
    void sendToRelated(int bits, int type, const ZDataPack &pack, const QString &excluded) override
    {
        sent.append({bits, type, pack, excluded});
    }
    void publishData(const QString &key, const ZDataPack &pack) override { published.insert(key, pack); }
    void connectTo(const QString &name, int bits) override { connected.append({name, bits}); }
    void disconnectFrom(const QString &name) override { disconnected.append(name); }
    void sendFiles(const QString &name, const QStringList &paths) override { files.append({name, paths}); }
    void abortTransfers(const QString &name) override { aborted.append(name); }
    void pauseTransfers(const QString &name, bool paused) override { held.append({name, paused}); }
    void sendRequest(QSharedPointer<ZNetFuture> future, const QString &name, int id, const ZDataPack &pack,
                     bool retry) override
    {
        Q_UNUSED(retry)
        requests.append({name, id, pack});
        const QVariant reply = answer ? answer(name, id, pack) : QVariant();
        if (future)
            future->setResult(reply);
    }
    void sendToNames(QSharedPointer<ZNetFuture> future, const QStringList &names, int id, const ZDataPack &pack,
                     bool retry) override
    {
        Q_UNUSED(retry)
        bool all = true;
        for (const QString &name : names) {
            requests.append({name, id, pack});
            all = (answer && answer(name, id, pack).toBool()) && all;
        }
        if (future)
            future->setResult(all);
    }
    void sendToRoles(QSharedPointer<ZNetFuture> future, int bits, int id, const ZDataPack &pack) override
    {
        QStringList names;
        relatedNames(&names, bits);
        roleRequests.append({bits, id, pack, QString()});
        sendToNames(future, names, id, pack, true);
    }

    ZNetData own;
    QMap<QString, ZNetData> nodes;
    QMap<int, QStringList> reported;
    bool accepts = true;
    std::function<QVariant(const QString &, int, const ZDataPack &)> answer;

    QList<Sent> sent;
    QList<Sent> roleRequests;
    QList<Request> requests;
    QMap<QString, ZDataPack> published;
    QList<QPair<QString, int>> connected;
    QStringList disconnected;
    QList<QPair<QString, QStringList>> files;
    QStringList aborted;
    QList<QPair<QString, bool>> held;
};
