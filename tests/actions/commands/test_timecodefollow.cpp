// Following an incoming time code on the show model: a time code that jumps into a sequence's
// entry calls its pre-plan onto the output and seeks it to the distance (after the call has
// opened it), a running time code calls each entry it reaches, the offset moves the sequence,
// and only the configured source is followed. A locked show is moved by no time code.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QSignalSpy>
#include <functional>

#include "actions/commands/cmdlock.h"
#include "drivers/external/ltc/ltcdecoder.h"
#include "ltcsignal.h"
#include "drivers/external/midi/mtcparser.h"
#include "preplanfixture.h"
#include "base/core/zcommandmanager.h"
#include "base/core/zexternalcontroltypes.h"
#include "model/media/zmediatypes.h"
#include "actions/commands/cmdopenpreplan.h"
#include "actions/commands/cmdpreplanseek.h"
#include "zvgroupmaster.h"
#include "model/show/zprogramitem.h"
#include "base/core/zsafeobjectregistry.h"
#include "model/project/timecode/ztimecodemanager.h"

namespace timecodefollowtest {

TimeCodePreplan__ entryAt(const QString &resourceId, int second)
{
    TimeCodePreplan__ e;
    e.resourceId = resourceId;
    e.hour = 0;
    e.minute = 0;
    e.second = quint8(second);
    e.millisecond = 0;
    return e;
}

MTCPacket at25(int second, int frame)
{
    MTCPacket p;
    p.fpsType = 1;
    p.sec = quint8(second);
    p.frame = quint8(frame);
    return p;
}

// One event of a time-code source, as its device hands it on
struct TimeEvent
{
    int msgType = 0;
    MTCPacket time;
};

// MIDI time code at 25 fps: a full frame at the start, then quarter frames (a cycle of eight
// tells every second frame), decoded by the input's own parser
QList<TimeEvent> mtcEvents(int second, int frames)
{
    const auto bytes = [](std::initializer_list<int> values) {
        QByteArray message;
        for (int value : values)
            message.append(char(value));
        return message;
    };
    QList<QByteArray> messages;
    messages << bytes({0xf0, 0x7f, 0x7f, 0x01, 0x01, 0x20, 0, second, 0, 0xf7});
    MTCPacket time = at25(second, 0);
    for (int i = 0; i < frames; i += 2) {
        const int pieces[8] = {time.frame & 0x0f, time.frame >> 4, time.sec & 0x0f, time.sec >> 4,
                               time.min & 0x0f,   time.min >> 4,   time.hour & 0x0f, (time.hour >> 4) | (1 << 1)};
        for (int piece = 0; piece < 8; ++piece)
            messages << bytes({0xf1, (piece << 4) | pieces[piece]});
        time.nextFrame();
        time.nextFrame();
    }
    MTCParser parser;
    QList<TimeEvent> events;
    for (const QByteArray &message : messages) {
        parser.parse(message);
        if (!parser.isReady())
            continue;
        parser.clearReady();
        const int type = parser.messageType();
        events << TimeEvent{type, type == MTC_QuarterFrame ? parser.quarterTimeCode() : parser.timeCode()};
    }
    return events;
}

// Linear time code at 25 fps: libltc's samples, read by the input's own decoder
QList<TimeEvent> ltcEvents(int second, int frames)
{
    LtcDecoder::resetRateState();
    LtcDecoder decoder;
    QList<TimeEvent> events;
    for (unsigned char sample : zvtest::ltcSamples(48000, 25, {0, 0, second, 0}, frames)) {
        decoder.feed(sample);
        if (decoder.ready()) {
            events << TimeEvent{0, decoder.time()};
            decoder.clearReady();
        }
    }
    return events;
}

class TimeCodeFollowTest : public commandtest::SwitchCommandTest
{
protected:
    void SetUp() override
    {
        SwitchCommandTest::SetUp();
        ZConfiger::instance()->setConfigValue(QStringLiteral("TimeCodeMode"), 0);
        ZConfiger::instance()->setConfigValue(QStringLiteral("MTCOffset"), 0.0);
        first = makePreplan({storedPack("scene A", {makeMedia(MT_Video, "a")})});
        second = makePreplan({storedPack("scene B", {makeMedia(MT_Video, "b")})});
        TimeCodePreplansOrder__ order;
        order.name = QStringLiteral("show");
        order.guid = QStringLiteral("{5d0c7f3e-1111-4a2b-9c3d-000000000001}");
        order.preplans = {entryAt(first->guid(), 10), entryAt(second->guid(), 20)};
        manager->clearTimeCodePreplans();
        manager->addTimeCodePreplansOrder(order);
        manager->setCurrentUseOrderIndex(0);
        // The open of a called pre-plan takes what the machine gives it: the seek waits for it
        manager->setSeekWait(120000);
        m_clock.start();
    }
    void TearDown() override
    {
        ZConfiger::instance()->setConfigValue(QStringLiteral("RT_Locked"), false);
        // The source of either mode ends: an end of the other mode's source is not heard, and
        // a manager left following would not tell the next test's first time at once
        for (const int mode : {0, 1}) {
            ZConfiger::instance()->setConfigValue(QStringLiteral("TimeCodeMode"), mode);
            if (mode == 1)
                manager->followTimeCode(ECD_AudioIn, 2, MTCPacket{-1, 0, 0, 0, 0});
            else
                manager->followTimeCode(ECD_MidiIn, MTC_Stop, MTCPacket{-1, 255, 255, 255, 255});
        }
        EXPECT_FALSE(manager->isFollowing());
        manager->clearTimeCodePreplans();
        manager->setSeekWait(ZTimeCodeManager::SeekWaitMs);
        SwitchCommandTest::TearDown();
    }
    // Waits while the source goes on telling the time (a source that goes quiet is no longer
    // followed)
    bool holding(const std::function<bool()> &done, int timeoutMs = 60000)
    {
        return zvtest::waitUntil(
            [&] {
                manager->followTimeCode(m_device, m_device == ECD_MidiIn ? MTC_Frame : 0, m_held);
                return done();
            },
            timeoutMs);
    }
    void hold(int device, const MTCPacket &time)
    {
        m_device = device;
        m_held = time;
    }
    // Whether the output shows a program of that name, once it does
    bool outputShows(const QString &name)
    {
        return holding([&] {
            for (ZProgramItem *program : output->programList()) {
                if (program->getName() == name)
                    return true;
            }
            return false;
        });
    }
    bool switchEnded()
    {
        return holding([] { return ZSwitchDetector::instance()->canSwitch(); });
    }
    // Feeds the events one a turn of the event loop, then holds the last time
    bool feed(const QList<TimeEvent> &events)
    {
        int next = 0;
        const bool fed = zvtest::waitUntil(
            [&] {
                if (next >= events.size())
                    return true;
                manager->followTimeCode(m_device, events.at(next).msgType, events.at(next).time);
                const int type = events.at(next).msgType;
                if (m_device == ECD_AudioIn ? type == 0 : type == MTC_Frame || type == MTC_FullFrame)
                    m_held = events.at(next).time;
                ++next;
                return false;
            },
            60000);
        return fed;
    }
    // Locks or unlocks the show as the operator does, by the lock command
    bool lock(bool locked)
    {
        ZCMD::postCommand(QSharedPointer<CmdImpl::GlobalCtrl::Lock>::create(locked));
        return holding([locked] { return ZConfiger::instance()->getConfigBool(QStringLiteral("RT_Locked")) == locked; });
    }
    QStringList seeks() const
    {
        QStringList found;
        for (const QString &call : programCalls()) {
            if (call.contains(QLatin1String(".Seek(")))
                found << call;
        }
        return found;
    }

