#include "drivers/hosts/zsdnetwork.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMutexLocker>
#include <QPointer>
#include <QSet>
#include <QSysInfo>
#include <dlfcn.h>

#include "drivers/hosts/zclient.h"
#include "base/core/zcommandmanager.h"
#include "platform/zconfig/zconfiger.h"
#include "drivers/hosts/zinnerpointer.h"
#include "base/core/zmsgengine.h"
#include "base/core/zmessageids.h"
#include "base/core/zmessages.h"
#include "drivers/hosts/znetfuture.h"
#include "base/common/znetlog.h"
#include "model/project/document/zprojectmanager.h"
#include "base/common/zthreadinvoke.h"

namespace zsdnetwork {

using CreateClientFunc = ZClient *(*)(const QString &, int, const QMap<QString, ZDataPack> &, QObject *);
using ReleaseClientFunc = void (*)(ZClient *&);

// The launcher's exports, from the running program itself (its own module)
void *launcherFunction(const char *name)
{
    void *module = ::dlopen(nullptr, RTLD_NOW);
    void *function = module ? ::dlsym(module, name) : nullptr;
    if (module)
        ::dlclose(module);
    return function;
}

QByteArray fromSetting(const QString &text)
{
    return QByteArray::fromBase64(text.toLocal8Bit());
}

QString toSetting(const QByteArray &bytes)
{
    return QString::fromLocal8Bit(bytes.toBase64());
}

// The copy a pack crosses to the client's thread as: what its wire form carries, run-time values
// included
ZDataPack wireCopy(const ZDataPack &pack)
{
    return pack.isValid() ? ZDataPack::fromByteArray(pack.toByteArray()) : pack;
}

} // namespace zsdnetwork

ZSDNetwork::ZSDNetwork(QObject *parent) : QThread(parent)
{
    qRegisterMetaType<ZNetData>("ZNetData");
    if (QCoreApplication *app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &ZSDNetwork::onAboutToQuit);
    ZMsgEngine *engine = ZMsgEngine::instance();
    for (int id : {ZMsg::PeerCommand, ZMsg::NodeFound, ZMsg::NodeChanged, ZMsg::NetworkConnectionsChanged})
        engine->subscribe(this, id);
}

ZSDNetwork::~ZSDNetwork()
{
    onAboutToQuit();
}

ZSDNetwork *ZSDNetwork::instance()
{
    static ZSDNetwork network;
    return &network;
}

void ZSDNetwork::setClient(ZClient *client)
{
    m_client.store(client);
    m_ownClient = false;
}

void ZSDNetwork::onAboutToQuit()
{
    if (isRunning()) {
        quit();
        wait();
    }
}

QMap<int, QMap<int, QStringList>> ZSDNetwork::decodeConnectionNames(const QString &text, bool version1)
{
    QByteArray bytes = zsdnetwork::fromSetting(text);
    QDataStream stream(&bytes, QIODevice::ReadOnly);
    stream.setVersion(QDataStream::Qt_5_12);
    QMap<int, QMap<int, QStringList>> names;
    if (version1) {
        QMap<int, QStringList> single;
        stream >> single;
        if (stream.status() == QDataStream::Ok && !single.isEmpty())
            names.insert(2, single);
    } else {
        stream >> names;
    }
    if (stream.status() != QDataStream::Ok)
        names.clear();
    return names;
}

QString ZSDNetwork::encodeConnectionNames(const QMap<int, QMap<int, QStringList>> &names)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(QDataStream::Qt_5_12);
    stream << names;
    return zsdnetwork::toSetting(bytes);
}

QMap<QString, ZNetData> ZSDNetwork::decodeConnectionData(const QString &text)
{
    QByteArray bytes = zsdnetwork::fromSetting(text);
    QDataStream stream(&bytes, QIODevice::ReadOnly);
    stream.setVersion(QDataStream::Qt_5_12);
    QMap<QString, ZNetData> data;
    stream >> data;
    if (stream.status() != QDataStream::Ok)
        data.clear();
    return data;
}

