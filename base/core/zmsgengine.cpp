#include "base/core/zmsgengine.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QMap>
#include <QSharedPointer>
#include <algorithm>

#include "base/core/zanydataevent.h"
#include "base/core/zdataevent.h"
#include "base/core/zmsgsignal.h"
#include "base/core/zstringdataevent.h"

namespace zmsgengine {

const QLoggingCategory &logCategory()
{
    static const QLoggingCategory category("Zorvane");
    return category;
}

QMap<int, QSharedPointer<ZMsgSignal>> &signalTable()
{
    static QMap<int, QSharedPointer<ZMsgSignal>> table;
    return table;
}

} // namespace zmsgengine

ZMsgEngine::ZMsgEngine()
{
    autoRelease = true;
    qCDebug(zmsgengine::logCategory) << "ZMsgEngine!";
}

ZMsgEngine::~ZMsgEngine()
{
    const std::lock_guard<std::recursive_mutex> locker(mutex);
    // The destruction watches end with this object's connections.
    subscribers.clear();
    receiverIds.clear();
    gone.clear();
}

bool ZMsgEngine::subscribe(QObject *receiver, int id, QObject *sender)
{
    return addSubscription(receiver, id, sender, true);
}

bool ZMsgEngine::subscribeUntilRemoved(QObject *receiver, int id)
{
    return addSubscription(receiver, id, nullptr, false);
}

bool ZMsgEngine::addSubscription(QObject *receiver, int id, QObject *sender, bool watch)
{
    if (!receiver)
        return false;
    const std::lock_guard<std::recursive_mutex> locker(mutex);
    // A receiver at the address of a removed one starts afresh, after the others
    if (isGone(id, receiver))
        compactGone(id);
    QVector<Entry> &entries = subscribers[id];
    // The receiver's own ids tell whether it is among the id's entries: a first subscription is
    // appended without a walk through the others (thousands of media items take one id each)
    auto known = receiverIds.find(receiver);
    const bool listed = known != receiverIds.end() && known->ids.contains(id);
    auto it = listed ? std::find_if(entries.begin(), entries.end(),
                                    [receiver](const Entry &e) { return e.receiver == receiver; })
                     : entries.end();
    if (it == entries.end()) {
        Entry entry;
        entry.receiver = receiver;
        if (sender)
            entry.senders.append(sender);
        entries.append(entry);
    } else if (sender && !it->senders.contains(sender)) {
        it->senders.append(sender);
    }

    if (known == receiverIds.end()) {
        Receiver record;
        // Most receivers take a few ids
        record.ids.reserve(4);
        record.ids.append(id);
        known = receiverIds.insert(receiver, record);
    } else if (!listed) {
        known->ids.append(id);
    }
    if (watch && !known->watched) {
        known->watched = true;
        // Runs in the destroying thread, before the receiver is gone.
        connect(receiver, &QObject::destroyed, this, &ZMsgEngine::onReceiverDestroyed, Qt::DirectConnection);
    }
    return true;
}

void ZMsgEngine::unsubscribe(QObject *receiver, int id, QObject *sender)
{
    if (!sender) {
        removeSubscription(receiver, id);
        return;
    }
    const std::lock_guard<std::recursive_mutex> locker(mutex);
    auto vector = subscribers.find(id);
    if (vector == subscribers.end())
        return;
    if (isGone(id, receiver))
        return;
    auto it = std::find_if(vector->begin(), vector->end(),
                           [receiver](const Entry &e) { return e.receiver == receiver; });
    if (it == vector->end() || it->senders.isEmpty())
        return;
    it->senders.removeOne(sender);
    if (!it->senders.isEmpty())
        return;
    vector->erase(it);
    if (vector->isEmpty())
        subscribers.erase(vector);
    dropIdOfReceiver(receiver, id);
}

