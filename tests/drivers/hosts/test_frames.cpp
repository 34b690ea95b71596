// The command channel on a real socket: frame layout byte for byte, frames split and joined
// across reads, requests answered from the handler table, replies matched to futures.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSignalSpy>

#include "hostsfixture.h"
#include "drivers/hosts/zcommandchannel.h"
#include "drivers/hosts/zconnection.h"
#include "drivers/hosts/znetfuture.h"
#include "drivers/hosts/zsdnetwork.h"
#include "zvtestenv.h"

using namespace hoststest;

namespace {

class Frames : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pair.ok());
        ZNetData peer;
        peer.address = QHostAddress(QStringLiteral("127.0.0.1"));
        peer.program = QStringLiteral("PeerB");
        connection = new ZConnection(peer, nullptr);
        connection->setCommandChannel(pair.near);
        // Commands and requests of 0 and above are taken only from a related host
        connection->buildRelationShip(ZConnection::Initiator);
        // Handlers of the test, one per kind of answer
        auto &handlers = ZSDNetwork::requestHandlers();
        handlers.insert(-101, [](ZConnection *, const ZDataPack &pack) { return QVariant(pack.indexedValue(0).toInt() * 2); });
        handlers.insert(-102, [](ZConnection *, const ZDataPack &) { return QVariant(); });
        handlers.insert(-103, [](ZConnection *, const ZDataPack &) { return QVariant(false); });
        handlers.insert(10901, [this](ZConnection *asking, const ZDataPack &pack) {
            mainThreadRuns += QThread::currentThread() == QCoreApplication::instance()->thread() ? 1 : 0;
            askedBy << asking;
            return QVariant(pack.indexedValue(0).toString() + QStringLiteral("!"));
        });
        handlers.insert(10902, [this](ZConnection *, const ZDataPack &) { return QVariant(++polls >= 3); });
    }
    void TearDown() override
    {
        for (int id : {-101, -102, -103, 10901, 10902})
            ZSDNetwork::requestHandlers().remove(id);
        delete connection.data();
    }
    // A request frame as a peer writes it.
    static QByteArray requestFrame(int requestId, int handlerId, const ZDataPack &pack, bool poll, int waitMs)
    {
        return frame(block([&](QDataStream &s) {
            s << qint32(1) << qint32(requestId) << qint32(handlerId) << pack.toByteArray() << poll << qint32(waitMs)
              << QTime::currentTime();
        }));
    }
    static ZDataPack args(const QVariant &first)
    {
        ZDataPack pack;
        pack.setValue(ZDataPack::indexedKey(0), first);
        return pack;
    }
    // The reply to requestId read off the far end: its result.
    QVariant replyTo(int requestId, int timeoutMs = 3000)
    {
        const QList<QByteArray> frames = readFrames(pair.far, 1, timeoutMs, &rest);
        if (frames.isEmpty())
            return QVariant(QStringLiteral("<no reply>"));
        QDataStream s(frames.first());
        s.setVersion(QDataStream::Qt_5_12);
        qint32 kind = -1, id = -1;
        QVariant result;
        QTime sentAt;
        s >> kind >> id >> result >> sentAt;
        EXPECT_EQ(kind, 2);
        EXPECT_EQ(id, requestId);
        EXPECT_TRUE(sentAt.isValid());
        EXPECT_TRUE(s.atEnd()) << "nothing after the sent-at time";
        return result;
    }

    SocketPair pair;
    QPointer<ZConnection> connection;
    QByteArray rest;
    int mainThreadRuns = 0;
    QList<ZConnection *> askedBy;
    int polls = 0;
};

} // namespace

TEST_F(Frames, ACommandFrameIsItsBlockInBase64ThenTheDelimiter)
{
    ZDataPack pack = args(7);
    connection->sendCommand(42, pack);
    const QList<QByteArray> frames = readFrames(pair.far, 1, 3000, &rest);
    ASSERT_EQ(frames.size(), 1);
    EXPECT_EQ(frames.first(), block([&](QDataStream &s) { s << qint32(0) << qint32(42) << pack.toByteArray(); }));
    // The first bytes: kind 0 and id 42, four bytes each, big-endian
    EXPECT_EQ(frames.first().left(8), QByteArray::fromHex("000000000000002a"));
}