QString ZSDNetwork::encodeConnectionData(const QMap<QString, ZNetData> &data)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(QDataStream::Qt_5_12);
    stream << data;
    return zsdnetwork::toSetting(bytes);
}

void ZSDNetwork::readSettings()
{
    ZConfiger *config = ZConfiger::instance();
    const bool version1 = config->getConfigString(QStringLiteral("SDNetworkVersion")) == QLatin1String("1.0");
    m_connectionNames = decodeConnectionNames(config->getConfigString(QStringLiteral("ZorvaneConnectionName")), version1);
    // Display hosts are never kept configured across restarts
    for (auto it = m_connectionNames.begin(); it != m_connectionNames.end(); ++it)
        it->remove(16);
    m_connectionData = decodeConnectionData(config->getConfigString(QStringLiteral("SDNetworkConnectionData")));
    m_equipmentName = shownName(config->getConfigString(QStringLiteral("EquipmentName")));
    if (config->getConfigString(QStringLiteral("ExeName")) == QLatin1String("Display")) {
        m_role = 16;
    } else {
        int stored = config->getConfigInt(QStringLiteral("ZorvaneDeviceRole"));
        if (stored <= 0)
            stored = 2;
        m_role = version1 ? stored * 2 : stored;
        m_enabledRelations |= 16;
    }
}

void ZSDNetwork::writeSettings()
{
    ZConfiger *config = ZConfiger::instance();
    // The role moves to the new numbering together with the version, or an old backup (2)
    // would start as a master next time
    if (config->getConfigString(QStringLiteral("SDNetworkVersion")) == QLatin1String("1.0")) {
        const int stored = config->getConfigInt(QStringLiteral("ZorvaneDeviceRole"));
        if (stored > 0)
            config->setConfigValue(QStringLiteral("ZorvaneDeviceRole"), stored * 2);
    }
    config->setConfigValue(QStringLiteral("SDNetworkVersion"), QStringLiteral("2.0"));
    config->setConfigValue(QStringLiteral("ZorvaneConnectionName"), encodeConnectionNames(m_connectionNames));
    config->setConfigValue(QStringLiteral("SDNetworkConnectionData"), encodeConnectionData(m_connectionData));
}

void ZSDNetwork::startNetwork()
{
    if (isRunning() || isValid())
        return;
    readSettings();
    {
        QMutexLocker locker(&m_startLock);
        m_launcherChecked = false;
    }
    start();
    {
        // The network thread wakes this when its client is made or none can be
        QMutexLocker locker(&m_startLock);
        QElapsedTimer elapsed;
        elapsed.start();
        while (!m_launcherChecked && elapsed.elapsed() < StartWaitMs)
            m_startedCondition.wait(&m_startLock, qMax<qint64>(1, StartWaitMs - elapsed.elapsed()));
    }
    if (!isValid())
        zNetLog(QStringLiteral("ZSDNetwork : no network client, running without the network"));
}

void ZSDNetwork::launcherChecked()
{
    QMutexLocker locker(&m_startLock);
    m_launcherChecked = true;
    m_startedCondition.wakeAll();
}

void ZSDNetwork::run()
{
    auto create = reinterpret_cast<zsdnetwork::CreateClientFunc>(zsdnetwork::launcherFunction("CreateSDClient"));
    auto release = reinterpret_cast<zsdnetwork::ReleaseClientFunc>(zsdnetwork::launcherFunction("ReleaseClient"));
    if (!create || !release) {
        zNetLog(QStringLiteral("can not find this function %1")
                    .arg(create ? QStringLiteral("ReleaseClient") : QStringLiteral("CreateSDClient")));
        launcherChecked();
        return;
    }
    ZClient *client = create(m_equipmentName, m_role, m_published, nullptr);
    if (!client) {
        zNetLog(QStringLiteral("ZSDNetwork : the launcher made no network client"));
        launcherChecked();
        return;
    }
    client->start();
    m_ownClient = true;
    m_client.store(client);
    launcherChecked();
    zNetLog(QStringLiteral("ZSDNetwork : %1").arg(quintptr(QThread::currentThreadId())));
    exec();
    ZClient *taken = m_client.exchange(nullptr);
    m_ownClient = false;
    if (taken)
        release(taken);
}