    ZTimeCodeManager *manager = ZTimeCodeManager::instance();
    ZPrePlanMediaItem *first = nullptr;
    ZPrePlanMediaItem *second = nullptr;
    int m_device = ECD_MidiIn;
    MTCPacket m_held;
    // Started before the first time code: no seek goes further than the time run since
    QElapsedTimer m_clock;
};

} // namespace timecodefollowtest

using namespace timecodefollowtest;

TEST_F(TimeCodeFollowTest, AJumpCallsTheEntryItFallsInAndSeeksItThenARunningCodeCallsTheNext)
{
    // The calls and seeks this host makes reach its slave, a second client on 127.0.0.1
    ZvGroupSlave slave;
    ASSERT_TRUE(slave.ready());
    QSignalSpy texts(manager, &ZTimeCodeManager::timeCodeStringChanged);
    // Five seconds into the first entry
    manager->followTimeCode(ECD_MidiIn, MTC_FullFrame, at25(15, 0));
    hold(ECD_MidiIn, at25(15, 0));
    EXPECT_TRUE(manager->isFollowing());
    ASSERT_FALSE(texts.isEmpty());
    EXPECT_EQ(texts.first().at(0).toInt(), 0);
    EXPECT_EQ(texts.first().at(1).toString(), QStringLiteral("00:00:15:000"));
    ASSERT_TRUE(outputShows(QStringLiteral("scene A")));
    // Once open, the called copy is sought to the distance (and the time the call took)
    ASSERT_TRUE(holding([&] { return slave.receivedTypes().contains(CmdImpl::Preplan::PreplanSeek::TypeId); }));
    ASSERT_TRUE(holding([&] { return !seeks().isEmpty(); }));
    const QString seek = seeks().first();
    const qint64 position = seek.section('(', 1).section(',', 0, 0).toLongLong();
    EXPECT_GE(position, 5000) << qPrintable(seek);
    EXPECT_LE(position, 5000 + m_clock.elapsed()) << qPrintable(seek);
    ASSERT_TRUE(switchEnded());

    // Running on frame by frame: the second entry is called once, at its moment, and not sought
    slave.received.clear();
    MTCPacket time = at25(15, 0);
    for (int i = 0; i < 5 * 25 + 3; ++i) {
        time.nextFrame();
        manager->followTimeCode(ECD_MidiIn, MTC_Frame, time);
    }
    hold(ECD_MidiIn, time);
    ASSERT_TRUE(outputShows(QStringLiteral("scene B")));
    ASSERT_TRUE(switchEnded());
    holding([] { return false; }, 300);
    EXPECT_FALSE(slave.receivedTypes().contains(CmdImpl::Preplan::PreplanSeek::TypeId));
    EXPECT_EQ(slave.receivedTypes().count(CmdImpl::UserCommand::OpenPreplan::TypeId), 1);
    EXPECT_EQ(manager->currentPreplan(), second);

    // Stop ends the following
    manager->followTimeCode(ECD_MidiIn, MTC_Stop, MTCPacket{-1, 255, 255, 255, 255});
    EXPECT_FALSE(manager->isFollowing());
    // So does a source that goes quiet
    manager->followTimeCode(ECD_MidiIn, MTC_FullFrame, at25(20, 10));
    ASSERT_TRUE(manager->isFollowing());
    EXPECT_TRUE(zvtest::waitUntil([&] { return !manager->isFollowing(); }, 5000));
}

