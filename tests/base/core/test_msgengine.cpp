#include <QSet>
#include <random>
#include <numeric>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTest>
#include <QThread>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <tuple>
#include <vector>

#include "base/core/zanydataevent.h"
#include "base/core/zdataevent.h"
#include "base/core/zmsgengine.h"
#include "base/core/zmsgsignal.h"
#include "base/core/zsafeobject.h"
#include "base/core/zsingletonregistry.h"
#include "base/core/zstringdataevent.h"

namespace msgenginetest {

// Ids of this file; each test keeps to its own so leftovers never cross tests.
enum : int {
    IdNull = 1001, IdTwice, IdFilter, IdOrder, IdMode, IdPayload, IdString, IdSignal, IdSender,
    IdDelete, IdQueuedDelete, IdUnsubInPass, IdReentrant, IdReentrantInner, IdDirect, IdWrongType,
    IdThreadQueued, IdThreadMany, IdThreadChurn, IdSafeSender, IdOwnEnd, IdOwnEndOther, IdRemovedMany, IdRemovedManyOther, IdMsgSignal = 3201, IdMsgSignalSync = 3101
};

struct Received
{
    QObject *receiver;
    int id;
    QString kind;
    QThread *thread;
};

// Collects every message event; an optional hook runs inside the handler.
class Recorder : public QObject
{
public:
    explicit Recorder(std::vector<Received> *log = nullptr, QString name = QString())
        : name(std::move(name))
        , sharedLog(log)
    {
    }

    std::function<void(QEvent *)> onEvent;
    std::vector<Received> own;
    QString name;
    std::vector<Received> *sharedLog;
    QStringList texts;

    int count(int id) const
    {
        int n = 0;
        for (const Received &r : own)
            n += r.id == id;
        return n;
    }

protected:
    void customEvent(QEvent *e) override
    {
        QString kind = QStringLiteral("plain");
        if (auto *any = dynamic_cast<ZAnyDataEvent *>(e)) {
            kind = QStringLiteral("any");
            texts << any->senderGuid;
        } else if (dynamic_cast<ZStringDataEvent *>(e)) {
            kind = QStringLiteral("string");
        } else if (dynamic_cast<ZDataEvent *>(e)) {
            kind = QStringLiteral("data");
        }
        const Received r{this, int(e->type()), kind, QThread::currentThread()};
        own.push_back(r);
        if (sharedLog)
            sharedLog->push_back(r);
        if (onEvent)
            onEvent(e);
    }
};

// Captures warnings written while it exists.
class WarningCapture
{
public:
    WarningCapture()
    {
        current() = this;
        previous = qInstallMessageHandler(&WarningCapture::handler);
    }
    ~WarningCapture()
    {
        qInstallMessageHandler(previous);
        current() = nullptr;
    }
    QStringList lines() const
    {
        std::lock_guard<std::mutex> lock(mutex);
        return captured;
    }

private:
    static WarningCapture *&current()
    {
        static WarningCapture *c = nullptr;
        return c;
    }
    static void handler(QtMsgType type, const QMessageLogContext &, const QString &text)
    {
        if (type == QtWarningMsg && current()) {
            std::lock_guard<std::mutex> lock(current()->mutex);
            current()->captured << text;
        }
    }
    QtMessageHandler previous = nullptr;
    mutable std::mutex mutex;
    QStringList captured;
};

class MsgEngineTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_NE(engine, nullptr); }

    // Delivers posted events, including those that handlers post meanwhile.
    static void flush()
    {
        for (int i = 0; i < 4; ++i)
            QCoreApplication::sendPostedEvents();
    }

    ZMsgEngine *engine = ZMsgEngine::instance();
};

} // namespace msgenginetest

using namespace msgenginetest;

TEST_F(MsgEngineTest, IsOneRecordedSingleton)
{
    EXPECT_EQ(ZMsgEngine::instance(), engine);
    EXPECT_EQ(ZSingletonRegistry::state(QStringLiteral("ZMsgEngine")), ZSingletonRegistry::Created);
}