void ZMsgEngine::removeSubscription(QObject *receiver, int id)
{
    const std::lock_guard<std::recursive_mutex> locker(mutex);
    if (isGone(id, receiver))
        return;
    auto vector = subscribers.find(id);
    if (vector == subscribers.end())
        return;
    vector->erase(std::remove_if(vector->begin(), vector->end(),
                                 [receiver](const Entry &e) { return e.receiver == receiver; }),
                  vector->end());
    if (vector->isEmpty())
        subscribers.erase(vector);
    dropIdOfReceiver(receiver, id);
}

void ZMsgEngine::removeReceiver(QObject *receiver)
{
    const std::lock_guard<std::recursive_mutex> locker(mutex);
    auto known = receiverIds.find(receiver);
    if (known == receiverIds.end())
        return;
    const Receiver record = *known;
    // Without its record the receiver gets nothing more; its entries go when half the id's are gone
    receiverIds.erase(known);
    for (int id : record.ids) {
        auto vector = subscribers.constFind(id);
        if (vector == subscribers.constEnd())
            continue;
        QSet<QObject *> &removed = gone[id];
        removed.insert(receiver);
        if (removed.size() * 2 >= vector->size())
            compactGone(id);
    }
    stopWatching(receiver, record);
}

bool ZMsgEngine::compactGone(int id)
{
    const QSet<QObject *> removed = gone.take(id);
    auto vector = subscribers.find(id);
    if (vector == subscribers.end())
        return false;
    vector->erase(std::remove_if(vector->begin(), vector->end(),
                                 [&removed](const Entry &e) { return removed.contains(e.receiver); }),
                  vector->end());
    if (!vector->isEmpty())
        return true;
    subscribers.erase(vector);
    return false;
}

bool ZMsgEngine::isGone(int id, QObject *receiver) const
{
    auto removed = gone.constFind(id);
    return removed != gone.constEnd() && removed->contains(receiver);
}

void ZMsgEngine::onReceiverDestroyed(QObject *receiver)
{
    removeReceiver(receiver);
}

void ZMsgEngine::dropIdOfReceiver(QObject *receiver, int id)
{
    auto known = receiverIds.find(receiver);
    if (known == receiverIds.end())
        return;
    known->ids.removeAll(id);
    if (known->ids.isEmpty()) {
        const Receiver record = *known;
        receiverIds.erase(known);
        stopWatching(receiver, record);
    }
}

void ZMsgEngine::stopWatching(QObject *receiver, const Receiver &record)
{
    if (record.watched)
        disconnect(receiver, nullptr, this, nullptr);
}

bool ZMsgEngine::stillSubscribed(QObject *receiver, int id) const
{
    auto known = receiverIds.constFind(receiver);
    return known != receiverIds.constEnd() && known->ids.contains(id);
}

void ZMsgEngine::deliver(QObject *sender, int id, bool queued, const std::function<QEvent *()> &makeEvent)
{
    // Queued passes hold the lock throughout, so they never interleave with subscription changes.
    std::unique_lock<std::recursive_mutex> passLock(mutex);
    if (!queued)
        passLock.unlock();

    QVector<Entry> snapshot;
    {
        const std::lock_guard<std::recursive_mutex> locker(mutex);
        auto vector = subscribers.constFind(id);
        if (vector == subscribers.constEnd())
            return;
        snapshot = *vector;
    }

    for (const Entry &entry : qAsConst(snapshot)) {
        if (!entry.senders.isEmpty() && !entry.senders.contains(sender))
            continue;
        if (queued) {
            // Skips receivers destroyed or unsubscribed by a handler earlier in this pass.
            if (!stillSubscribed(entry.receiver, id))
                continue;
            QCoreApplication::postEvent(entry.receiver, makeEvent(), Qt::NormalEventPriority);
        } else {
            {
                const std::lock_guard<std::recursive_mutex> locker(mutex);
                if (!stillSubscribed(entry.receiver, id))
                    continue;
            }
            std::unique_ptr<QEvent> event(makeEvent());
            QCoreApplication::sendEvent(entry.receiver, event.get());
        }
    }
}