// A call that waits behind another pre-plan's cut is sought once it has opened: the wait for the
// copy covers the time before the call's command has made it
TEST_F(TimeCodeFollowTest, ACallWaitingBehindAnotherCutIsSoughtOnceItOpens)
{
    ZvGroupSlave slave;
    ASSERT_TRUE(slave.ready());
    // A time before every entry: followed, nothing called
    manager->followTimeCode(ECD_MidiIn, MTC_FullFrame, at25(5, 0));
    hold(ECD_MidiIn, at25(5, 0));
    ASSERT_TRUE(manager->isFollowing());
    // The second pre-plan's cut runs first; the first's call waits behind it
    manager->invokePreplan(second->guid(), ZSafeObjectRegistry::createGuid());
    manager->seekPreplan(first->guid(), 3000);
    ASSERT_TRUE(outputShows(QStringLiteral("scene B")));
    ASSERT_TRUE(outputShows(QStringLiteral("scene A")));
    ASSERT_TRUE(holding([&] { return slave.receivedTypes().contains(CmdImpl::Preplan::PreplanSeek::TypeId); }));
    ASSERT_TRUE(holding([&] { return !seeks().isEmpty(); }));
    const qint64 position = seeks().first().section('(', 1).section(',', 0, 0).toLongLong();
    EXPECT_GE(position, 3000);
    EXPECT_LE(position, 3000 + m_clock.elapsed());
    ASSERT_TRUE(switchEnded());
}