TEST_F(MsgEngineTest, NullReceiverIsRefusedAndHarmless)
{
    EXPECT_FALSE(engine->subscribe(nullptr, IdNull));
    EXPECT_TRUE(engine->receiversOf(IdNull).isEmpty());
    // Nothing subscribed, nothing known: these do nothing
    Recorder stranger;
    engine->unsubscribe(&stranger, IdNull, &stranger);
    engine->removeSubscription(&stranger, IdNull);
    engine->removeReceiver(&stranger);
    engine->postSignal(IdNull, false);
    engine->sendMessageTo(IdNull, 1, nullptr, false);
    engine->sendDataTo(IdNull, nullptr, nullptr, true);
    flush();
    EXPECT_TRUE(stranger.own.empty());
    EXPECT_TRUE(engine->idsOf(&stranger).isEmpty());
}

TEST_F(MsgEngineTest, SubscribingTwiceDeliversOnce)
{
    for (bool queued : {false, true}) {
        SCOPED_TRACE(queued ? "queued" : "sent");
        Recorder r;
        EXPECT_TRUE(engine->subscribe(&r, IdTwice));
        EXPECT_TRUE(engine->subscribe(&r, IdTwice));
        EXPECT_EQ(engine->receiversOf(IdTwice).size(), 1);
        EXPECT_EQ(engine->idsOf(&r), QVector<int>{IdTwice});
        engine->postSignal(IdTwice, queued);
        flush();
        EXPECT_EQ(r.count(IdTwice), 1);
    }
    // Destroyed receivers leave nothing behind: the id's vector is gone
    EXPECT_TRUE(engine->receiversOf(IdTwice).isEmpty());

    // A receiver of another id, one dropped and taken again, and one among many: still once each
    Recorder r;
    std::vector<std::unique_ptr<Recorder>> crowd;
    for (int i = 0; i < 50; ++i) {
        crowd.push_back(std::make_unique<Recorder>());
        engine->subscribe(crowd.back().get(), IdTwice);
    }
    engine->subscribe(&r, IdNull);
    engine->subscribe(&r, IdTwice);
    engine->removeSubscription(&r, IdTwice);
    engine->subscribe(&r, IdTwice);
    engine->subscribe(&r, IdTwice);
    EXPECT_EQ(engine->receiversOf(IdTwice).size(), 51);
    EXPECT_EQ(engine->idsOf(&r), (QVector<int>{IdNull, IdTwice}));
    engine->postSignal(IdTwice, false);
    flush();
    EXPECT_EQ(r.count(IdTwice), 1);
    EXPECT_EQ(crowd.front()->count(IdTwice), 1);
    engine->removeSubscription(&r, IdNull);
}

TEST_F(MsgEngineTest, SenderFiltersFollowSubscribeAndUnsubscribe)
{
    QObject a, b, c;
    // Operations: +X subscribe with sender X, +0 without, -X unsubscribe sender X, -0 without.
    struct Case
    {
        const char *name;
        std::vector<std::pair<char, QObject *>> ops;
        bool fromA, fromB, fromC, fromNone;
    };
    const Case cases[] = {
        {"any sender", {{'+', nullptr}}, true, true, true, true},
        {"A then B gives {A,B}", {{'+', &a}, {'+', &b}}, true, true, false, false},
        {"any then A gives {A}", {{'+', nullptr}, {'+', &a}}, true, false, false, false},
        {"A then none keeps {A}", {{'+', &a}, {'+', nullptr}}, true, false, false, false},
        {"A twice keeps {A}", {{'+', &a}, {'+', &a}}, true, false, false, false},
        {"A,B minus A gives {B}", {{'+', &a}, {'+', &b}, {'-', &a}}, false, true, false, false},
        {"A minus A ends it", {{'+', &a}, {'-', &a}}, false, false, false, false},
        {"any minus A stays any", {{'+', nullptr}, {'-', &a}}, true, true, true, true},
        {"A minus C changes nothing", {{'+', &a}, {'-', &c}}, true, false, false, false},
        {"A minus none ends it", {{'+', &a}, {'-', nullptr}}, false, false, false, false},
    };
    for (const Case &tc : cases) {
        SCOPED_TRACE(tc.name);
        Recorder r;
        for (const auto &op : tc.ops) {
            if (op.first == '+')
                engine->subscribe(&r, IdFilter, op.second);
            else
                engine->unsubscribe(&r, IdFilter, op.second);
        }
        const bool expected[] = {tc.fromA, tc.fromB, tc.fromC, tc.fromNone};
        QObject *senders[] = {&a, &b, &c, nullptr};
        for (int i = 0; i < 4; ++i) {
            r.own.clear();
            engine->postSignalFrom(senders[i], IdFilter, false);
            EXPECT_EQ(r.count(IdFilter), expected[i] ? 1 : 0) << "sender " << i;
        }
        const bool subscribed = tc.fromA || tc.fromB || tc.fromC || tc.fromNone;
        EXPECT_EQ(engine->idsOf(&r).contains(IdFilter), subscribed);
        EXPECT_EQ(engine->receiversOf(IdFilter).contains(&r), subscribed);
    }
}

