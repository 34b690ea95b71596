// The MIDI input device's messages fed byte by byte as the port threads hand them on: channel
// filtering and key texts, MIDI timecode decoding (full frames, quarter frames, transport
// messages, system reset); the MIDI output's timecode messages, its timecode port choice and its
// loopback test.

#include <QSignalSpy>
#include <atomic>
#include <thread>

#include "externalfixture.h"
#include "model/project/timecode/mtcpacket.h"
#include "drivers/external/midi/mtcparser.h"
#include "platform/zconfig/zconfiger.h"
#include "drivers/external/midi/zmidiin.h"
#include "drivers/external/midi/zmidiout.h"
#include "drivers/external/midi/zqfmframeworker.h"
#include "zvtestenv.h"

using namespace externaltest;

namespace {

QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray data;
    for (int value : values)
        data.append(char(value));
    return data;
}

struct TimeEvent
{
    int type;
    int fps;
    int hour, min, sec, frame;
    bool operator==(const TimeEvent &other) const
    {
        return type == other.type && fps == other.fps && hour == other.hour && min == other.min && sec == other.sec
            && frame == other.frame;
    }
};

std::ostream &operator<<(std::ostream &out, const TimeEvent &e)
{
    return out << e.type << " " << e.fps << " " << e.hour << ":" << e.min << ":" << e.sec << ":" << e.frame;
}

QList<TimeEvent> timeEvents(const QSignalSpy &spy)
{
    QList<TimeEvent> events;
    for (const QList<QVariant> &args : spy)
        events.append({args.at(2).toInt(), args.at(3).toInt(), args.at(4).toInt(), args.at(5).toInt(),
                       args.at(6).toInt(), args.at(7).toInt()});
    return events;
}

// The eight quarter-frame messages of a time.
QList<QByteArray> quarterFrames(const MTCPacket &time)
{
    QList<QByteArray> messages;
    for (int piece = 0; piece < 8; ++piece)
        messages.append(mtcQuarterFrameMessage(time, piece));
    return messages;
}

class MidiInput : public ExternalControlTest
{
protected:
    void SetUp() override
    {
        ExternalControlTest::SetUp();
        ZConfiger *config = ZConfiger::instance();
        config->setConfigValue(QStringLiteral("MidiAllChn"), true);
        config->setConfigValue(QStringLiteral("MidiUsedChn"), 0);
        config->setConfigValue(QStringLiteral("TimeCodeMode"), 0);
        config->setConfigValue(QStringLiteral("MTCDeviceName"), QStringLiteral("clock"));
        config->setConfigValue(QStringLiteral("MTCOutDevs"), QString());
    }
    void TearDown() override
    {
        ZMidiIn::instance()->updatePorts({});
        ExternalControlTest::TearDown();
    }
    // A message of the listed port of that name, by its index as RtMidi's callback gives it
    void feed(const QString &port, const QByteArray &message)
    {
        ZMidiIn *in = ZMidiIn::instance();
        if (!kPorts.contains(port) || in->portName(kPorts.indexOf(port)) != port)
            in->updatePorts(kPorts);
        in->receiveMessage(kPorts.indexOf(port), message);
    }

    const QStringList kPorts{"pads:out", "clock:mtc", "other:out", "X:in", "Y:in"};
};

} // namespace

