#pragma once

#include <QMap>
#include <QMutex>
#include <QSet>
#include <QObject>
#include <QSharedPointer>
#include <QString>
#include <QStringList>
#include <QThread>
#include <QVariant>
#include <QWaitCondition>
#include <atomic>
#include <functional>
#include <tuple>

#include "base/core/zdatapack.h"
#include "base/core/zglobal.h"
#include "base/core/ihostlink.h"

class ZClient;
class ZConnection;
class ZNetFuture;

// The payloads of its messages (2514 to 2520) are declared with the host link.

// The network manager of the multi-host group: one process-wide object that is also the thread
// hosting the launcher's network client (CreateSDClient). It keeps this host's network settings
// and is the facade for hosts, connections, commands, requests, files and synchronisation. Every
// operation that needs the client answers a fixed empty result while there is none. The object
// and its callers live on the main thread.
class ZV_EXPORT ZSDNetwork : public QThread
{
    Q_OBJECT

public:
    // A request handler: the asking connection (null for a local check) and the pack.
    using RequestHandler = ZHostRequestHandler;
    // How long startNetwork waits for the client.
    static constexpr int StartWaitMs = 10000;

    explicit ZSDNetwork(QObject *parent = nullptr);
    ~ZSDNetwork() override;

    // Built on first use, destroyed with the process's statics.
    static ZSDNetwork *instance();

    // Reads the settings, starts the thread and returns once the client exists, or after
    // StartWaitMs or when the launcher offers none (then there is no network; logged).
    virtual void startNetwork();
    // A client exists.
    virtual bool isValid() const { return m_client.load() != nullptr; }
    // A client made elsewhere (tests script one); not owned; null detaches it.
    void setClient(ZClient *client);
    ZClient *client() const { return m_client.load(); }

    // This host's role: the client's record, 2 without one.
    virtual int role() const;
    virtual ZNetData ownData() const;
    // The client's record of the name, else the stored one, else a fresh record whose address is
    // the text before the first ":".
    virtual ZNetData nodeData(const QString &name) const;
    bool isPresent(const QString &name) const;
    bool isConnected(const QString &name, int relationBits) const;
    QStringList connectedNames(int relationBits) const;
    // The related hosts the client reports for the bits.
    QStringList connectionNames(int relationBits) const;
    virtual int connectionCount(int relationBits) const;
    virtual int relatedRoles() const;
    bool acceptsOutsideCommands() const;
    bool usesLocalClock() const;
    bool syncEnabled(bool direct) const;

    // Any of the bits is enabled.
    bool isRelationEnabled(int relationBits) const { return (m_enabledRelations & relationBits) != 0; }
    int enabledRelations() const { return m_enabledRelations; }
    // Names stored under this host's role and exactly these bits.
    QStringList configuredConnections(int relationBits) const;
    // Connected and configured names of the bits, without duplicates.
    QStringList deviceNames(int relationBits) const;
    // Present, its role among the bits, and not held or held by this host.
    bool isHeldByThisHost(const QString &name, int relationBits) const;
    void addConnection(int relationBits, const QString &name);
    void setConnection(int relationBits, const QString &name);
    // Stores the names under the bits; connects new ones and disconnects dropped ones when the
    // bits are enabled; writes the settings.
    void setConnections(int relationBits, const QStringList &names);
    // On: connects the names stored under exactly the bits; off: disconnects the related ones.
    void enableRelation(int relationBits, bool on);
    // With a client: stores ZorvaneDeviceRole, clears the enabled relations, tells the client;
    // role 2 then enables relation 16.
    virtual void setRole(int role);
    virtual void setEquipmentName(const QString &name);
    QString equipmentName() const { return m_equipmentName; }
    // The name this host goes by: the given equipment name, else the machine's host name.
    static QString shownName(const QString &equipmentName);
    // The role read from the settings at start, handed to the client.
    int roleAtStart() const { return m_role; }
    // A deep copy of the pack goes to the client, or is kept until the client is made.
    virtual void publishData(const QString &key, const ZDataPack &pack);
    ZDataPack publishedData(const QString &key) const { return m_published.value(key, ZDataPack::nullPack()); }

