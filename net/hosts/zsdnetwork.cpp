#include "zsdnetwork.h"

#include <QCoreApplication>
#include <QThread>
#include <dlfcn.h>

#include "zconfiger.h"
#include "zdatapack.h"
#include "zmsgengine.h"
#include "znetfuture.h"
#include "znetworkadatper.h"
#include "zsdcommandclient.h"
#include "zsdcommandevent.h"

namespace zsdnetwork {

using CreateClientFunc = void *(*)();
using ReleaseClientFunc = void (*)(void *);

template <class F>
F launcherFunction(const char *name)
{
    // Exported by the launcher program itself
    return reinterpret_cast<F>(::dlsym(RTLD_DEFAULT, name));
}

} // namespace zsdnetwork

ZSDNetwork::ZSDNetwork() = default;

ZSDNetwork::~ZSDNetwork()
{
    if (m_thread) {
        m_thread->quit();
        m_thread->wait();
        delete m_thread;
    }
    if (m_client) {
        if (auto release = zsdnetwork::launcherFunction<zsdnetwork::ReleaseClientFunc>("ReleaseClient"))
            release(m_client);
    }
}

ZSDNetwork *ZSDNetwork::instance()
{
    static ZSDNetwork network;
    return &network;
}

void ZSDNetwork::start()
{
    if (m_thread)
        return;
    ZConfiger *config = ZConfiger::instance();
    m_connectionName = config->getConfigString(QStringLiteral("ZorvaneConnectionName"));
    m_connectionData = config->getConfigString(QStringLiteral("SDNetworkConnectionData"));
    m_role = config->getConfigInt(QStringLiteral("ZorvaneDeviceRole"));
    if (auto create = zsdnetwork::launcherFunction<zsdnetwork::CreateClientFunc>("CreateSDClient"))
        m_client = create();
    m_thread = new QThread;
    m_thread->setObjectName(QStringLiteral("ZSDNetwork"));
    m_thread->start();
    while (!m_thread->isRunning())
        QThread::yieldCurrentThread();
}

bool ZSDNetwork::isStarted() const
{
    return m_thread && m_thread->isRunning();
}

ZSDNodeData ZSDNetwork::selfNode() const
{
    ZSDNodeData self;
    self.address = QHostAddress(ZNetworkAdatper::instance()->localAddress());
    self.role = m_role;
    return self;
}

ZSDNodeData ZSDNetwork::node(const QString &connectionName) const
{
    QMutexLocker locker(&m_nodeLock);
    return m_nodes.value(connectionName);
}

void ZSDNetwork::updateNode(const QString &connectionName, const ZSDNodeData &data)
{
    QMutexLocker locker(&m_nodeLock);
    m_nodes.insert(connectionName, data);
}

ZSDNodeData ZSDNetwork::connectionData(const QString &connectionName) const
{
    QMutexLocker locker(&m_nodeLock);
    const auto known = m_nodes.constFind(connectionName);
    if (known != m_nodes.constEnd())
        return *known;
    ZSDNodeData unknown;
    unknown.address = QHostAddress(connectionName.section(QLatin1Char(':'), 0, 0));
    return unknown;
}

void ZSDNetwork::publishData(const QString &name, const ZDataPack &pack)
{
    const ZDataPack copy = pack.clone();
    if (m_commandClient)
        m_commandClient->publishData(name, copy);
    else
        m_published.insert(name, copy);
}

void ZSDNetwork::setConnections(int relationshipBits, const QStringList &names)
{
    m_connections.insert(relationshipBits, names);
    if (m_commandClient)
        m_commandClient->setConnections(relationshipBits, names);
}

void ZSDNetwork::addConnection(int relationshipBits, const QString &name)
{
    QStringList names = m_connections.value(relationshipBits);
    if (names.contains(name))
        return;
    names << name;
    setConnections(relationshipBits, names);
}

void ZSDNetwork::receiveNodeData(const QString &connectionName, const ZSDNodeData &data)
{
    ZSDNodeData copy = data;
    for (ZDataPack &pack : copy.namedData)
        pack = pack.clone();
    updateNode(connectionName, copy);
    ZMsgEngine::instance()->postMessage(2516, ZSDNodeMessage(connectionName, copy));
}

void ZSDNetwork::receiveNamedData(const QString &connectionName, const QString &name, const ZDataPack &pack)
{
    ZMsgEngine::instance()->postMessage(2519, ZSDNamedDataMessage(connectionName, name, pack.clone()));
}

int ZSDNetwork::connectionCount(int relationshipBits) const
{
    Q_UNUSED(relationshipBits)
    return 0;
}

int ZSDNetwork::relationBits() const
{
    if (!m_commandClient)
        return 0;
    int bits = 0;
    for (int bit : {2, 4, 8, 16}) {
        if (!m_commandClient->connectionNames(bit).isEmpty())
            bits |= bit;
    }
    return bits;
}

bool ZSDNetwork::clientFlag() const
{
    return true;
}

QSharedPointer<ZNetFuture> ZSDNetwork::request(const QString &connectionName, int requestId, const ZDataPack &pack,
                                               int flag, int timeoutMs)
{
    Q_UNUSED(connectionName)
    Q_UNUSED(requestId)
    Q_UNUSED(pack)
    Q_UNUSED(flag)
    Q_UNUSED(timeoutMs)
    // Requests travel through the launcher's client, which this build does not have
    return QSharedPointer<ZNetFuture>();
}