TEST_F(MidiInput, ChannelMessagesBecomeKeyedActionsOfTheAcceptedChannels)
{
    QSignalSpy spy(ZMidiIn::instance(), &ZExternalControlDevice::controlAction);
    feed(QStringLiteral("pads:out"), bytes({0x90, 0x3C, 0x64}));
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).value<ECD_Type>(), ECD_MidiIn);
    EXPECT_EQ(spy.at(0).at(1), ECD_ID(0)) << "the port's index";
    EXPECT_EQ(spy.at(0).at(2).toString(), QStringLiteral("1/C0"));
    EXPECT_EQ(spy.at(0).at(3).toInt(), 100);
    EXPECT_EQ(spy.at(0).at(4).toByteArray(), bytes({0x90, 0x3C, 0x64}));
    const struct
    {
        QByteArray message;
        const char *key;
        int value;
    } keyed[] = {
        {bytes({0x99, 61, 1}), "10/C#0", 1},   {bytes({0xB3, 0x07, 0x7F}), "4/CC7", 127},
        {bytes({0x80, 0, 0x20}), "1/C-5", 32}, {bytes({0x90, 127, 0}), "1/G5", 0},
        {bytes({0x90, 60, 5, 7}), "1/C0", 5},
    };
    for (const auto &entry : keyed) {
        spy.clear();
        feed(QStringLiteral("pads:out"), entry.message);
        ASSERT_EQ(spy.count(), 1) << entry.key;
        EXPECT_EQ(spy.at(0).at(2).toString(), QLatin1String(entry.key));
        EXPECT_EQ(spy.at(0).at(3).toInt(), entry.value);
        EXPECT_EQ(spy.at(0).at(4).toByteArray().size(), 3);
    }
    // Controller 15, program change, pitch bend, pressure and two-byte messages: nothing
    spy.clear();
    for (const QByteArray &message : {bytes({0xB0, 0x0F, 0x40}), bytes({0xC0, 5}), bytes({0xE0, 0, 0x40}),
                                      bytes({0xA0, 60, 3}), bytes({0xD0, 9}), bytes({0x90, 60}), QByteArray()})
        feed(QStringLiteral("pads:out"), message);
    EXPECT_EQ(spy.count(), 0);

    // One channel only
    ZConfiger::instance()->setConfigValue(QStringLiteral("MidiAllChn"), false);
    ZConfiger::instance()->setConfigValue(QStringLiteral("MidiUsedChn"), 1);
    feed(QStringLiteral("pads:out"), bytes({0x91, 0x3C, 0x64}));
    EXPECT_EQ(spy.count(), 0);
    feed(QStringLiteral("pads:out"), bytes({0x90, 0x3C, 0x64}));
    EXPECT_EQ(spy.count(), 1);
}

// RtMidi's thread reads the channel settings while the operator changes them on the main thread:
// it reads values held for it (a settings store read there would race with the write), and each
// change reaches it at once.
TEST_F(MidiInput, TheCallbackThreadFollowsChannelChangesWithoutReadingTheSettingsStore)
{
    ZMidiIn *in = ZMidiIn::instance();
    in->updatePorts(kPorts);
    ZConfiger *config = ZConfiger::instance();
    config->setConfigValue(QStringLiteral("MidiAllChn"), false);
    std::atomic<bool> running{true};
    std::atomic<int> fed{0};
    std::thread callback([&] {
        while (running.load()) {
            in->receiveMessage(0, bytes({0x92, 0x3C, 0x64}));
            fed.fetch_add(1);
        }
    });
    for (int i = 0; i < 200; ++i)
        config->setConfigValue(QStringLiteral("MidiUsedChn"), 1 + i % 16);
    while (fed.load() < 200)
        std::this_thread::yield();
    running.store(false);
    callback.join();
    // Channel 3 taken, then refused, as the last setting says
    QCoreApplication::processEvents();
    QSignalSpy spy(in, &ZExternalControlDevice::controlAction);
    config->setConfigValue(QStringLiteral("MidiUsedChn"), 3);
    std::thread([&] { in->receiveMessage(0, bytes({0x92, 0x3C, 0x64})); }).join();
    config->setConfigValue(QStringLiteral("MidiUsedChn"), 4);
    std::thread([&] { in->receiveMessage(0, bytes({0x92, 0x3C, 0x64})); }).join();
    ASSERT_TRUE(zvtest::waitUntil([&] { return spy.count() >= 1; }, 5000));
    QCoreApplication::processEvents();
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(2).toString(), QStringLiteral("3/C0"));
}

