// MIDI timecode sent for a followed pre-plan or program file through the program's real MIDI
// output: a receiver program on the test's JACK server records what arrives. Start, Continue and
// Stop follow the play states, full frames mark where the time is set, and the quarter frames of
// each cycle tell the running time.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QSignalSpy>
#include <atomic>

#include "externalfixture.h"
#include "model/project/timecode/mtcpacket.h"
#include "mtcreceivertest.h"
#include "model/media/st_preplanmediastru.h"
#include "platform/zconfig/zconfiger.h"
#include "drivers/external/dmx/zdmx.h"
#include "drivers/external/midi/zmiditimecodesender.h"
#include "model/project/preplan/zpreplanmediaitem.h"
#include "base/core/zsafeobjectregistry.h"
#include "zvtestenv.h"

using namespace externaltest;

namespace {

using mtctest::cycleTimes;
using mtctest::withoutLoopProbes;

int countOf(const QList<QByteArray> &messages, const QByteArray &wanted)
{
    return int(std::count(messages.begin(), messages.end(), wanted));
}

class MtcSender : public mtctest::MtcReceiverTest<ExternalControlTest>
{
protected:
    void beforeExternalControl() override { ZDmx::setListenPort(0); }
    // Waits until the message has come n times.
    bool waitForCount(const QByteArray &message, int n)
    {
        return zvtest::waitUntil([&] { return countOf(receiver->messages(), message) >= n; }, 5000);
    }
};

TEST_F(MtcSender, APrePlanMarkedToSendTellsItsStatesAndItsRunningTime)
{
    ZConfiger::instance()->setConfigValue(QStringLiteral("MTCOutObj"), 0);
    ZConfiger::instance()->setConfigValue(QStringLiteral("MTCOutFPS"), 1);
    auto *preplan = new ZPrePlanMediaItem(ZSafeObjectRegistry::createGuid(), ZDataPack(), QStringLiteral("开场"),
                                          nullptr, 0);
    // Starting at 01:00:02.000
    preplan->setTimeCodeSend(true, 3602000);
    ZMidiTimeCodeSender sender;
    QSignalSpy texts(&sender, &ZMidiTimeCodeSender::timeCodeSendString);
    QSignalSpy enabled(&sender, &ZMidiTimeCodeSender::timeCodeSendEnable);
    sender.followPreplan(preplan);

    // The running time from just before the play: no cycle heard by then tells a later time (a
    // bound of the time since the start, however long the sender took to its first cycle)
    QElapsedTimer sincePlay;
    sincePlay.start();
    sender.onPreplanStateChanged(TCSnd_Playing);
    ASSERT_TRUE(receiver->waitFor(mtcStartMessage()));
    ASSERT_TRUE(waitForCycles(1));
    const qint64 playedWhenHeard = sincePlay.elapsed();
    ASSERT_TRUE(waitForCycles(6)) << receiver->messages().size() << " messages";
    EXPECT_TRUE(enabled.count() >= 1 && enabled.first().first().toBool());
    const QList<MTCPacket> times = cycleTimes(receiver->messages());
    // 25 fps from the start offset on, never back
    EXPECT_EQ(times.first().fpsType, 1);
    EXPECT_EQ(times.first().hour, 1);
    EXPECT_EQ(times.first().min, 0);
    EXPECT_EQ(times.first().sec, 2);
    EXPECT_LE(times.first().totalFrames(), MTCPacket::fromMilliseconds(1, 3602000 + playedWhenHeard).totalFrames())
        << "frame " << int(times.first().frame) << ", heard " << playedWhenHeard << " ms after the play";
    for (int i = 1; i < times.size(); ++i)
        EXPECT_GT(times.at(i).totalFrames(), times.at(i - 1).totalFrames());
    // The texts tell the sent times
    EXPECT_TRUE(zvtest::waitUntil([&] { return texts.count() >= 2; }, 2000));
    EXPECT_TRUE(texts.last().first().toString().startsWith(QStringLiteral("01:00:02:")))
        << texts.last().first().toString().toStdString();

    // Paused: Stop, and no more quarter frames
    sender.onPreplanStateChanged(TCSnd_Paused);
    ASSERT_TRUE(receiver->waitFor(mtcStopMessage()));
    zvtest::waitUntil([] { return false; }, 100);
    const int afterPause = receiver->messages().size();
    zvtest::waitUntil([] { return false; }, 200);
    EXPECT_EQ(receiver->messages().size(), afterPause);
    const MTCPacket pausedAt = cycleTimes(receiver->messages()).last();

    // Played on: Continue, and the time goes on from where it paused
    receiver->clear();
    sender.onPreplanStateChanged(TCSnd_Playing);
    ASSERT_TRUE(receiver->waitFor(mtcContinueMessage()));
    EXPECT_EQ(countOf(receiver->messages(), mtcStartMessage()), 0);
    ASSERT_TRUE(waitForCycles(2));
    const MTCPacket resumed = cycleTimes(receiver->messages()).first();
    EXPECT_GE(resumed.totalFrames(), pausedAt.totalFrames());
    EXPECT_LE(resumed.totalFrames(), pausedAt.totalFrames() + 3);

    // Stopped: the full frame of the start offset, Stop, and the offset as text
    receiver->clear();
    sender.onPreplanStateChanged(TCSnd_Stopped);
    const QByteArray offsetFrame = QByteArray::fromHex("f07f7f0101210002" "00f7");
    ASSERT_TRUE(receiver->waitFor(offsetFrame));
    ASSERT_TRUE(receiver->waitFor(mtcStopMessage()));
    const QList<QByteArray> stopped = receiver->messages();
    EXPECT_LT(stopped.indexOf(offsetFrame), stopped.indexOf(mtcStopMessage()));
    // The stop's text comes through the worker after its timers stopped, behind a running time it
    // may still have queued: the last text becomes the offset
    EXPECT_TRUE(zvtest::waitUntil([&] { return texts.last().first().toString() == QStringLiteral("01:00:02:000"); }, 2000))
        << texts.last().first().toString().toStdString();

    // Played again after the stop: Start
    receiver->clear();
    sender.onPreplanStateChanged(TCSnd_Playing);
    ASSERT_TRUE(receiver->waitFor(mtcStartMessage()));
    ASSERT_TRUE(waitForCycles(1));
    EXPECT_EQ(cycleTimes(receiver->messages()).first().sec, 2);

    // The pre-plan deleted while it plays: the quarter frames end and sending is off
    enabled.clear();
    delete preplan;
    ASSERT_TRUE(zvtest::waitUntil([&] { return !enabled.isEmpty(); }, 2000));
    EXPECT_FALSE(enabled.last().first().toBool());
    zvtest::waitUntil([] { return false; }, 100);
    const int afterDelete = receiver->messages().size();
    zvtest::waitUntil([] { return false; }, 200);
    EXPECT_EQ(receiver->messages().size(), afterDelete);
}

TEST_F(MtcSender, OnlyTheObjectKindChosenAndMarkedSends)
{
    auto *preplan = new ZPrePlanMediaItem(ZSafeObjectRegistry::createGuid(), ZDataPack(), QStringLiteral("颁奖"),
                                          nullptr, 0);
    ZMidiTimeCodeSender sender;
    sender.followPreplan(preplan);
    // Marked, but program files chosen
    preplan->setTimeCodeSend(true, 0);
    ZConfiger::instance()->setConfigValue(QStringLiteral("MTCOutObj"), 1);
    sender.onPreplanStateChanged(TCSnd_Playing);
    sender.onPreplanStateChanged(TCSnd_Stopped);
    // Pre-plans chosen, but not marked
    ZConfiger::instance()->setConfigValue(QStringLiteral("MTCOutObj"), 0);
    preplan->setTimeCodeSend(false, 0);
    sender.onPreplanStateChanged(TCSnd_Playing);
    EXPECT_FALSE(zvtest::waitUntil([&] { return !withoutLoopProbes(receiver->messages()).isEmpty(); }, 300));
    delete preplan;
}

TEST_F(MtcSender, AProgramFileSendsWholeCyclesAtThirtyFramesAndItsStopOffset)
{
    ZConfiger::instance()->setConfigValue(QStringLiteral("MTCOutObj"), 1);
    ZConfiger::instance()->setConfigValue(QStringLiteral("MTCOutFPS"), 3);
    auto *file = new ZPrePlanMediaItem(ZSafeObjectRegistry::createGuid(), ZDataPack(), QStringLiteral("片头"),
                                       nullptr, 0);
    // The file plays from 10.5 s, and its timecode starts at 00:10:00
    std::atomic<qint64> since{-1};
    QElapsedTimer clock;
    clock.start();
    ZMidiTimeCodeSender sender;
    QSignalSpy texts(&sender, &ZMidiTimeCodeSender::timeCodeSendString);
    sender.followProgFile(
        file,
        [&] {
            const qint64 start = since.load();
            return start < 0 ? 10500 : 10500 + clock.elapsed() - start;
        },
        600000);

    sender.onProgFileStateChanged(2);
    // Opened: the full frame of 00:10:10.500 at 30 fps (rate bits 3)
    ASSERT_TRUE(receiver->waitFor(QByteArray::fromHex("f07f7f010160" "0a0a0ff7")))
        << (receiver->messages().isEmpty() ? std::string("nothing") : receiver->messages().first().toHex().toStdString());
    EXPECT_EQ(texts.last().first().toString(), QStringLiteral("00:10:10:500"));
    since = clock.elapsed();
    sender.onProgFileStateChanged(9);
    ASSERT_TRUE(receiver->waitFor(mtcStartMessage()));
    ASSERT_TRUE(waitForCycles(5));
    const QList<MTCPacket> times = cycleTimes(receiver->messages());
    for (const MTCPacket &t : times) {
        EXPECT_EQ(t.fpsType, 3);
        EXPECT_EQ(t.min, 10);
    }
    // Every cycle goes whole: a new one only two frames on
    for (int i = 1; i < times.size(); ++i)
        EXPECT_GE(times.at(i).totalFrames() - times.at(i - 1).totalFrames(), 2);

    // Stopped: Stop, and the start offset as text
    sender.onProgFileStateChanged(13);
    ASSERT_TRUE(receiver->waitFor(mtcStopMessage()));
    // (the stop's text comes back through the worker's thread, after every running time it sent)
    EXPECT_TRUE(zvtest::waitUntil([&] { return texts.last().first().toString() == QStringLiteral("00:10:00:000"); }, 10000))
        << texts.last().first().toString().toStdString();
    delete file;
}

} // namespace