TEST_F(Frames, TwoFramesInOneReadRunInOrderAndAHalfFrameWaits)
{
    MessageProbe<ZMsg::PeerCommand> probe;
    const QByteArray first = frame(block([](QDataStream &s) { s << qint32(0) << qint32(5) << args(1).toByteArray(); }));
    const QByteArray second = frame(block([](QDataStream &s) { s << qint32(0) << qint32(6) << args(2).toByteArray(); }));
    const QByteArray third = frame(block([](QDataStream &s) { s << qint32(0) << qint32(7) << args(3).toByteArray(); }));
    pair.far->write(first + second + third.left(9));
    ASSERT_TRUE(zvtest::waitUntil([&] { return probe.count(2520) == 2; }, 3000));
    // Nothing more arrives while the third frame lacks its end
    QElapsedTimer quiet;
    quiet.start();
    zvtest::waitUntil([&] { return probe.count(2520) > 2; }, 200);
    EXPECT_EQ(probe.count(2520), 2);
    pair.far->write(third.mid(9));
    ASSERT_TRUE(zvtest::waitUntil([&] { return probe.count(2520) == 3; }, 3000));
    const auto commands = probe.all<ZMsg::PeerCommand>();
    ASSERT_EQ(commands.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(std::get<0>(commands[i]), QStringLiteral("127.0.0.1:PeerB")) << "the sender's identity";
        EXPECT_EQ(std::get<1>(commands[i]), 5 + i);
        EXPECT_EQ(std::get<2>(commands[i]).indexedValue(0).toInt(), i + 1);
    }
}

TEST_F(Frames, DamagedBlocksAreDroppedNotRunAsCommandZero)
{
    MessageProbe<ZMsg::PeerCommand> probe;
    // "<<" alone, a block cut inside its pack, and Base64 of garbage
    pair.far->write("<<" + frame(QByteArray::fromHex("00000000000000050000ffff")) + frame("\x01\x02"));
    pair.far->write(frame(block([](QDataStream &s) { s << qint32(0) << qint32(9) << args(9).toByteArray(); })));
    ASSERT_TRUE(zvtest::waitUntil([&] { return probe.count(2520) >= 1; }, 3000));
    zvtest::waitUntil([&] { return probe.count(2520) > 1; }, 200);
    const auto commands = probe.all<ZMsg::PeerCommand>();
    ASSERT_EQ(commands.size(), 1);
    EXPECT_EQ(std::get<1>(commands.first()), 9);
}

TEST_F(Frames, RequestsAreAnsweredFromTheHandlerTable)
{
    const struct
    {
        int handler;
        QVariant argument;
        QVariant expected;
    } cases[] = {
        {-101, 21, QVariant(42)},
        {-102, 0, QVariant()},                         // an invalid answer is still sent
        {10901, QStringLiteral("hi"), QVariant(QStringLiteral("hi!"))}, // on the main thread
        {12345, 0, QVariant()},                        // no such handler: another version
    };
    int requestId = 500;
    for (const auto &c : cases) {
        pair.far->write(requestFrame(++requestId, c.handler, args(c.argument), false, 1000));
        const QVariant reply = replyTo(requestId);
        EXPECT_EQ(reply, c.expected) << c.handler;
        EXPECT_EQ(reply.isValid(), c.expected.isValid()) << c.handler;
    }
    EXPECT_EQ(mainThreadRuns, 1);
    EXPECT_EQ(askedBy, QList<ZConnection *>{connection.data()}) << "the handler is told the asking connection";
}

TEST_F(Frames, PolledRequestsRetryUntilTrueOrTheirWaitTime)
{
    // 10902 turns true at its third call, 100 ms apart
    pair.far->write(requestFrame(7, 10902, ZDataPack(), true, 2000));
    EXPECT_EQ(replyTo(7), QVariant(true));
    EXPECT_EQ(polls, 3);
    // -103 never does: false once the wait time has passed
    QElapsedTimer elapsed;
    elapsed.start();
    pair.far->write(requestFrame(8, -103, ZDataPack(), true, 300));
    EXPECT_EQ(replyTo(8), QVariant(false));
    EXPECT_GE(elapsed.elapsed(), 280);
}