TEST_F(MidiInput, FullFramesAndTransportMessagesOfTheTimecodePortBecomeEvents)
{
    QSignalSpy spy(ZMidiIn::instance(), &ZExternalControlDevice::timecodeAction);
    const QByteArray full = bytes({0xF0, 0x7F, 0x7F, 0x01, 0x01, 0x61, 0x1E, 0x2D, 0x0C, 0xF7});
    feed(QStringLiteral("clock:mtc"), full);
    feed(QStringLiteral("clock:mtc"), bytes({0xF0, 0x7F, 0x00, 0x01, 0x01, 0x61, 0x1E, 0x2D, 0x0C, 0xF7}));
    for (int b : {0xFA, 0xFB, 0xFC})
        feed(QStringLiteral("clock:mtc"), bytes({b}));
    EXPECT_EQ(timeEvents(spy), (QList<TimeEvent>{{2, 3, 1, 30, 45, 12},
                                                 {3, -1, 255, 255, 255, 255},
                                                 {4, -1, 255, 255, 255, 255},
                                                 {5, -1, 255, 255, 255, 255}}));
    // Another port, or another timecode mode: nothing but the system reset, from any port
    spy.clear();
    feed(QStringLiteral("other:out"), full);
    ZConfiger::instance()->setConfigValue(QStringLiteral("TimeCodeMode"), 1);
    feed(QStringLiteral("clock:mtc"), full);
    feed(QStringLiteral("other:out"), bytes({0xFF}));
    EXPECT_EQ(timeEvents(spy), (QList<TimeEvent>{{6, -1, 255, 255, 255, 255}}));
    // Out of range: decoded, not told
    spy.clear();
    ZConfiger::instance()->setConfigValue(QStringLiteral("TimeCodeMode"), 0);
    feed(QStringLiteral("clock:mtc"), bytes({0xF0, 0x7F, 0x7F, 0x01, 0x01, 0x61, 0x1E, 0x2D, 30, 0xF7}));
    feed(QStringLiteral("clock:mtc"), bytes({0xF0, 0x7F, 0x7F, 0x01, 0x01, 0x78, 0x00, 0x00, 0x00, 0xF7}));
    EXPECT_TRUE(spy.isEmpty());
}

TEST_F(MidiInput, QuarterFramesGiveThreePositionsAndOneFramePerFrame)
{
    QSignalSpy spy(ZMidiIn::instance(), &ZExternalControlDevice::timecodeAction);
    // A first set for 00:00:10:04 at 25 fps, then the next set (frame 6, as a sender two frames on)
    for (const QByteArray &message : quarterFrames({1, 0, 0, 10, 4}))
        feed(QStringLiteral("clock:mtc"), message);
    ASSERT_FALSE(spy.isEmpty());
    EXPECT_EQ(timeEvents(spy).last(), (TimeEvent{1, 1, 0, 0, 10, 4}));
    spy.clear();
    for (const QByteArray &message : quarterFrames({1, 0, 0, 10, 6}))
        feed(QStringLiteral("clock:mtc"), message);
    EXPECT_EQ(timeEvents(spy), (QList<TimeEvent>{{0, 1, 0, 0, 10, 16},
                                                 {0, 1, 0, 0, 10, 17},
                                                 {0, 1, 0, 0, 10, 18},
                                                 {1, 1, 0, 0, 10, 5},
                                                 {0, 1, 0, 0, 10, 20},
                                                 {0, 1, 0, 0, 10, 21},
                                                 {0, 1, 0, 0, 10, 22},
                                                 {1, 1, 0, 0, 10, 6}}));
}

TEST(MtcPacket, FramesRollOverAtTheRateAndTheHourIsNotWrapped)
{
    const struct
    {
        MTCPacket from;
        MTCPacket to;
    } cases[] = {
        {{0, 0, 0, 59, 23}, {0, 0, 1, 0, 0}}, {{1, 0, 0, 0, 23}, {1, 0, 0, 0, 24}},
        {{1, 0, 0, 0, 24}, {1, 0, 0, 1, 0}},  {{2, 0, 0, 0, 29}, {2, 0, 0, 1, 0}},
        {{3, 1, 59, 59, 29}, {3, 2, 0, 0, 0}}, {{0, 23, 59, 59, 23}, {0, 24, 0, 0, 0}},
    };
    for (const auto &entry : cases) {
        MTCPacket time = entry.from;
        time.nextFrame();
        EXPECT_TRUE(time == entry.to) << int(time.hour) << ":" << int(time.min) << ":" << int(time.sec) << ":"
                                      << int(time.frame);
    }
    EXPECT_FALSE((MTCPacket{0, 24, 0, 0, 0}).isValid());
    EXPECT_TRUE((MTCPacket{3, 23, 59, 59, 29}).isValid());
    EXPECT_FALSE((MTCPacket{-1, 0, 0, 0, 0}).isValid());
    EXPECT_TRUE((MTCPacket{3, 0, 0, 0, 119}).isValid(120));
}