bool ZSDNetwork::post(std::function<void(ZClient *)> fn) const
{
    ZClient *client = m_client.load();
    if (!client)
        return false;
    QPointer<ZClient> guard(client);
    return invokeOnThread(client, [guard, fn]() {
        if (guard)
            fn(guard.data());
    });
}

int ZSDNetwork::role() const
{
    return isValid() ? ownData().role : 2;
}

ZNetData ZSDNetwork::ownData() const
{
    ZNetData data;
    if (ZClient *client = m_client.load())
        client->ownData(&data);
    return data;
}

ZNetData ZSDNetwork::nodeData(const QString &name) const
{
    ZNetData data;
    ZClient *client = m_client.load();
    if (!client)
        return data;
    if (client->nodeData(name, &data))
        return data;
    const auto stored = m_connectionData.constFind(name);
    if (stored != m_connectionData.constEnd())
        return *stored;
    data.address = ZNetData::addressOfName(name);
    return data;
}

bool ZSDNetwork::isPresent(const QString &name) const
{
    ZClient *client = m_client.load();
    return client && client->isPresent(name);
}

bool ZSDNetwork::isConnected(const QString &name, int relationBits) const
{
    ZClient *client = m_client.load();
    return client && client->isConnected(name, relationBits);
}

QStringList ZSDNetwork::connectedNames(int relationBits) const
{
    QStringList names;
    if (ZClient *client = m_client.load())
        client->connectedNames(&names, relationBits);
    return names;
}

QStringList ZSDNetwork::connectionNames(int relationBits) const
{
    QStringList names;
    if (ZClient *client = m_client.load())
        client->relatedNames(&names, relationBits);
    return names;
}

int ZSDNetwork::connectionCount(int relationBits) const
{
    return connectionNames(relationBits).size();
}

int ZSDNetwork::relatedRoles() const
{
    ZClient *client = m_client.load();
    return client ? client->relatedRoles() : 0;
}

bool ZSDNetwork::acceptsOutsideCommands() const
{
    ZClient *client = m_client.load();
    return !client || client->acceptsOutsideCommands();
}

bool ZSDNetwork::usesLocalClock() const
{
    ZClient *client = m_client.load();
    return !client || client->usesLocalClock();
}

bool ZSDNetwork::syncEnabled(bool direct) const
{
    ZClient *client = m_client.load();
    return client && client->syncEnabled(direct);
}

QStringList ZSDNetwork::configuredConnections(int relationBits) const
{
    return m_connectionNames.value(ownData().role).value(relationBits);
}

QStringList ZSDNetwork::deviceNames(int relationBits) const
{
    QStringList names = connectedNames(relationBits);
    for (const QString &name : configuredConnections(relationBits)) {
        if (!names.contains(name))
            names << name;
    }
    return names;
}

bool ZSDNetwork::isHeldByThisHost(const QString &name, int relationBits) const
{
    if (!isValid() || !isPresent(name))
        return false;
    const ZNetData node = nodeData(name);
    if (!(node.role & relationBits))
        return false;
    return !node.held || node.holder == ownData().toString();
}

void ZSDNetwork::addConnection(int relationBits, const QString &name)
{
    QStringList &list = m_connectionNames[ownData().role][relationBits];
    if (list.contains(name))
        return;
    list.append(name);
    m_connectionData.insert(name, nodeData(name));
    if (relationBits & m_enabledRelations)
        connectTo(name, relationBits);
    writeSettings();
}

void ZSDNetwork::setConnection(int relationBits, const QString &name)
{
    setConnections(relationBits, name.isEmpty() ? QStringList() : QStringList{name});
}