TEST_F(MsgEngineTest, FilterHoldsEachSenderOnce)
{
    QObject a, b;
    Recorder r;
    engine->subscribe(&r, IdFilter, &a);
    engine->subscribe(&r, IdFilter, &b);
    engine->subscribe(&r, IdFilter, &a);
    EXPECT_EQ(engine->senderFilter(&r, IdFilter), (QVector<QObject *>{&a, &b}));
}

TEST_F(MsgEngineTest, ReceiversGetMessagesInOrderOfFirstSubscription)
{
    std::vector<Received> log;
    Recorder first(&log), second(&log), third(&log);
    engine->subscribe(&first, IdOrder);
    engine->subscribe(&second, IdOrder);
    engine->subscribe(&third, IdOrder);
    engine->subscribe(&first, IdOrder); // no move: already listed

    auto order = [&](bool queued) {
        log.clear();
        engine->postSignal(IdOrder, queued);
        flush();
        std::vector<QObject *> seen;
        for (const Received &r : log)
            seen.push_back(r.receiver);
        return seen;
    };
    for (bool queued : {false, true}) {
        SCOPED_TRACE(queued ? "queued" : "sent");
        EXPECT_EQ(order(queued), (std::vector<QObject *>{&first, &second, &third}));
    }

    // Unsubscribing and subscribing again moves a receiver to the end
    engine->unsubscribe(&first, IdOrder);
    engine->subscribe(&first, IdOrder);
    for (bool queued : {false, true}) {
        SCOPED_TRACE(queued ? "queued again" : "sent again");
        EXPECT_EQ(order(queued), (std::vector<QObject *>{&second, &third, &first}));
    }
}

TEST_F(MsgEngineTest, SentMessagesArriveAtOnceAndPostedOnesFromTheEventLoop)
{
    Recorder r;
    engine->subscribe(&r, IdMode);

    engine->postMessage(IdMode, 5, false);
    engine->postData(IdMode, nullptr, false);
    engine->postSignal(IdMode, false);
    EXPECT_EQ(r.count(IdMode), 3);

    r.own.clear();
    engine->postMessage(IdMode, 5, true);
    engine->postData(IdMode, nullptr, true);
    engine->postString(IdMode, nullptr, "x", true);
    engine->postSignal(IdMode, true);
    EXPECT_EQ(r.count(IdMode), 0);
    flush();
    ASSERT_EQ(r.own.size(), 4u);
    EXPECT_EQ(r.own[0].kind, QStringLiteral("any"));
    EXPECT_EQ(r.own[1].kind, QStringLiteral("data"));
    EXPECT_EQ(r.own[2].kind, QStringLiteral("string"));
    EXPECT_EQ(r.own[3].kind, QStringLiteral("plain"));
}

TEST_F(MsgEngineTest, EventsCarryTheirPayloads)
{
    int target = 0;
    QObject sender;
    struct Seen
    {
        int type = 0;
        void *data = nullptr;
        std::string text;
        QObject *sender = nullptr;
        QString guid = QStringLiteral("unset");
        QStringList keys;
    } seen;
    Recorder r;
    r.onEvent = [&](QEvent *e) {
        seen.type = int(e->type());
        if (auto *d = dynamic_cast<ZDataEvent *>(e))
            seen.data = d->data;
        if (auto *s = dynamic_cast<ZStringDataEvent *>(e)) {
            seen.data = s->data;
            seen.text = s->text;
        }
        if (auto *a = dynamic_cast<ZAnyDataEvent *>(e)) {
            seen.sender = a->sender;
            seen.guid = a->senderGuid;
            seen.keys = a->value<QStringList>();
        }
    };
    engine->subscribe(&r, IdPayload);

    engine->postDataFrom(&sender, IdPayload, &target, false);
    EXPECT_EQ(seen.type, int(IdPayload));
    EXPECT_EQ(seen.data, &target);

    std::string text = "Zorvane 文本";
    engine->postString(IdPayload, &target, text, true);
    text = "changed after posting";
    flush();
    EXPECT_EQ(seen.text, "Zorvane 文本");
    EXPECT_EQ(seen.data, &target);

    const QStringList keys{QStringLiteral("RenderEngine"), QStringLiteral("Adapter")};
    engine->postMessageFrom(&sender, IdPayload, keys, false);
    EXPECT_EQ(seen.keys, keys);
    EXPECT_EQ(seen.sender, &sender);
    EXPECT_EQ(seen.guid, QString()); // sender is not a safe object

    engine->postMessage(IdPayload, keys, false);
    EXPECT_EQ(seen.sender, nullptr);
}

