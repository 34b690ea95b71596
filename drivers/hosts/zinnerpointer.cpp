#include "drivers/hosts/zinnerpointer.h"
#include "drivers/hosts/zdrivershostsinit.h"

#include <QElapsedTimer>
#include <QPointer>
#include <utility>

#include "drivers/hosts/zclient.h"
#include "drivers/hosts/zconnection.h"
#include "base/core/zmsgengine.h"
#include "base/core/zmessageids.h"
#include "base/core/zmessages.h"
#include "drivers/hosts/znetfuture.h"
#include "base/common/znetlog.h"
#include "drivers/hosts/zsdnetwork.h"

namespace zinnerpointer {
ZInnerPointer *pointerOf(ZConnection *connection)
{
    ZClient *client = connection ? connection->client() : nullptr;
    return client ? client->innerPointer() : nullptr;
}

QVariant breakRequest(ZConnection *connection, const ZDataPack &)
{
    ZInnerPointer *pointer = pointerOf(connection);
    if (pointer && !pointer->inBreak(connection->toString()))
        pointer->breakConnection(connection->toString());
    return QVariant();
}

QVariant wakeRequest(ZConnection *connection, const ZDataPack &pack)
{
    ZInnerPointer *pointer = pointerOf(connection);
    if (!pointer || pointer->inBreak(connection->toString()))
        return QVariant();
    const QVariant value = pack.indexedValue(2);
    zNetLog(QStringLiteral("收到进度达成:%1 %2").arg(connection->toString(), value.toString()));
    pointer->wakeDone(pack.indexedValue(0).toString(), pack.indexedValue(1).toDouble(), value);
    return QVariant();
}

QVariant progressRequest(ZConnection *connection, const ZDataPack &pack)
{
    ZInnerPointer *pointer = pointerOf(connection);
    if (pointer && !pointer->inBreak(connection->toString()))
        pointer->updateConnection(connection->toString(), pack.indexedValue(0).toString(),
                                  pack.indexedValue(1).toDouble());
    return QVariant();
}

} // namespace zinnerpointer

void registerInnerPointerRequests()
{
    using namespace zinnerpointer;
    auto &handlers = ZSDNetwork::requestHandlers();
    handlers.insert(-7, &breakRequest);
    handlers.insert(-8, &wakeRequest);
    handlers.insert(-9, &progressRequest);
}

ZInnerPointer::ZInnerPointer(ZClient *client) : m_client(client) {}

ZInnerPointer::~ZInnerPointer() = default;

void ZInnerPointer::updateStack(Stack &stack, const QString &name, double schedule)
{
    for (int i = 0; i < stack.size(); ++i) {
        if (stack[i].name == name) {
            stack[i].schedule = schedule;
            stack.resize(i + 1);
            return;
        }
    }
    stack.append({name, schedule});
}

ZInnerPointer::CompareResult ZInnerPointer::compare(const Stack &a, const Stack &b)
{
    if (a.isEmpty())
        return b.isEmpty() ? Equal : Behind;
    if (b.isEmpty())
        return Ahead;
    const int n = qMin(a.size(), b.size());
    int k = 0;
    while (k < n && a[k].name == b[k].name)
        ++k;
    if (k == 0)
        return Diverged;
    const double sa = a[k - 1].schedule;
    const double sb = b[k - 1].schedule;
    if (sa == sb) {
        if (k < n)
            return Diverged;
        if (a.size() == b.size())
            return Equal;
        return a.size() > b.size() ? Ahead : Behind;
    }
    return sa >= sb ? Ahead : Behind;
}

ZInnerPointer::Pointer ZInnerPointer::getMinimumSchedule() const
{
    Stack minimum = m_stack;
    for (auto it = m_children.cbegin(); it != m_children.cend(); ++it) {
        if (compare(minimum, it.value()) == Ahead)
            minimum = it.value();
    }
    return minimum.isEmpty() ? Pointer() : minimum.last();
}

QVariant ZInnerPointer::result() const
{
    return m_resultFn ? m_resultFn() : QVariant();
}

void ZInnerPointer::send(const QString &peer, int id, const QVariantList &arguments, std::function<void()> done)
{
    if (!m_client)
        return;
    ZDataPack pack;
    for (int i = 0; i < arguments.size(); ++i)
        pack.setValue(ZDataPack::indexedKey(i), arguments.at(i));
    QSharedPointer<ZNetFuture> future(new ZNetFuture(30000), &QObject::deleteLater);
    auto sent = std::make_shared<QElapsedTimer>();
    sent->start();
    connect(future.data(), &ZNetFuture::finished, this, [sent, done, id]() {
        if (id != -7)
            zNetLog(QStringLiteral("Used Time %1").arg(sent->elapsed()));
        if (done)
            done();
    });
    m_client->sendRequest(future, peer, id, pack, false);
}

void ZInnerPointer::updateSchedule()
{
    const Pointer minimum = getMinimumSchedule();
    // Out of every point (a break after the last one) there is nothing to report or wake
    if (minimum == m_reported || minimum.name.isEmpty())
        return;
    m_reported = minimum;
    m_wakePending = true;
    if (m_parentName.isEmpty()) {
        wakeDone(minimum.name, minimum.schedule, result());
        return;
    }
    zNetLog(QStringLiteral("向上通知进度!"));
    send(m_parentName, -9, {minimum.name, minimum.schedule}, nullptr);
}