    virtual void connectTo(const QString &name, int relationBits);
    virtual void disconnectFrom(const QString &name);
    virtual void notifyClient();
    // A command for the related hosts of the bits, never to the excluded identity.
    void sendRelatedCommand(int relationBits, int id, const ZDataPack &pack, const QString &excluded = QString());
    // One-way requests to the named hosts' request handlers.
    void sendCommand(const QStringList &names, int id, const ZDataPack &pack);
    void sendCommandTo(const QString &name, int id, const ZDataPack &pack);
    void sendFiles(const QString &name, const QStringList &paths);
    void abortTransfer(const QString &name);
    // The file being sent to the host holds (true) or goes on (false).
    void pauseTransfer(const QString &name, bool paused);

    // Futures of requests (null without a client).
    QSharedPointer<ZNetFuture> request(const QString &name, int id, const ZDataPack &pack, bool retry, int timeoutMs);
    QSharedPointer<ZNetFuture> requestAll(const QStringList &names, int id, const ZDataPack &pack, int timeoutMs);
    QSharedPointer<ZNetFuture> requestRelated(int relationBits, int id, const ZDataPack &pack, int timeoutMs);
    // The reply; the Timeout value when none came in time; invalid without a client. Spins the
    // calling thread's events (without user input) while it waits.
    QVariant requestAndWait(const QString &name, int id, const ZDataPack &pack, bool retry, int timeoutMs);
    // True when every answer came true in time and, with local, this host's own handler of the id
    // answered true; false after a time-out or without a client.
    bool requestAllAndWait(const QStringList &names, int id, const ZDataPack &pack, bool local, int timeoutMs);
    bool requestRelatedAndWait(int relationBits, int id, const ZDataPack &pack, bool local, int timeoutMs);

    // Synchronisation points: each posts one call to the client's bookkeeping; false without one.
    bool beginSync(bool direct, int relationBits);
    bool updateSync(const QString &name, int schedule, const std::function<QVariant()> &result);
    bool quitSync();
    bool timeOutSync(const QString &name);
    bool finishSync();

    // Request id to handler; filled by start-up registrations, kept to the end of the process.
    static QMap<int, RequestHandler> &requestHandlers();
    // Handler ids (0 and above) of one-way jobs that only this host's upstream host (the peer
    // that built the relationship with it) may ask for, such as clearing the cache or pushing a
    // project. Other ids of 0 and above need any relationship with the asking host.
    static QSet<int> &upstreamOnlyRequests();

    // Settings layout helpers (also read back by tests).
    static QMap<int, QMap<int, QStringList>> decodeConnectionNames(const QString &text, bool version1);
    static QString encodeConnectionNames(const QMap<int, QMap<int, QStringList>> &names);
    static QMap<QString, ZNetData> decodeConnectionData(const QString &text);
    static QString encodeConnectionData(const QMap<QString, ZNetData> &data);

protected:
    void run() override;
    // The network thread has made its client or found none: wakes startNetwork.
    void launcherChecked();
    // Messages 2520, 2516, 2518 and 2514.
    void customEvent(QEvent *event) override;

private:
    void readSettings();
    void writeSettings();
    void onAboutToQuit();
    // Runs fn on the client's thread with the client; false without one.
    bool post(std::function<void(ZClient *)> fn) const;
    bool waitFor(int timeoutMs, const std::function<bool()> &condition) const;
    // A future of the time-out on the client's thread, handed with a copy of the pack to send.
    QSharedPointer<ZNetFuture> postRequest(int timeoutMs, const ZDataPack &pack,
                                           std::function<void(ZClient *, QSharedPointer<ZNetFuture>, ZDataPack)> send);

    std::atomic<ZClient *> m_client{nullptr};
    std::atomic<bool> m_ownClient{false};
    // Set (and m_startedCondition woken) once the network thread has made its client or found none
    bool m_launcherChecked = false;
    QMutex m_startLock;
    QWaitCondition m_startedCondition;
    int m_enabledRelations = 0;
    QString m_equipmentName;
    int m_role = 2;
    QMap<int, QMap<int, QStringList>> m_connectionNames;
    QMap<QString, ZNetData> m_connectionData;
    QMap<QString, ZDataPack> m_published;
};