TEST_F(MsgEngineTest, AnyPayloadIsCopiedForEachReceiver)
{
    Recorder first, second;
    std::vector<int> seen;
    auto handler = [&](QEvent *e) {
        auto *any = dynamic_cast<ZAnyDataEvent *>(e);
        ASSERT_NE(any, nullptr);
        auto *list = std::any_cast<QStringList>(&any->payload);
        ASSERT_NE(list, nullptr);
        seen.push_back(list->size());
        list->append(QStringLiteral("added by a receiver"));
    };
    first.onEvent = handler;
    second.onEvent = handler;
    engine->subscribe(&first, IdPayload);
    engine->subscribe(&second, IdPayload);
    for (bool queued : {false, true}) {
        seen.clear();
        engine->postMessage(IdPayload, QStringList{QStringLiteral("Key")}, queued);
        flush();
        EXPECT_EQ(seen, (std::vector<int>{1, 1}));
    }
}

TEST_F(MsgEngineTest, SafeObjectSenderStampsItsGuid)
{
    class SafeSender : public QObject, public ZSafeObject
    {
    };
    SafeSender sender;
    sender.setGuid(QStringLiteral("{00000000-0000-0000-0000-0000000000a1}"));
    Recorder r;
    engine->subscribe(&r, IdSafeSender, &sender);
    engine->postMessageFrom(&sender, IdSafeSender, 1, true);
    engine->sendMessageTo(IdSafeSender, 2, &r, false);
    flush();
    // sendMessageTo carries no sender and so no GUID
    EXPECT_EQ(r.texts, (QStringList{QString(), QStringLiteral("{00000000-0000-0000-0000-0000000000a1}")}));
}

TEST_F(MsgEngineTest, DirectDeliveryReachesReceiversThatNeverSubscribed)
{
    int data = 0;
    Recorder r;
    std::vector<QString> kinds;
    r.onEvent = [&](QEvent *e) {
        if (auto *d = dynamic_cast<ZDataEvent *>(e)) {
            EXPECT_EQ(d->data, &data);
        }
        if (auto *a = dynamic_cast<ZAnyDataEvent *>(e)) {
            EXPECT_EQ(a->value<int>(), 42);
            EXPECT_EQ(a->sender, nullptr);
        }
    };
    engine->sendMessageTo(IdDirect, 42, &r, false);
    engine->sendDataTo(IdDirect, &data, &r, false);
    EXPECT_EQ(r.count(IdDirect), 2);
    engine->sendMessageTo(IdDirect, 42, &r, true);
    engine->sendDataTo(IdDirect, &data, &r, true);
    EXPECT_EQ(r.count(IdDirect), 2);
    flush();
    EXPECT_EQ(r.count(IdDirect), 4);
    EXPECT_TRUE(engine->idsOf(&r).isEmpty());
}

TEST_F(MsgEngineTest, DestroyedReceiversAreForgotten)
{
    auto *r = new Recorder;
    engine->subscribe(r, IdDelete);
    engine->subscribe(r, IdOrder);
    ASSERT_EQ(engine->idsOf(r).size(), 2);
    delete r;
    EXPECT_TRUE(engine->idsOf(r).isEmpty());
    EXPECT_FALSE(engine->receiversOf(IdDelete).contains(r));
    EXPECT_FALSE(engine->receiversOf(IdOrder).contains(r));
    engine->postSignal(IdDelete, false); // would crash on a stale entry
    engine->postSignal(IdDelete, true);
    flush();
}

// A receiver that ends its subscriptions in its own destructor, or does not when told so.
class SelfRemoving : public Recorder
{
public:
    explicit SelfRemoving(bool removes) : removes(removes) {}
    ~SelfRemoving() override
    {
        if (removes)
            ZMsgEngine::instance()->removeReceiver(this);
    }
    int destructionWatches() const { return receivers(SIGNAL(destroyed(QObject *))); }

private:
    bool removes;
};