TEST_F(TimeCodeFollowTest, TheOffsetMovesTheSequenceAndOnlyTheConfiguredSourceIsFollowed)
{
    // Linear time code while MIDI time code is the source: not followed
    manager->followTimeCode(ECD_AudioIn, 0, at25(20, 0));
    EXPECT_FALSE(manager->isFollowing());
    // Invalid times and events without a time neither
    manager->followTimeCode(ECD_MidiIn, MTC_FullFrame, at25(60, 0));
    manager->followTimeCode(ECD_MidiIn, MTC_QuarterFrame, at25(20, 0));
    manager->followTimeCode(ECD_MidiIn, MTC_Start, MTCPacket{-1, 255, 255, 255, 255});
    EXPECT_FALSE(manager->isFollowing());

    // Linear time code as the source, 10 s of offset: 00:00:12 is the second entry's 2 s
    ZConfiger::instance()->setConfigValue(QStringLiteral("TimeCodeMode"), 1);
    ZConfiger::instance()->setConfigValue(QStringLiteral("MTCOffset"), 10000.7);
    QSignalSpy texts(manager, &ZTimeCodeManager::timeCodeStringChanged);
    manager->followTimeCode(ECD_MidiIn, MTC_FullFrame, at25(12, 0));
    EXPECT_FALSE(manager->isFollowing()) << "MIDI time code is not the source now";
    manager->followTimeCode(ECD_AudioIn, 0, at25(12, 0));
    hold(ECD_AudioIn, at25(12, 0));
    ASSERT_TRUE(manager->isFollowing());
    ASSERT_FALSE(texts.isEmpty());
    EXPECT_EQ(texts.first().at(0).toInt(), 1);
    EXPECT_EQ(texts.first().at(1).toString(), QStringLiteral("00:00:22:000"));
    ASSERT_TRUE(outputShows(QStringLiteral("scene B")));
    ASSERT_TRUE(holding([&] { return !seeks().isEmpty(); }));
    const qint64 position = seeks().first().section('(', 1).section(',', 0, 0).toLongLong();
    EXPECT_GE(position, 2000);
    EXPECT_LE(position, 2000 + m_clock.elapsed());
    ASSERT_TRUE(switchEnded());
    // The loss of linear time code ends the following
    manager->followTimeCode(ECD_AudioIn, 2, MTCPacket{-1, 0, 0, 0, 0});
    EXPECT_FALSE(manager->isFollowing());
}

// A time-code source: its device, its "TimeCodeMode", and its events from a second on
struct SourceCase
{
    const char *name;
    int device;
    int mode;
    QList<TimeEvent> (*events)(int second, int frames);
};

class TimeCodeLockTest : public TimeCodeFollowTest, public ::testing::WithParamInterface<SourceCase>
{
};

// While the show is locked, the time code is still told but calls and seeks nothing; unlocked,
// the entry the running time is in is called and sought again
TEST_P(TimeCodeLockTest, ALockedShowIsNotMovedAndAnUnlockedOneFollowsAgain)
{
    const SourceCase c = GetParam();
    ZConfiger::instance()->setConfigValue(QStringLiteral("TimeCodeMode"), c.mode);
    m_device = c.device;
    // 00:00:14 to 00:00:24: into the first entry, past the second's moment
    const QList<TimeEvent> events = c.events(14, 10 * 25);
    ASSERT_GT(events.size(), 200);
    int split = 0;
    while (split < events.size() && !(events.at(split).time.sec >= 21 && events.at(split).time.isValid()))
        ++split;
    ASSERT_LT(split, events.size());
    ASSERT_TRUE(lock(true));
    QSignalSpy texts(manager, &ZTimeCodeManager::timeCodeStringChanged);

    ASSERT_TRUE(feed(events.mid(0, split)));
    ASSERT_TRUE(manager->isFollowing());
    EXPECT_EQ(manager->currentTimeCode().sec, 20) << "the last time of the locked part";
    // A jump is sought ChaseSettleMs after it settles: the time is told many times past that
    const int told = texts.size();
    ASSERT_TRUE(holding([&] { return texts.size() >= told + 2 * ZTimeCodeManager::ChaseSettleMs / ZTimeCodeManager::TextIntervalMs + 2; }));
    EXPECT_TRUE(texts.last().at(1).toString().startsWith(QStringLiteral("00:00:20"))) << qPrintable(texts.last().at(1).toString());
    EXPECT_TRUE(output->programList().isEmpty());
    EXPECT_TRUE(seeks().isEmpty()) << qPrintable(seeks().join(' '));
    EXPECT_EQ(manager->currentPreplan(), nullptr);

    // Unlocked (the time held at 00:00:20:24 meanwhile): the running time calls the entry it is in
    // and seeks it to the distance
    ASSERT_TRUE(lock(false));
    ASSERT_TRUE(feed(events.mid(split)));
    ASSERT_TRUE(outputShows(QStringLiteral("scene B")));
    ASSERT_TRUE(holding([&] { return !seeks().isEmpty(); }));
    const qint64 position = seeks().first().section('(', 1).section(',', 0, 0).toLongLong();
    EXPECT_GE(position, 960);
    EXPECT_LE(position, 960 + m_clock.elapsed());
    EXPECT_EQ(manager->currentPreplan(), second);
    ASSERT_TRUE(switchEnded());
}

INSTANTIATE_TEST_SUITE_P(Sources, TimeCodeLockTest,
                         ::testing::Values(SourceCase{"MidiTimeCode", ECD_MidiIn, 0, mtcEvents},
                                           SourceCase{"LinearTimeCode", ECD_AudioIn, 1, ltcEvents}),
                         [](const ::testing::TestParamInfo<SourceCase> &info) { return std::string(info.param.name); });