TEST_F(Frames, RepliesFinishTheirFuturesAndALostSocketEndsThePendingOnes)
{
    ZCommandChannel *channel = connection->commandChannel();
    QSharedPointer<ZNetFuture> answered(new ZNetFuture(3000));
    channel->sendRequest(answered, -101, args(4), false);
    const QList<QByteArray> sent = readFrames(pair.far, 1, 3000, &rest);
    ASSERT_EQ(sent.size(), 1);
    QDataStream in(sent.first());
    in.setVersion(QDataStream::Qt_5_12);
    qint32 kind = 0, requestId = 0, handler = 0, waitMs = 0;
    QByteArray packBytes;
    bool poll = true;
    QTime sentAt;
    in >> kind >> requestId >> handler >> packBytes >> poll >> waitMs >> sentAt;
    EXPECT_EQ(kind, 1);
    EXPECT_GE(requestId, 1);
    EXPECT_LE(requestId, 999999);
    EXPECT_EQ(handler, -101);
    EXPECT_EQ(ZDataPack::fromByteArray(packBytes).indexedValue(0).toInt(), 4);
    EXPECT_FALSE(poll);
    EXPECT_EQ(waitMs, 3000) << "the future's wait time is the peer's deadline";
    // A reply of another id changes nothing; the right one finishes the future
    pair.far->write(frame(block([&](QDataStream &s) { s << qint32(2) << qint32(requestId + 1) << QVariant(1) << QTime::currentTime(); })));
    pair.far->write(frame(block([&](QDataStream &s) { s << qint32(2) << requestId << QVariant(8) << QTime::currentTime(); })));
    ASSERT_TRUE(zvtest::waitUntil([&] { return answered->isFinished(); }, 3000));
    EXPECT_EQ(answered->result(), QVariant(8));

    // Three pending requests end with the time-out marker when the socket goes
    QList<QSharedPointer<ZNetFuture>> pending;
    for (int i = 0; i < 3; ++i) {
        pending << QSharedPointer<ZNetFuture>(new ZNetFuture(30000));
        channel->sendRequest(pending.last(), -101, args(i), false);
    }
    EXPECT_EQ(channel->pendingCount(), 3);
    QSignalSpy broken(connection.data(), &ZConnection::breakDone);
    pair.far->close();
    ASSERT_TRUE(zvtest::waitUntil([&] {
        return std::all_of(pending.begin(), pending.end(), [](const auto &f) { return f->isFinished(); });
    }, 3000));
    for (const auto &future : pending)
        EXPECT_TRUE(future->result() == ZNetFuture::Timeout);
    EXPECT_EQ(broken.count(), 1) << "the error and the disconnection end it once";
    EXPECT_TRUE(zvtest::waitUntil([&] { return connection.isNull(); }, 3000)) << "the connection deletes itself";
}

TEST(RequestIds, RunFromTwoToTheLastThenWrapToOne)
{
    // Ids are (counter mod 999999) + 1 of a process-wide counter
    const int a = ZCommandChannel::nextRequestId();
    const int b = ZCommandChannel::nextRequestId();
    EXPECT_EQ(b, a % 999999 + 1);
    EXPECT_GE(a, 1);
    EXPECT_LE(a, 999999);
}

TEST(Heartbeat, ASilentPeerExpiresOnlyPastTwentySeconds)
{
    qint64 now = 1000;
    ZConnection::setClock([&now] { return now; });
    ZNetData peer;
    ZConnection connection(peer, nullptr);
    now += 20000;
    EXPECT_FALSE(connection.checkExpired()) << "20000 ms is not yet expired";
    now += 1;
    EXPECT_TRUE(connection.checkExpired());
    connection.updateTimer();
    EXPECT_FALSE(connection.checkExpired()) << "a heartbeat starts the count again";
    now += 20001;
    EXPECT_TRUE(connection.checkExpired());
    ZConnection::setClock({});
}