void ZSDNetwork::sendToRelations(int relationshipBits, int type, const ZDataPack &pack, const QString &excluded)
{
    if (m_commandClient)
        m_commandClient->sendToRelations(relationshipBits, type, pack, excluded);
}

bool ZSDNetwork::acceptsOutsideCommands() const
{
    return !m_commandClient || m_commandClient->acceptsOutsideCommands();
}

void ZSDNetwork::receiveCommand(int type, const ZDataPack &pack, const ZCMD::ZCommandOrigin &origin)
{
    QCoreApplication::postEvent(this, new ZSDCommandEvent(type, pack, origin));
}

void ZSDNetwork::customEvent(QEvent *event)
{
    if (event->type() != QEvent::Type(ZSDCommandEvent::EventType))
        return QObject::customEvent(event);
    const auto *received = dynamic_cast<ZSDCommandEvent *>(event);
    if (!received)
        return;
    ZCMD::postCommandFromPack(received->commandType(), received->pack(), received->origin());
}

QStringList ZSDNetwork::connectionNames(int relationshipBits) const
{
    return m_commandClient ? m_commandClient->connectionNames(relationshipBits) : QStringList();
}

QStringList ZSDNetwork::knownNames(int relationshipBits) const
{
    QStringList names;
    if (!isValid())
        return names;
    for (const QString &name : connectionNames(relationshipBits)) {
        if (!names.contains(name))
            names << name;
    }
    for (int bit = 1; bit <= relationshipBits && bit > 0; bit <<= 1) {
        if (!(relationshipBits & bit))
            continue;
        for (const QString &name : configuredConnections(bit)) {
            if (!names.contains(name))
                names << name;
        }
    }
    return names;
}

ZNetData ZSDNetwork::nodeOf(const QString &connectionName) const
{
    return m_commandClient ? m_commandClient->netData(connectionName) : ZNetData();
}

bool ZSDNetwork::isRelationEnabled(int relationshipBits) const
{
    return (m_enabledRelations & relationshipBits) != 0;
}

void ZSDNetwork::enableRelation(int relationshipBits, bool on)
{
    for (int bit = 1; bit <= relationshipBits && bit > 0; bit <<= 1) {
        if (!(relationshipBits & bit))
            continue;
        if (on)
            m_enabledRelations |= bit;
        else
            m_enabledRelations &= ~bit;
        if (m_commandClient)
            m_commandClient->setConnections(bit, on ? configuredConnections(bit) : QStringList());
    }
}

bool ZSDNetwork::isConnected(const QString &connectionName, int relationshipBits) const
{
    return connectionNames(relationshipBits).contains(connectionName);
}

ZNetData ZSDNetwork::localNode() const
{
    return m_commandClient ? m_commandClient->localData() : ZNetData();
}

bool ZSDNetwork::isOnline(const QString &connectionName) const
{
    return m_commandClient && m_commandClient->isOnline(connectionName);
}

bool ZSDNetwork::isBoundTo(const QString &connectionName, int relationshipBits) const
{
    if (!isOnline(connectionName))
        return false;
    const ZNetData node = nodeOf(connectionName);
    if (!(node.role & relationshipBits))
        return false;
    return !node.bound || node.host == this->connectionName();
}

QMap<int, OuterRequest> &ZSDNetwork::requestHandlers()
{
    static QMap<int, OuterRequest> handlers;
    return handlers;
}

QVariant ZSDNetwork::handleRequest(const QString &connectionName, int id, const ZDataPack &pack) const
{
    const auto found = requestHandlers().constFind(id);
    if (found == requestHandlers().constEnd())
        return QVariant();
    return (*found)(connectionName, pack);
}

bool ZSDNetwork::requestRelatedAndWait(int relationshipBits, int id, const ZDataPack &pack, bool askSelf, int timeoutMs)
{
    return m_commandClient && m_commandClient->requestRelatedAndWait(relationshipBits, id, pack, askSelf, timeoutMs);
}

void ZSDNetwork::sendCommand(const QStringList &names, int id, const ZDataPack &pack)
{
    if (m_commandClient && !names.isEmpty())
        m_commandClient->sendCommand(names, id, pack);
}

bool ZSDNetwork::requestAllAndWait(const QStringList &names, int id, const ZDataPack &pack, int timeoutMs)
{
    return m_commandClient && m_commandClient->requestAllAndWait(names, id, pack, timeoutMs);
}

QVariant ZSDNetwork::requestAndWait(const QString &name, int id, const ZDataPack &pack, int timeoutMs)
{
    return m_commandClient ? m_commandClient->requestAndWait(name, id, pack, timeoutMs) : QVariant();
}

void ZSDNetwork::sendFiles(const QString &name, const QStringList &paths)
{
    if (m_commandClient && !paths.isEmpty())
        m_commandClient->sendFiles(name, paths);
}

void ZSDNetwork::abortTransfer(const QString &name)
{
    if (m_commandClient)
        m_commandClient->abortTransfer(name);
}
