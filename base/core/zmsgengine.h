#pragma once

#include <QHash>
#include <QSet>
#include <QObject>
#include <QVector>
#include <any>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "base/core/zinstance.h"

class QEvent;

// In-process publish/subscribe hub. Receivers subscribe to integer message ids (1001 and up, used
// as the QEvent type) and handle them in customEvent, or connect to the trigger signal of
// msgSignal(id). "queued" posts the events to the receivers' threads; otherwise they are sent at
// once in the calling thread, which must then be the receivers' thread.
class ZV_EXPORT ZMsgEngine : public QObject, public Instance<ZMsgEngine>
{
    Q_OBJECT
    friend class Instance<ZMsgEngine>;

public:
    ~ZMsgEngine() override;

    // With a sender, only messages from the senders in the receiver's filter arrive; each call
    // with a sender adds it to the filter, a call without sender leaves an existing filter as it
    // is. False only for a null receiver.
    bool subscribe(QObject *receiver, int id, QObject *sender = nullptr);
    // As subscribe without sender, for a receiver that calls removeReceiver itself before it is
    // destroyed (in its destructor): no watch of its destruction is made, unless an ordinary
    // subscribe of the same receiver asks for one. False only for a null receiver. Any thread.
    bool subscribeUntilRemoved(QObject *receiver, int id);
    // Without sender: removeSubscription. With one: takes it out of the filter; the subscription
    // ends when the filter becomes empty.
    void unsubscribe(QObject *receiver, int id, QObject *sender = nullptr);
    void removeSubscription(QObject *receiver, int id);
    void removeReceiver(QObject *receiver);

    // Delivery to every matching subscriber of the id, in the order of first subscription.
    void postMessageFrom(QObject *sender, int id, std::any payload, bool queued = true);
    void postMessage(int id, std::any payload, bool queued = true);
    void postDataFrom(QObject *sender, int id, void *data, bool queued = true);
    void postData(int id, void *data, bool queued = true);
    void postStringFrom(QObject *sender, int id, void *data, const std::string &text, bool queued = true);
    void postString(int id, void *data, const std::string &text, bool queued = true);
    void postSignalFrom(QObject *sender, int id, bool queued = true);
    void postSignal(int id, bool queued = true);

    // Delivery to one receiver, subscribed or not.
    void sendMessageTo(int id, std::any payload, QObject *receiver, bool queued = true);
    void sendDataTo(int id, void *data, QObject *receiver, bool queued = true);

    // The ZMsgSignal of the id, made and subscribed on first request and kept until the process
    // ends. Not thread-safe: call it from one thread (the main thread).
    static QObject *msgSignal(int id);

    // Current subscribers of the id, in delivery order.
    QVector<QObject *> receiversOf(int id) const;
    // Ids the receiver is subscribed to; empty for a receiver the engine does not know.
    QVector<int> idsOf(QObject *receiver) const;
    // Sender filter of the receiver's subscription to the id; empty means from any sender.
    QVector<QObject *> senderFilter(QObject *receiver, int id) const;

private:
    struct Entry
    {
        QObject *receiver = nullptr;
        QVector<QObject *> senders;
    };

    // The ids of a receiver, and whether its destruction is watched
    struct Receiver
    {
        QVector<int> ids;
        bool watched = false;
    };

    ZMsgEngine();

    bool addSubscription(QObject *receiver, int id, QObject *sender, bool watch);

    void onReceiverDestroyed(QObject *receiver);
    void dropIdOfReceiver(QObject *receiver, int id);
    void stopWatching(QObject *receiver, const Receiver &record);
    bool stillSubscribed(QObject *receiver, int id) const;
    void deliver(QObject *sender, int id, bool queued, const std::function<QEvent *()> &makeEvent);
    void deliverTo(QObject *receiver, bool queued, QEvent *event);

    // Drops the id's entries of removed receivers (one pass); false when no entry is left
    bool compactGone(int id);
    // An entry of the id whose receiver was removed and is not yet taken out of its vector
    bool isGone(int id, QObject *receiver) const;

    QHash<int, QVector<Entry>> subscribers;
    QHash<QObject *, Receiver> receiverIds;
    // Receivers removed whose entries still stand in the id's vector: taken out together once they
    // are half of it (removing thousands of media items one by one walked the vector each time)
    QHash<int, QSet<QObject *>> gone;
    // A standard mutex rather than Qt's: ThreadSanitizer sees its locking
    mutable std::recursive_mutex mutex;
};