void ZSDNetwork::setConnections(int relationBits, const QStringList &names)
{
    const int own = ownData().role;
    const QStringList old = m_connectionNames.value(own).value(relationBits);
    const QSet<QString> oldSet(old.begin(), old.end());
    const QSet<QString> newSet(names.begin(), names.end());
    const bool enabled = (relationBits & m_enabledRelations) != 0;
    for (const QString &name : old) {
        if (newSet.contains(name))
            continue;
        m_connectionData.remove(name);
        if (enabled)
            disconnectFrom(name);
    }
    for (const QString &name : names) {
        if (oldSet.contains(name))
            continue;
        m_connectionData.insert(name, nodeData(name));
        if (enabled)
            connectTo(name, relationBits);
    }
    m_connectionNames[own][relationBits] = names;
    writeSettings();
}

void ZSDNetwork::enableRelation(int relationBits, bool on)
{
    if (on) {
        m_enabledRelations |= relationBits;
        for (const QString &name : configuredConnections(relationBits))
            connectTo(name, relationBits);
        return;
    }
    m_enabledRelations &= ~relationBits;
    if (isValid()) {
        for (const QString &name : connectionNames(relationBits))
            disconnectFrom(name);
    }
}

void ZSDNetwork::setRole(int role)
{
    if (!isValid())
        return;
    // An old store moves to the new numbering first, or the chosen role would be doubled
    writeSettings();
    ZConfiger::instance()->setConfigValue(QStringLiteral("ZorvaneDeviceRole"), role);
    m_enabledRelations = 0;
    post([role](ZClient *client) { client->setRole(role); });
    if (role == 2)
        enableRelation(16, true);
}

QString ZSDNetwork::shownName(const QString &equipmentName)
{
    return equipmentName.isEmpty() ? QSysInfo::machineHostName() : equipmentName;
}

void ZSDNetwork::setEquipmentName(const QString &name)
{
    ZClient *client = m_client.load();
    if (!client)
        return;
    ZConfiger::instance()->setConfigValue(QStringLiteral("EquipmentName"), name);
    m_equipmentName = shownName(name);
    client->setEquipmentName(m_equipmentName);
}

void ZSDNetwork::publishData(const QString &key, const ZDataPack &pack)
{
    const ZDataPack kept = pack.clone();
    if (!post([key, copy = kept](ZClient *client) { client->publishData(key, copy); }))
        m_published.insert(key, kept);
}

void ZSDNetwork::connectTo(const QString &name, int relationBits)
{
    post([name, relationBits](ZClient *client) { client->connectTo(name, relationBits); });
}

void ZSDNetwork::disconnectFrom(const QString &name)
{
    post([name](ZClient *client) { client->disconnectFrom(name); });
}

void ZSDNetwork::notifyClient()
{
    post([](ZClient *client) { client->notify(); });
}

void ZSDNetwork::sendRelatedCommand(int relationBits, int id, const ZDataPack &pack, const QString &excluded)
{
    // The command's own copy: attributes and children, as the command layer made them
    const ZDataPack copy = pack.clone();
    post([relationBits, id, copy, excluded](ZClient *client) { client->sendToRelated(relationBits, id, copy, excluded); });
}

void ZSDNetwork::sendCommand(const QStringList &names, int id, const ZDataPack &pack)
{
    if (names.isEmpty())
        return;
    const ZDataPack copy = zsdnetwork::wireCopy(pack);
    post([names, id, copy](ZClient *client) {
        for (const QString &name : names)
            client->sendRequest(QSharedPointer<ZNetFuture>(), name, id, copy, false);
    });
}

void ZSDNetwork::sendCommandTo(const QString &name, int id, const ZDataPack &pack)
{
    sendCommand(QStringList{name}, id, pack);
}

void ZSDNetwork::sendFiles(const QString &name, const QStringList &paths)
{
    if (paths.isEmpty())
        return;
    post([name, paths](ZClient *client) { client->sendFiles(name, paths); });
}

void ZSDNetwork::abortTransfer(const QString &name)
{
    post([name](ZClient *client) { client->abortTransfers(name); });
}