TEST(MtcMessages, BuildTheFullFrameAndTheQuarterFramePieces)
{
    EXPECT_EQ(mtcFullFrameMessage({1, 10, 20, 30, 12}), bytes({0xF0, 0x7F, 0x7F, 0x01, 0x01, 0x2A, 0x14, 0x1E, 0x0C, 0xF7}));
    EXPECT_EQ(mtcQuarterFrameMessage({3, 17, 0, 0, 0}, 7), bytes({0xF1, 0x77}));
    EXPECT_EQ(mtcQuarterFrameMessage({3, 0, 0, 0, 29}, 0), bytes({0xF1, 0x0D}));
    EXPECT_EQ(mtcQuarterFrameMessage({3, 0, 0, 0, 29}, 1), bytes({0xF1, 0x11}));
    EXPECT_EQ(mtcQuarterFrameMessage({3, 0, 0, 0, 29}, 8), bytes({0xF1}));
    EXPECT_EQ(mtcStartMessage() + mtcContinueMessage() + mtcStopMessage(), bytes({0xFA, 0xFB, 0xFC}));
    // What the sender writes, the parser reads back
    MTCParser parser;
    parser.parse(mtcFullFrameMessage({2, 5, 6, 7, 8}));
    ASSERT_TRUE(parser.isReady());
    EXPECT_EQ(parser.messageType(), 2);
    EXPECT_TRUE(parser.timeCode() == (MTCPacket{2, 5, 6, 7, 8}));
}

TEST_F(MidiInput, OutputsKeepTheChosenTimecodePortsAndSkipLoopbacks)
{
    ZMidiOut *out = ZMidiOut::instance();
    QMap<QString, QList<QByteArray>> sent;
    for (const char *name : {"A", "B", "a", "X"}) {
        const QString id = QStringLiteral("%1:port").arg(QLatin1String(name));
        out->addPort(id, QLatin1String(name), [&sent, id](const QByteArray &message, QString *) {
            sent[id].append(message);
            return true;
        });
        out->open(id);
    }
    const QStringList ids{"A:port", "B:port", "a:port", "X:port"};

    // The loop test: the reset comes back on the input port named X only
    out->midiOutloopTest();
    for (const QString &id : ids)
        EXPECT_EQ(sent.value(id), QList<QByteArray>{bytes({0xFF})}) << qPrintable(id);
    feed(QStringLiteral("X:in"), bytes({0xFF}));
    feed(QStringLiteral("Y:in"), bytes({0xFF}));
    EXPECT_TRUE(out->isLoopback(QStringLiteral("X:port")));
    EXPECT_FALSE(out->isLoopback(QStringLiteral("A:port")));
    sent.clear();
    out->sendNoteMessage(bytes({0x90, 1, 2}));
    EXPECT_FALSE(sent.contains(QStringLiteral("X:port"))) << "no lights for a loopback";
    EXPECT_EQ(sent.size(), 3);
    out->sendTimeCodeMessage(mtcStartMessage());
    EXPECT_TRUE(sent.contains(QStringLiteral("X:port"))) << "timecode while X is not the timecode input";
    sent.clear();
    ZConfiger::instance()->setConfigValue(QStringLiteral("MTCDeviceName"), QStringLiteral("X"));
    out->sendTimeCodeMessage(mtcStartMessage());
    EXPECT_FALSE(sent.contains(QStringLiteral("X:port")));
    out->sendMessage(QStringLiteral("X:port"), bytes({0xF0, 0xF7}));
    EXPECT_TRUE(sent.contains(QStringLiteral("X:port"))) << "one port's own message goes whatever the flag";

    // "A,,C": B and the lower-case a close, A and X... X is not listed either
    ZConfiger::instance()->setConfigValue(QStringLiteral("MTCOutDevs"), QStringLiteral("A,,C"));
    out->setMidiOutDevState(ids);
    EXPECT_TRUE(out->isOpened(QStringLiteral("A:port")));
    EXPECT_FALSE(out->isOpened(QStringLiteral("B:port")));
    EXPECT_FALSE(out->isOpened(QStringLiteral("a:port")));
    EXPECT_FALSE(out->isOpened(QStringLiteral("X:port")));
    for (const QString &id : ids)
        out->removePort(id);
}