// Subscriptions without a destruction watch end with the receiver's own removal; an ordinary
// subscription of the same receiver, before or after, still brings the watch.
TEST_F(MsgEngineTest, ManyRemovedReceiversLeaveTheOthersInOrderAndAComebackAtTheEnd)
{
    // A library's worth of items, each taking two ids, removed in a shuffled order
    constexpr int count = 300;
    std::vector<Received> log;
    std::vector<std::unique_ptr<Recorder>> receivers;
    for (int i = 0; i < count; ++i) {
        receivers.push_back(std::make_unique<Recorder>(&log));
        engine->subscribeUntilRemoved(receivers.back().get(), IdRemovedMany);
        engine->subscribeUntilRemoved(receivers.back().get(), IdRemovedManyOther);
    }
    std::vector<int> order(count);
    std::iota(order.begin(), order.end(), 0);
    std::shuffle(order.begin(), order.end(), std::mt19937(7));
    QSet<int> removed;
    QObject *back = nullptr;
    const auto expected = [&](int id) {
        QVector<QObject *> kept;
        for (int i = 0; i < count; ++i) {
            if (!removed.contains(i) && receivers[i].get() != back)
                kept << receivers[i].get();
        }
        if (back && id == IdRemovedMany)
            kept << back;
        return kept;
    };
    const auto delivered = [&](int id, bool queued) {
        log.clear();
        engine->postSignal(id, queued);
        flush();
        QVector<QObject *> seen;
        for (const Received &r : log)
            seen << r.receiver;
        return seen;
    };
    for (int step = 0; step < count - 10; ++step) {
        engine->removeReceiver(receivers[order[step]].get());
        removed.insert(order[step]);
        // One of the removed comes back (as a new object at a freed address would)
        if (step == count / 3) {
            back = receivers[order[0]].get();
            removed.remove(order[0]);
            engine->subscribeUntilRemoved(back, IdRemovedMany);
            EXPECT_EQ(engine->idsOf(back), QVector<int>{IdRemovedMany});
        }
        if (step % 37 == 0 || step == count / 3) {
            SCOPED_TRACE(step);
            for (int id : {IdRemovedMany, IdRemovedManyOther}) {
                EXPECT_EQ(engine->receiversOf(id), expected(id));
                EXPECT_EQ(delivered(id, false), expected(id));
                EXPECT_EQ(delivered(id, true), expected(id));
            }
            EXPECT_TRUE(engine->senderFilter(receivers[order[step]].get(), IdRemovedMany).isEmpty());
        }
    }
    // A removed receiver's subscription cannot be ended twice, nor does it take the comeback's
    engine->removeSubscription(receivers[order[1]].get(), IdRemovedMany);
    engine->unsubscribe(receivers[order[2]].get(), IdRemovedMany, receivers[order[3]].get());
    EXPECT_EQ(delivered(IdRemovedMany, false), expected(IdRemovedMany));
    for (auto &receiver : receivers)
        engine->removeReceiver(receiver.get());
    EXPECT_TRUE(engine->receiversOf(IdRemovedMany).isEmpty());
    EXPECT_TRUE(delivered(IdRemovedManyOther, false).isEmpty());
}