void ZMsgEngine::deliverTo(QObject *receiver, bool queued, QEvent *event)
{
    if (!receiver) {
        qWarning("ZMsgEngine: message %d to a null receiver dropped", int(event->type()));
        delete event;
        return;
    }
    if (queued) {
        const std::lock_guard<std::recursive_mutex> locker(mutex);
        QCoreApplication::postEvent(receiver, event, Qt::NormalEventPriority);
    } else {
        std::unique_ptr<QEvent> owned(event);
        QCoreApplication::sendEvent(receiver, owned.get());
    }
}

void ZMsgEngine::postMessageFrom(QObject *sender, int id, std::any payload, bool queued)
{
    deliver(sender, id, queued, [&]() -> QEvent * { return new ZAnyDataEvent(id, payload, sender); });
}

void ZMsgEngine::postMessage(int id, std::any payload, bool queued)
{
    postMessageFrom(nullptr, id, std::move(payload), queued);
}

void ZMsgEngine::postDataFrom(QObject *sender, int id, void *data, bool queued)
{
    deliver(sender, id, queued, [&]() -> QEvent * { return new ZDataEvent(id, data); });
}

void ZMsgEngine::postData(int id, void *data, bool queued)
{
    postDataFrom(nullptr, id, data, queued);
}

void ZMsgEngine::postStringFrom(QObject *sender, int id, void *data, const std::string &text, bool queued)
{
    deliver(sender, id, queued, [&]() -> QEvent * { return new ZStringDataEvent(id, data, text); });
}

void ZMsgEngine::postString(int id, void *data, const std::string &text, bool queued)
{
    postStringFrom(nullptr, id, data, text, queued);
}

void ZMsgEngine::postSignalFrom(QObject *sender, int id, bool queued)
{
    deliver(sender, id, queued, [&]() { return new QEvent(QEvent::Type(id)); });
}

void ZMsgEngine::postSignal(int id, bool queued)
{
    postSignalFrom(nullptr, id, queued);
}

void ZMsgEngine::sendMessageTo(int id, std::any payload, QObject *receiver, bool queued)
{
    deliverTo(receiver, queued, new ZAnyDataEvent(id, payload, nullptr));
}

void ZMsgEngine::sendDataTo(int id, void *data, QObject *receiver, bool queued)
{
    deliverTo(receiver, queued, new ZDataEvent(id, data));
}

QObject *ZMsgEngine::msgSignal(int id)
{
    auto &table = zmsgengine::signalTable();
    auto it = table.constFind(id);
    if (it != table.constEnd())
        return it->data();
    auto *signal = new ZMsgSignal(id);
    if (ZMsgEngine *engine = instance())
        engine->subscribe(signal, id);
    table.insert(id, QSharedPointer<ZMsgSignal>(signal));
    return signal;
}

QVector<QObject *> ZMsgEngine::receiversOf(int id) const
{
    const std::lock_guard<std::recursive_mutex> locker(mutex);
    QVector<QObject *> receivers;
    for (const Entry &entry : subscribers.value(id)) {
        if (!isGone(id, entry.receiver))
            receivers.append(entry.receiver);
    }
    return receivers;
}

QVector<int> ZMsgEngine::idsOf(QObject *receiver) const
{
    const std::lock_guard<std::recursive_mutex> locker(mutex);
    return receiverIds.value(receiver).ids;
}

QVector<QObject *> ZMsgEngine::senderFilter(QObject *receiver, int id) const
{
    const std::lock_guard<std::recursive_mutex> locker(mutex);
    if (isGone(id, receiver))
        return {};
    for (const Entry &entry : subscribers.value(id)) {
        if (entry.receiver == receiver)
            return entry.senders;
    }
    return {};
}