TEST_F(MidiInput, AnUnsetTimecodeOutputListKeepsEveryPortForTheLights)
{
    ZMidiOut *out = ZMidiOut::instance();
    out->addPort(QStringLiteral("pads:port"), QStringLiteral("pads"), [](const QByteArray &, QString *) { return true; });
    out->open(QStringLiteral("pads:port"));
    out->setMidiOutDevState({QStringLiteral("pads:port")});
    EXPECT_TRUE(out->isOpened(QStringLiteral("pads:port")));
    out->removePort(QStringLiteral("pads:port"));
}

// Times of the sender: from milliseconds (the frame rounded, held below the rate), counted in
// frames, and as text
TEST(MtcTimes, MillisecondsFramesAndTexts)
{
    struct Case
    {
        int fps;
        qint64 ms;
        int hour, min, sec, frame;
        qint64 frames;
        const char *text;
    } cases[] = {
        {1, 37230480, 10, 20, 30, 12, 37230LL * 25 + 12, "10:20:30:480"},
        // 990 ms at 25 fps would round to frame 25: held at 24
        {1, 5990, 0, 0, 5, 24, 5 * 25 + 24, "00:00:05:960"},
        {0, 999, 0, 0, 0, 23, 23, "00:00:00:958"},
        {3, 61020, 0, 1, 1, 1, 61 * 30 + 1, "00:01:01:033"},
        {2, 3600000 + 500, 1, 0, 0, 15, qint64(3600 * 29.97) + 15, "01:00:00:500"},
    };
    for (const Case &c : cases) {
        const MTCPacket p = MTCPacket::fromMilliseconds(c.fps, c.ms);
        EXPECT_EQ(p.fpsType, c.fps);
        EXPECT_EQ(p.hour, c.hour) << c.text;
        EXPECT_EQ(p.min, c.min) << c.text;
        EXPECT_EQ(p.sec, c.sec) << c.text;
        EXPECT_EQ(p.frame, c.frame) << c.text;
        EXPECT_EQ(p.totalFrames(), c.frames) << c.text;
        EXPECT_EQ(p.toString(), QLatin1String(c.text));
    }
    // An unknown rate counts frame - 1 and has no text
    MTCPacket unknown;
    unknown.frame = 4;
    EXPECT_EQ(unknown.totalFrames(), 3);
    EXPECT_EQ(unknown.toString(), QStringLiteral("--:--:--:---"));
    MTCPacket late = MTCPacket::fromMilliseconds(1, 0);
    late.hour = 24;
    EXPECT_EQ(late.toString(), QStringLiteral("--:--:--:---"));
    EXPECT_EQ(msecsToTimeString(3723004), QStringLiteral("01:02:03:004"));
    EXPECT_EQ(msecsToTimeString(0), QStringLiteral("00:00:00:000"));

    // Eight quarter frames span two frames: 80 ms at 25 fps, 64 ms at 30
    EXPECT_EQ(ZQfmFrameWorker::quarterFrameMs(0), 10);
    EXPECT_EQ(ZQfmFrameWorker::quarterFrameMs(1), 10);
    EXPECT_EQ(ZQfmFrameWorker::quarterFrameMs(2), 8);
    EXPECT_EQ(ZQfmFrameWorker::quarterFrameMs(3), 8);

    // One frame earlier than frame 0 is the previous second's last frame
    for (const auto &[fps, last] : {std::pair<int, int>{0, 23}, {1, 24}, {2, 29}, {3, 29}}) {
        MTCPacket p = MTCPacket::fromMilliseconds(fps, 3600000);
        p.previousFrame();
        EXPECT_EQ(p.hour, 0);
        EXPECT_EQ(p.min, 59);
        EXPECT_EQ(p.sec, 59);
        EXPECT_EQ(p.frame, last) << fps;
        p.nextFrame();
        EXPECT_EQ(p, MTCPacket::fromMilliseconds(fps, 3600000));
    }
}