TEST_F(MsgEngineTest, ReceiversThatEndTheirOwnSubscriptionsAreForgottenWhenGone)
{
    enum Calls { OwnOnly, OwnThenOrdinary, OrdinaryThenOwn };
    const struct
    {
        Calls calls;
        bool removesItself;
        int watches;
    } cases[] = {{OwnOnly, true, 0}, {OwnThenOrdinary, false, 1}, {OrdinaryThenOwn, false, 1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.calls));
        Recorder survivor;
        ASSERT_TRUE(engine->subscribe(&survivor, IdOwnEnd));
        auto *r = new SelfRemoving(c.removesItself);
        if (c.calls == OrdinaryThenOwn)
            engine->subscribe(r, IdOwnEndOther);
        EXPECT_TRUE(engine->subscribeUntilRemoved(r, IdOwnEnd));
        EXPECT_TRUE(engine->subscribeUntilRemoved(r, IdOwnEnd)) << "a second call changes nothing";
        if (c.calls == OwnThenOrdinary)
            engine->subscribe(r, IdOwnEndOther);
        EXPECT_EQ(r->destructionWatches(), c.watches);
        EXPECT_EQ(engine->receiversOf(IdOwnEnd), (QVector<QObject *>{&survivor, r}));

        engine->postSignal(IdOwnEnd, false);
        EXPECT_EQ(r->count(IdOwnEnd), 1);
        engine->postSignal(IdOwnEnd, true); // still queued when the receiver goes
        delete r;
        EXPECT_TRUE(engine->idsOf(r).isEmpty());
        EXPECT_EQ(engine->receiversOf(IdOwnEnd), QVector<QObject *>{&survivor});
        EXPECT_TRUE(engine->receiversOf(IdOwnEndOther).isEmpty());
        engine->postSignal(IdOwnEnd, false); // would reach a freed receiver on a stale entry
        flush();
        EXPECT_EQ(survivor.count(IdOwnEnd), 3);
    }
    EXPECT_FALSE(engine->subscribeUntilRemoved(nullptr, IdOwnEnd));
}

TEST_F(MsgEngineTest, ReceiverDestroyedByEarlierHandlerIsSkippedInThatPass)
{
    std::vector<Received> log;
    Recorder killer(&log);
    auto *victim = new Recorder(&log);
    Recorder last(&log);
    QPointer<Recorder> watch(victim);
    killer.onEvent = [&](QEvent *) { delete watch.data(); };
    engine->subscribe(&killer, IdDelete);
    engine->subscribe(victim, IdDelete);
    engine->subscribe(&last, IdDelete);

    engine->postSignal(IdDelete, false);
    EXPECT_TRUE(watch.isNull());
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].receiver, &killer);
    EXPECT_EQ(log[1].receiver, &last);
}

TEST_F(MsgEngineTest, ReceiverDeletedBeforeQueuedDeliveryGetsNothing)
{
    int handled = 0;
    auto *r = new Recorder;
    r->onEvent = [&](QEvent *) { ++handled; };
    Recorder survivor;
    engine->subscribe(r, IdQueuedDelete);
    engine->subscribe(&survivor, IdQueuedDelete);
    engine->postMessage(IdQueuedDelete, QStringLiteral("pending"), true);
    engine->sendDataTo(IdQueuedDelete, nullptr, r, true);
    delete r;
    flush();
    EXPECT_EQ(handled, 0);
    EXPECT_EQ(survivor.count(IdQueuedDelete), 1);
}

TEST_F(MsgEngineTest, ReceiverUnsubscribedByEarlierHandlerIsSkippedInThatPass)
{
    Recorder first, second;
    engine->subscribe(&first, IdUnsubInPass);
    engine->subscribe(&second, IdUnsubInPass);
    engine->subscribe(&second, IdOrder); // stays known to the engine through another id
    first.onEvent = [&](QEvent *) { engine->removeSubscription(&second, IdUnsubInPass); };
    engine->postSignal(IdUnsubInPass, false);
    EXPECT_EQ(first.count(IdUnsubInPass), 1);
    EXPECT_EQ(second.count(IdUnsubInPass), 0);
}

TEST_F(MsgEngineTest, HandlersMaySubscribeAndPostDuringAPass)
{
    for (bool queued : {false, true}) {
        SCOPED_TRACE(queued ? "queued" : "sent");
        Recorder outer, inner;
        auto latecomer = std::make_unique<Recorder>();
        outer.onEvent = [&](QEvent *e) {
            if (int(e->type()) != IdReentrant)
                return;
            engine->subscribe(latecomer.get(), IdReentrant);
            engine->subscribe(&inner, IdReentrantInner);
            engine->postSignal(IdReentrantInner, queued);
        };
        engine->subscribe(&outer, IdReentrant);
        engine->postSignal(IdReentrant, queued);
        flush();
        EXPECT_EQ(outer.count(IdReentrant), 1);
        EXPECT_EQ(inner.count(IdReentrantInner), 1);
        // Not in the pass's snapshot, so only the next message reaches it
        EXPECT_EQ(latecomer->count(IdReentrant), 0);
        outer.onEvent = nullptr;
        engine->postSignal(IdReentrant, queued);
        flush();
        EXPECT_EQ(latecomer->count(IdReentrant), 1);
    }
}