void ZSDNetwork::pauseTransfer(const QString &name, bool paused)
{
    post([name, paused](ZClient *client) { client->pauseTransfers(name, paused); });
}

namespace zsdnetwork {
QSharedPointer<ZNetFuture> makeFuture(ZClient *client, int timeoutMs)
{
    QSharedPointer<ZNetFuture> future(new ZNetFuture(timeoutMs), &QObject::deleteLater);
    future->moveToThread(client->thread());
    return future;
}
} // namespace zsdnetwork

QSharedPointer<ZNetFuture> ZSDNetwork::postRequest(int timeoutMs, const ZDataPack &pack,
                                                   std::function<void(ZClient *, QSharedPointer<ZNetFuture>, ZDataPack)> send)
{
    ZClient *client = m_client.load();
    if (!client)
        return {};
    QSharedPointer<ZNetFuture> future = zsdnetwork::makeFuture(client, timeoutMs);
    const ZDataPack copy = zsdnetwork::wireCopy(pack);
    post([future, copy, send](ZClient *c) { send(c, future, copy); });
    return future;
}

QSharedPointer<ZNetFuture> ZSDNetwork::request(const QString &name, int id, const ZDataPack &pack, bool retry,
                                               int timeoutMs)
{
    return postRequest(timeoutMs, pack, [name, id, retry](ZClient *c, QSharedPointer<ZNetFuture> f, ZDataPack p) {
        c->sendRequest(f, name, id, p, retry);
    });
}

QSharedPointer<ZNetFuture> ZSDNetwork::requestAll(const QStringList &names, int id, const ZDataPack &pack,
                                                  int timeoutMs)
{
    return postRequest(timeoutMs, pack, [names, id](ZClient *c, QSharedPointer<ZNetFuture> f, ZDataPack p) {
        c->sendToNames(f, names, id, p, true);
    });
}

QSharedPointer<ZNetFuture> ZSDNetwork::requestRelated(int relationBits, int id, const ZDataPack &pack, int timeoutMs)
{
    return postRequest(timeoutMs, pack, [relationBits, id](ZClient *c, QSharedPointer<ZNetFuture> f, ZDataPack p) {
        c->sendToRoles(f, relationBits, id, p);
    });
}

bool ZSDNetwork::waitFor(int timeoutMs, const std::function<bool()> &condition) const
{
    QElapsedTimer elapsed;
    elapsed.start();
    while (!condition()) {
        if (elapsed.elapsed() >= timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 5);
        QThread::yieldCurrentThread();
    }
    return true;
}

QVariant ZSDNetwork::requestAndWait(const QString &name, int id, const ZDataPack &pack, bool retry, int timeoutMs)
{
    QSharedPointer<ZNetFuture> future = request(name, id, pack, retry, timeoutMs);
    if (!future)
        return QVariant();
    auto *context = new QObject;
    auto state = std::make_shared<std::pair<bool, QVariant>>(false, QVariant());
    connect(future.data(), &ZNetFuture::finished, context, [state](const QVariant &result) {
        state->first = true;
        state->second = result;
    });
    // A future that finished before the connection was made
    if (future->isFinished())
        invokeOnThread(context, [state, future]() {
            state->first = true;
            state->second = future->result();
        });
    future.reset();
    waitFor(timeoutMs + 100, [state]() { return state->first; });
    delete context;
    return state->second;
}

namespace zsdnetwork {
bool waitAnswers(ZSDNetwork *network, QSharedPointer<ZNetFuture> future, int id, const ZDataPack &pack, bool local,
                 int timeoutMs)
{
    if (!future)
        return false;
    bool localPending = local;
    const auto handler = ZSDNetwork::requestHandlers().value(id);
    auto condition = [&]() {
        if (localPending)
            localPending = !(handler && handler(nullptr, pack).toBool());
        return future->isFinished() && !localPending;
    };
    QElapsedTimer elapsed;
    elapsed.start();
    while (!condition() && elapsed.elapsed() < timeoutMs) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 5);
        QThread::yieldCurrentThread();
    }
    Q_UNUSED(network)
    const QVariant result = future->result();
    // A time-out or a false answer is no agreement
    return future->isFinished() && !localPending && !(result == ZNetFuture::Timeout) && result.toBool();
}
} // namespace zsdnetwork