// The input's port table, by system index: the ports' client names under their indexes, this
// program's own ports not listed, a change told once; without a MIDI system no port has an object,
// so none opens; bad ids are refused with their texts
TEST_F(MidiInput, ThePortTableListsThePortsByTheirSystemIndex)
{
    ZMidiIn *in = ZMidiIn::instance();
    QSignalSpy changed(in, &ZExternalControlDevice::deviceChanged);
    in->updatePorts({"APC40 mkII:APC40 mkII MIDI 1 20:0", "Zorvane MIDI:RtMidi Output", "keys:out"});
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(in->devices(), (QMap<QString, QString>{{"0", "APC40 mkII"}, {"2", "keys"}}));
    EXPECT_EQ(in->portName(2), QStringLiteral("keys:out"));
    EXPECT_EQ(in->portName(7), QString());
    in->updatePorts({"APC40 mkII:APC40 mkII MIDI 1 20:0", "Zorvane MIDI:RtMidi Output", "keys:out"});
    EXPECT_EQ(changed.count(), 1) << "the same list tells nothing";
    // Shrunk, and another port at index 0
    in->updatePorts({"clock:mtc", "Zorvane MIDI:RtMidi Output"});
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(in->devices(), (QMap<QString, QString>{{"0", "clock"}}));

    // Channel messages need no listing; timecode comes from the named port only
    QSignalSpy times(in, &ZExternalControlDevice::timecodeAction);
    in->receiveMessage(1, bytes({0xFA}));
    in->receiveMessage(5, bytes({0xFA}));
    EXPECT_EQ(times.count(), 0);
    in->receiveMessage(0, bytes({0xFA}));
    EXPECT_EQ(times.count(), 1);
    EXPECT_EQ(times.first().at(1), ECD_ID(0));

    EXPECT_FALSE(in->isOpened(0));
    EXPECT_EQ(in->errorText(), QStringLiteral("ZMidiIn::isOpened: midiin is null!"));
    EXPECT_FALSE(in->open(0));
    EXPECT_EQ(in->errorText(), QStringLiteral("ZMidiIn::open: midiin is null!"));
    EXPECT_FALSE(in->open(ECD_ID()));
    EXPECT_EQ(in->errorText(), QStringLiteral("ZMidiIn::open: ECD_ID is null!"));
    EXPECT_FALSE(in->open(ECD_ID(QStringLiteral("keys"))));
    EXPECT_EQ(in->errorText(), QStringLiteral("ZMidiIn::open: ECD_ID is not int type!"));
    EXPECT_FALSE(in->open(9));
    EXPECT_EQ(in->errorText(), QStringLiteral("ZMidiIn::open: midiin is not exist!"));
    EXPECT_FALSE(in->isOpened(ECD_ID(QStringLiteral("keys"))));
    EXPECT_EQ(in->errorText(), QStringLiteral("ZMidiIn::isOpened: ECD_ID is not int type!"));
    EXPECT_FALSE(in->close(ECD_ID()));
    EXPECT_EQ(in->errorText(), QStringLiteral("ZMidiIn::close: ECD_ID is null!"));
    EXPECT_FALSE(in->close(ECD_ID(QStringLiteral("keys"))));
    EXPECT_EQ(in->errorText(), QStringLiteral("ZMidiIn::close: ECD_ID is not int type!"));
    EXPECT_TRUE(in->close(9)) << "closing what is not open";
}