TEST_F(MsgEngineTest, MessageSignalIsSharedPerIdAndEmitsOncePerMessage)
{
    QObject *signalObject = ZMsgEngine::msgSignal(IdMsgSignal);
    ASSERT_NE(signalObject, nullptr);
    EXPECT_EQ(ZMsgEngine::msgSignal(IdMsgSignal), signalObject);
    EXPECT_NE(ZMsgEngine::msgSignal(IdMsgSignalSync), signalObject);
    auto *msgSignal = qobject_cast<ZMsgSignal *>(signalObject);
    ASSERT_NE(msgSignal, nullptr);
    EXPECT_EQ(msgSignal->id, int(IdMsgSignal));

    std::vector<std::pair<int, QThread *>> triggers;
    QObject context;
    QObject::connect(msgSignal, &ZMsgSignal::trigger, &context, [&](QEvent *e) {
        triggers.emplace_back(int(e->type()), QThread::currentThread());
    });
    engine->postMessage(IdMsgSignal, 1102, true);
    EXPECT_TRUE(triggers.empty());
    flush();
    ASSERT_EQ(triggers.size(), 1u);
    EXPECT_EQ(triggers[0].first, int(IdMsgSignal));
    EXPECT_EQ(triggers[0].second, msgSignal->thread());

    engine->postSignal(IdMsgSignal, false);
    EXPECT_EQ(triggers.size(), 2u);
    // Events of other types reaching the object are ignored
    engine->sendDataTo(IdMsgSignalSync, nullptr, msgSignal, false);
    EXPECT_EQ(triggers.size(), 2u);
}

TEST_F(MsgEngineTest, WrongPayloadTypeGivesDefaultAndWarningNotException)
{
    int object = 0;
    int *pointer = &object;
    struct Case
    {
        const char *name;
        std::any payload;
        std::function<bool(const ZAnyDataEvent &)> check;
        bool warns;
    };
    const Case cases[] = {
        {"exact int", 7, [](const ZAnyDataEvent &e) { return e.value<int>() == 7; }, false},
        {"int64 that fits", qint64(-9), [](const ZAnyDataEvent &e) { return e.value<int>() == -9; }, false},
        {"int as int64", 9, [](const ZAnyDataEvent &e) { return e.value<qint64>() == 9; }, false},
        {"unsigned as int", 3u, [](const ZAnyDataEvent &e) { return e.value<int>() == 3; }, false},
        {"int as double", 2, [](const ZAnyDataEvent &e) { return e.value<double>() == 2.0; }, false},
        {"int64 too big for int", qint64(1) << 40, [](const ZAnyDataEvent &e) { return e.value<int>(-1) == -1; }, true},
        {"negative as unsigned", -1, [](const ZAnyDataEvent &e) { return e.value<unsigned>(5u) == 5u; }, true},
        {"double is not narrowed", 1.5, [](const ZAnyDataEvent &e) { return e.value<int>() == 0; }, true},
        {"bool is not a number", true, [](const ZAnyDataEvent &e) { return e.value<int>() == 0; }, true},
        {"text as int", QStringLiteral("7"), [](const ZAnyDataEvent &e) { return e.value<int>() == 0; }, true},
        {"int as key list", 7, [](const ZAnyDataEvent &e) { return e.value<QStringList>().isEmpty(); }, true},
        {"empty payload", std::any(), [](const ZAnyDataEvent &e) { return e.value<QString>() == QString(); }, true},
        {"pointer", pointer, [&](const ZAnyDataEvent &e) { return e.value<int *>() == &object; }, false},
        {"pointer as const", pointer, [&](const ZAnyDataEvent &e) { return e.value<const int *>() == &object; }, false},
        {"pointer of other type", pointer, [](const ZAnyDataEvent &e) { return e.value<QObject *>() == nullptr; }, true},
        {"tuple", std::make_tuple(1, QStringLiteral("a")),
         [](const ZAnyDataEvent &e) { return std::get<1>(e.value<std::tuple<int, QString>>()) == QStringLiteral("a"); }, false},
        {"holds", 7, [](const ZAnyDataEvent &e) { return e.holds<int>() && !e.holds<qint64>(); }, false},
    };
    for (const Case &tc : cases) {
        SCOPED_TRACE(tc.name);
        WarningCapture warnings;
        const ZAnyDataEvent event(IdWrongType, tc.payload);
        EXPECT_TRUE(tc.check(event));
        EXPECT_EQ(warnings.lines().size(), tc.warns ? 1 : 0) << warnings.lines().join('\n').toStdString();
        if (tc.warns) {
            EXPECT_TRUE(warnings.lines().value(0).contains(QString::number(IdWrongType)));
        }
    }
}