bool ZSDNetwork::requestAllAndWait(const QStringList &names, int id, const ZDataPack &pack, bool local, int timeoutMs)
{
    return zsdnetwork::waitAnswers(this, requestAll(names, id, pack, timeoutMs), id, pack, local, timeoutMs);
}

bool ZSDNetwork::requestRelatedAndWait(int relationBits, int id, const ZDataPack &pack, bool local, int timeoutMs)
{
    return zsdnetwork::waitAnswers(this, requestRelated(relationBits, id, pack, timeoutMs), id, pack, local, timeoutMs);
}

bool ZSDNetwork::beginSync(bool direct, int relationBits)
{
    return post([direct, relationBits](ZClient *client) {
        if (ZInnerPointer *pointer = client->innerPointer())
            pointer->beginSync(direct, relationBits);
    });
}

bool ZSDNetwork::updateSync(const QString &name, int schedule, const std::function<QVariant()> &result)
{
    return post([name, schedule, result](ZClient *client) {
        if (ZInnerPointer *pointer = client->innerPointer())
            pointer->updateSelf(name, double(schedule), result);
    });
}

bool ZSDNetwork::quitSync()
{
    return post([](ZClient *client) {
        if (ZInnerPointer *pointer = client->innerPointer())
            pointer->quitSync();
    });
}

bool ZSDNetwork::timeOutSync(const QString &name)
{
    return post([name](ZClient *client) {
        if (ZInnerPointer *pointer = client->innerPointer())
            pointer->timeOut(name);
    });
}

bool ZSDNetwork::finishSync()
{
    return post([](ZClient *client) {
        if (ZInnerPointer *pointer = client->innerPointer())
            pointer->finish();
    });
}

QMap<int, ZSDNetwork::RequestHandler> &ZSDNetwork::requestHandlers()
{
    return hostRequestHandlers();
}

QSet<int> &ZSDNetwork::upstreamOnlyRequests()
{
    return hostUpstreamOnlyRequests();
}

void ZSDNetwork::customEvent(QEvent *event)
{
    if (const auto received = zmsg::read<ZMsg::PeerCommand>(event)) {
        ZCMD::ZCommandOrigin origin;
        origin.connection = std::get<0>(*received);
        origin.senderRole = nodeData(origin.connection).role;
        // The sockets were opened by the group key's challenge
        origin.authenticated = isValid();
        ZCMD::postCommandFromPack(std::get<1>(*received), std::get<2>(*received), origin);
    } else if (const auto found = zmsg::read<ZMsg::NodeFound>(event)) {
        const ZNetData &record = std::get<0>(*found);
        const QString &name = std::get<1>(*found);
        if ((record.role & m_enabledRelations) && m_connectionNames.value(ownData().role).value(record.role).contains(name))
            connectTo(name, record.role);
    } else if (const auto changed = zmsg::read<ZMsg::NodeChanged>(event)) {
        const ZNetData &before = std::get<0>(*changed);
        const ZNetData &after = std::get<1>(*changed);
        const QString &name = std::get<2>(*changed);
        if ((after.role & m_enabledRelations) && ((before.held && !after.held) || before.role != after.role)
            && m_connectionNames.value(ownData().role).value(after.role).contains(name))
            connectTo(name, after.role);
    } else if (const auto roles = zmsg::read<ZMsg::NetworkConnectionsChanged>(event)) {
        const int role = std::get<0>(*roles);
        const QMap<int, QStringList> lists = m_connectionNames.value(role);
        for (auto it = lists.cbegin(); it != lists.cend(); ++it) {
            if (!(it.key() & m_enabledRelations))
                continue;
            for (const QString &name : it.value())
                connectTo(name, it.key());
        }
    }
    QThread::customEvent(event);
}