void ZInnerPointer::updateSelf(const QString &name, double schedule, const std::function<QVariant()> &fn)
{
    m_resultFn = fn;
    updateStack(m_stack, name, schedule);
    for (auto it = m_children.begin(); it != m_children.end();) {
        if (compare(m_stack, it.value()) == Diverged) {
            zNetLog(QStringLiteral("断开关系：%1 %2").arg(it.key(), name));
            const QString child = it.key();
            it = m_children.erase(it);
            requestBreak(child);
        } else {
            ++it;
        }
    }
    updateSchedule();
}

void ZInnerPointer::updateConnection(const QString &child, const QString &name, double schedule)
{
    const auto found = m_children.find(child);
    if (found == m_children.end()) {
        // The command reached the downstream host and its first point before this host's own
        // point began: keep the report for that point
        if (m_stack.isEmpty() && m_client && m_client->connectionNames().contains(child)) {
            zNetLog(QStringLiteral("收到进度更新消息：%1 %2 %3（本端同步点未开始，保留）").arg(child, name).arg(schedule));
            updateStack(m_early[child], name, schedule);
        } else {
            zNetLog(QStringLiteral("忽略进度更新消息：%1 %2 %3").arg(child, name).arg(schedule));
        }
        return;
    }
    zNetLog(QStringLiteral("收到进度更新消息：%1 %2").arg(child, name));
    updateStack(*found, name, schedule);
    if (compare(m_stack, *found) == Diverged) {
        zNetLog(QStringLiteral("断开关系：%1 %2").arg(child, name));
        m_children.erase(found);
        requestBreak(child);
    }
    updateSchedule();
}

void ZInnerPointer::wakeDone(const QString &name, double schedule, const QVariant &value)
{
    const bool here = !m_stack.isEmpty() && m_stack.last().name == name && m_stack.last().schedule == schedule;
    const QVariant passed = (!here || !value.isValid()) ? result() : value;
    m_wakePending = false;
    zNetLog(QStringLiteral("同步点进度达成: %1 %2 %3").arg(name).arg(schedule).arg(passed.toString()));
    for (auto it = m_children.cbegin(); it != m_children.cend(); ++it)
        send(it.key(), -8, {name, schedule, passed}, nullptr);
    zmsg::post<ZMsg::SyncPointWake>(nullptr, ZNetWakeMessage(name, schedule, passed));
}

void ZInnerPointer::beginSync(bool direct, int relationBits)
{
    if (!m_stack.isEmpty() || !m_client)
        return;
    if (!direct)
        m_parentName = m_client->upstreamName(relationBits);
    m_reported = Pointer();
    const QMap<QString, Stack> early = std::exchange(m_early, {});
    for (const QString &name : m_client->connectionNames()) {
        ZNetData data;
        if (!m_client->nodeData(name, &data) || !(data.role & relationBits))
            continue;
        const Stack kept = early.value(name);
        if (!kept.isEmpty())
            zNetLog(QStringLiteral("计入提前的进度：%1 %2 %3").arg(name, kept.last().name).arg(kept.last().schedule));
        m_children.insert(name, kept);
    }
}

void ZInnerPointer::finish()
{
    if (!m_stack.isEmpty())
        m_stack.removeLast();
    if (m_stack.isEmpty()) {
        quitSync();
        return;
    }
    const Pointer top = m_stack.last();
    updateSelf(top.name, top.schedule + 0.5, {});
}

void ZInnerPointer::requestBreak(const QString &peer)
{
    m_breakSet.insert(peer);
    QPointer<ZInnerPointer> self(this);
    send(peer, -7, {}, [self, peer]() {
        if (self)
            self->m_breakSet.remove(peer);
    });
}

void ZInnerPointer::breakConnection(const QString &peer)
{
    zNetLog(QStringLiteral("收到同步点断开消息：%1").arg(peer));
    // A host that broke off has gone on alone: what it reported early belongs to no point here
    m_early.remove(peer);
    if (peer != m_parentName) {
        m_children.remove(peer);
        updateSchedule();
        return;
    }
    m_parentName.clear();
    if (m_wakePending)
        wakeDone(m_reported.name, m_reported.schedule, result());
}

void ZInnerPointer::timeOut(const QString &name)
{
    QStringList waited;
    for (auto it = m_children.cbegin(); it != m_children.cend(); ++it) {
        if (compare(it.value(), m_stack) == Behind)
            waited << it.key();
    }
    if (!m_parentName.isEmpty())
        waited << m_parentName;
    const QString at = m_stack.isEmpty() ? QString() : QString::number(m_stack.last().schedule);
    zNetLog(QStringLiteral("同步点超时：%1 %2 等待：%3").arg(name, at, waited.join(QStringLiteral(", "))));
    quitSync();
}

void ZInnerPointer::quitSync()
{
    QStringList peers = m_children.keys();
    if (!m_parentName.isEmpty())
        peers << m_parentName;
    zNetLog(QStringLiteral("断开关系：%1").arg(peers.join(QStringLiteral(", "))));
    for (const QString &peer : peers)
        requestBreak(peer);
    m_children.clear();
    m_parentName.clear();
}