TEST_F(MsgEngineTest, WrongPayloadInsideEventLoopDoesNotEscape)
{
    Recorder r;
    QStringList read{QStringLiteral("stale")};
    r.onEvent = [&](QEvent *e) { read = static_cast<ZAnyDataEvent *>(e)->value<QStringList>(); };
    engine->subscribe(&r, IdWrongType);
    WarningCapture warnings;
    engine->postMessage(IdWrongType, 12345, true);
    EXPECT_NO_THROW(flush());
    EXPECT_TRUE(read.isEmpty());
    EXPECT_EQ(warnings.lines().size(), 1);
}

namespace msgenginetest {
// Runs a Recorder inside its own thread's event loop.
struct WorkerReceiver
{
    WorkerReceiver()
    {
        thread.start();
        recorder.moveToThread(&thread);
    }
    ~WorkerReceiver()
    {
        thread.quit();
        thread.wait();
    }
    QThread thread;
    Recorder recorder;
};
} // namespace msgenginetest

TEST_F(MsgEngineTest, QueuedMessagesAreHandledOnTheReceiversThread)
{
    std::atomic<int> handled{0};
    std::atomic<QThread *> handlerThread{nullptr};
    auto worker = std::make_unique<WorkerReceiver>();
    worker->recorder.onEvent = [&](QEvent *) {
        handlerThread = QThread::currentThread();
        ++handled;
    };
    engine->subscribe(&worker->recorder, IdThreadQueued);
    engine->postMessage(IdThreadQueued, QStringLiteral("to worker"), true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return handled.load() == 1; }, 5000));
    EXPECT_EQ(handlerThread.load(), &worker->thread);
    worker.reset();
}

TEST_F(MsgEngineTest, MessagesPostedFromManyThreadsAllArriveInOrderPerThread)
{
    constexpr int threads = 4;
    constexpr int perThread = 200;
    Recorder r;
    std::vector<std::vector<int>> seen(threads);
    r.onEvent = [&](QEvent *e) {
        const auto value = static_cast<ZAnyDataEvent *>(e)->value<std::pair<int, int>>();
        seen[value.first].push_back(value.second);
    };
    engine->subscribe(&r, IdThreadMany);
    std::vector<std::thread> posters;
    for (int t = 0; t < threads; ++t) {
        posters.emplace_back([this, t] {
            for (int i = 0; i < perThread; ++i)
                engine->postMessage(IdThreadMany, std::make_pair(t, i), true);
        });
    }
    for (auto &p : posters)
        p.join();
    flush();
    for (int t = 0; t < threads; ++t) {
        ASSERT_EQ(int(seen[t].size()), perThread) << "thread " << t;
        for (int i = 0; i < perThread; ++i)
            ASSERT_EQ(seen[t][i], i);
    }
}

TEST_F(MsgEngineTest, SubscriptionChangesFromThreadsWhilePostingStayConsistent)
{
    constexpr int rounds = 300;
    Recorder stable;
    engine->subscribe(&stable, IdThreadChurn);
    std::vector<std::unique_ptr<QObject>> churners;
    for (int i = 0; i < 4; ++i)
        churners.push_back(std::make_unique<QObject>());

    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i) {
        threads.emplace_back([&, i] {
            while (!go) {
            }
            QObject *c = churners[i].get();
            for (int n = 0; n < rounds; ++n) {
                engine->subscribe(c, IdThreadChurn);
                engine->subscribe(c, IdThreadChurn, &stable);
                engine->unsubscribe(c, IdThreadChurn, &stable);
                engine->postSignal(IdThreadChurn, true);
                if (n % 2)
                    engine->removeReceiver(c);
                else
                    engine->removeSubscription(c, IdThreadChurn);
            }
        });
    }
    go = true;
    for (auto &t : threads)
        t.join();
    flush();
    EXPECT_EQ(stable.count(IdThreadChurn), 4 * rounds);
    EXPECT_EQ(engine->receiversOf(IdThreadChurn), QVector<QObject *>{&stable});
    for (const auto &c : churners)
        EXPECT_TRUE(engine->idsOf(c.get()).isEmpty());
}
