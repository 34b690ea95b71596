// Linear timecode: the decoder on samples of libltc's encoder (times, rate codes from the frame
// number's wrap, noise, cut frames), and the timecode input on an audio input of the test's own
// (ALSA's null device under a name, opened through Qt's audio input as the program opens a sound
// card) whose samples the test hands to the input's reads, read by read.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <random>

#include "drivers/external/ltc/ltcdecoder.h"
#include "ltcsignal.h"
#include "model/project/timecode/mtcpacket.h"
#include "drivers/external/ltc/zaudioin.h"
#include "drivers/external/ltc/zaudioinworker.h"
#include "platform/zconfig/zconfiger.h"
#include "drivers/external/dmx/zdmx.h"
#include "drivers/external/zexternalcontrolinvoker.h"
#include "drivers/external/zexternalcontrolstartup.h"
#include "model/project/timecode/ztimecodemanager.h"
#include "zvtestenv.h"

using zvtest::LtcSource;
using zvtest::LtcTime;

namespace {

std::vector<TCPacket> decodeAll(const std::vector<unsigned char> &samples)
{
    LtcDecoder decoder;
    std::vector<TCPacket> frames;
    for (unsigned char s : samples) {
        decoder.feed(s);
        if (decoder.ready()) {
            frames.push_back(decoder.time());
            decoder.clearReady();
        }
    }
    return frames;
}

MTCPacket asMtc(const TCPacket &p, int fps)
{
    MTCPacket m;
    m.fpsType = fps;
    m.hour = p.hour;
    m.min = p.min;
    m.sec = p.sec;
    m.frame = p.frame;
    return m;
}

std::string text(const TCPacket &p)
{
    return QStringLiteral("%1:%2:%3:%4 rate %5")
        .arg(p.hour)
        .arg(p.min)
        .arg(p.sec)
        .arg(p.frame)
        .arg(p.fpsType)
        .toStdString();
}

// Each frame follows the one before at the rate (0 = 24, 1 = 25, 3 = 30 fps).
void expectConsecutive(const std::vector<TCPacket> &frames, int rate)
{
    for (size_t i = 1; i < frames.size(); ++i) {
        MTCPacket next = asMtc(frames[i - 1], rate);
        next.nextFrame();
        EXPECT_EQ(asMtc(frames[i], rate), next) << "after " << text(frames[i - 1]) << " came " << text(frames[i]);
    }
}

class LtcDecoderTest : public ::testing::Test
{
protected:
    void SetUp() override { LtcDecoder::resetRateState(); }
};

TEST_F(LtcDecoderTest, ReadsEveryFrameOfA25FpsSignalAndItsRateAfterTheWrap)
{
    const auto samples = zvtest::ltcSamples(44100, 25, {1, 2, 3, 20}, 40);
    const auto frames = decodeAll(samples);
    // The first frame only finds the sync word, and the last one's end is never heard: every
    // frame between is read
    ASSERT_EQ(frames.size(), 38u);
    EXPECT_EQ(frames.front().hour, 1);
    EXPECT_EQ(frames.front().min, 2);
    EXPECT_EQ(frames.front().sec, 3);
    EXPECT_LE(frames.front().frame, 21);
    expectConsecutive(frames, 1);
    // 01:02:05:09 is the last frame encoded, 05:08 the last read
    EXPECT_EQ(frames.back().sec * 25 + frames.back().frame, 5 * 25 + 8);
    for (const TCPacket &frame : frames) {
        // Until the wrap the rate is the one left from before (30 fps at first)
        const bool afterWrap = frame.sec >= 4;
        EXPECT_EQ(frame.fpsType, afterWrap ? 1 : 3) << text(frame);
    }
    // libltc's own decoder reads the same times
    const auto reference = zvtest::libltcDecode(samples, 44100, 25);
    ASSERT_FALSE(reference.empty());
    const LtcTime last = reference.back();
    const LtcTime second = reference.at(1);
    EXPECT_EQ(last.sec * 25 + last.frame, frames.back().sec * 25 + frames.back().frame);
    EXPECT_EQ(second.sec * 25 + second.frame, frames.front().sec * 25 + frames.front().frame);
}

struct RateCase
{
    double fps;
    int wrapFrom;
    int rate;
};

class LtcRateTest : public LtcDecoderTest, public ::testing::WithParamInterface<RateCase>
{
};

TEST_P(LtcRateTest, TheWrapToFrameZeroTellsTheRate)
{
    const RateCase c = GetParam();
    const auto frames = decodeAll(zvtest::ltcSamples(44100, c.fps, {0, 0, 0, c.wrapFrom - 5}, 20));
    ASSERT_EQ(frames.size(), 18u);
    bool wrapped = false;
    for (const TCPacket &frame : frames) {
        wrapped = wrapped || frame.frame == 0;
        EXPECT_EQ(frame.fpsType, wrapped ? c.rate : 3) << text(frame);
    }
    EXPECT_TRUE(wrapped);
}

INSTANTIATE_TEST_SUITE_P(Rates, LtcRateTest,
                         ::testing::Values(RateCase{24, 23, 0}, RateCase{25, 24, 1}, RateCase{30, 29, 3}));

TEST_F(LtcDecoderTest, AWrapFromAnotherFrameNumberGivesNoRate)
{
    // 25 fps frames up to frame 20, then a jump to the next second's frame 0
    auto samples = zvtest::ltcSamples(44100, 25, {0, 0, 0, 10}, 11);
    const auto after = zvtest::ltcSamples(44100, 25, {0, 0, 1, 0}, 5);
    samples.insert(samples.end(), after.begin(), after.end());
    const auto frames = decodeAll(samples);
    ASSERT_FALSE(frames.empty());
    auto zero = std::find_if(frames.begin(), frames.end(), [](const TCPacket &p) { return p.frame == 0; });
    ASSERT_NE(zero, frames.end());
    EXPECT_EQ(zero->sec, 1);
    EXPECT_EQ(zero->fpsType, -1);
    // and the frames after it keep that
    EXPECT_EQ(frames.back().fpsType, -1);
}

// The same signal on both channels, read as the input reads them: 30 ms at a time, the right
// channel only in reads where the left gave no frame, and dropping its frame under way when it is
// skipped. The right one then never makes a frame of pieces from both sides of a skipped read.
TEST_F(LtcDecoderTest, TheSkippedChannelMakesNoFrameOfPieces)
{
    {
        LtcDecoder::resetRateState();
        const auto samples = zvtest::ltcSamples(44100, 25, {7, 0, 0, 0}, 125);
        LtcDecoder left;
        LtcDecoder right;
        // The right channel heard a signal of its own before, cut in the middle of a frame
        const auto before = zvtest::ltcSamples(44100, 25, {2, 0, 0, 0}, 10);
        for (size_t i = 0; i < before.size() * 93 / 100; ++i)
            right.feed(before[i]);
        right.clearReady();
        std::vector<TCPacket> fromRight;
        int fromLeft = 0;
        const size_t read = 1323;
        for (size_t at = 0; at < samples.size(); at += read) {
            const size_t end = std::min(samples.size(), at + read);
            bool gave = false;
            for (size_t i = at; i < end; ++i) {
                left.feed(samples[i]);
                if (left.ready()) {
                    left.clearReady();
                    gave = true;
                    ++fromLeft;
                }
            }
            if (gave) {
                right.dropFrame();
                continue;
            }
            for (size_t i = at; i < end; ++i) {
                right.feed(samples[i]);
                if (right.ready()) {
                    fromRight.push_back(right.time());
                    right.clearReady();
                }
            }
        }
        EXPECT_GE(fromLeft, 120);
        // At most the frame the left locks on
        EXPECT_LE(fromRight.size(), 1u) << text(fromRight.back());
    }
}

TEST_F(LtcDecoderTest, NoiseSilenceAndCutFramesGiveNoTime)
{
    std::mt19937 random(71);
    std::vector<unsigned char> noise(44100);
    for (unsigned char &s : noise)
        s = (unsigned char)(random() & 0xFF);
    EXPECT_TRUE(decodeAll(noise).empty());
    EXPECT_TRUE(decodeAll(std::vector<unsigned char>(44100, 128)).empty());

    // Frames cut in their middle, a pause, then whole frames: only real times come out, and
    // reading goes on after the pause
    const auto whole = zvtest::ltcSamples(44100, 25, {5, 6, 7, 0}, 6);
    std::vector<unsigned char> samples;
    for (int part = 0; part < 3; ++part) {
        const size_t frame = whole.size() / 6;
        samples.insert(samples.end(), whole.begin() + long(part * frame), whole.begin() + long(part * frame + frame / 2));
        samples.insert(samples.end(), 400, 128);
    }
    const auto later = zvtest::ltcSamples(44100, 25, {5, 6, 8, 0}, 6);
    samples.insert(samples.end(), later.begin(), later.end());
    const auto frames = decodeAll(samples);
    ASSERT_GE(frames.size(), 4u);
    for (const TCPacket &frame : frames) {
        EXPECT_EQ(frame.hour, 5);
        EXPECT_EQ(frame.min, 6);
        EXPECT_EQ(frame.sec, 8) << text(frame);
    }
    expectConsecutive(frames, 1);
}

// --- The timecode input on an audio input ---------------------------------------------------

struct Event
{
    int type;
    TCPacket time;
    // The source's reads when it was told, and whether they had taken the whole signal
    int reads;
    bool signalOver;
};

// ALSA's capture device "zvltc" and the source of its samples, made before the first use of the
// input (which lists the inputs once it is made)
class LtcInputTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_source = new LtcSource;
        ZAudioInWorker::setSampleSource(
            [](const QString &name) -> QIODevice * { return name == QLatin1String("zvltc") ? s_source : nullptr; });
        const QString folder = qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/alsa");
        QDir().mkpath(folder);
        QFile config(folder + QStringLiteral("/asoundrc"));
        config.open(QIODevice::WriteOnly);
        config.write("pcm.zvltc {\n"
                     "  type plug\n"
                     "  slave.pcm \"null\"\n"
                     "  hint { show on description \"Timecode test input\" }\n"
                     "}\n");
        config.close();
        ZConfiger::instance()->setConfigValue(QStringLiteral("TimeCodeMode"), 1);
        ZConfiger::instance()->setConfigValue(QStringLiteral("LTCDeviceName"), QStringLiteral("zvltc"));
    }
    static void TearDownTestSuite()
    {
        ZAudioIn *device = ZAudioIn::instance();
        for (const QString &id : device->devices().keys())
            device->close(ECD_ID(id.toInt()));
        ZAudioInWorker::setSampleSource({});
        delete s_source;
        s_source = nullptr;
    }

    void SetUp() override
    {
        ASSERT_TRUE(s_setupError.isEmpty()) << s_setupError.toStdString();
        m_device = ZAudioIn::instance();
        const QMap<QString, QString> devices = m_device->devices();
        m_id = ECD_ID(devices.key(QStringLiteral("zvltc")).toInt());
        ASSERT_TRUE(devices.values().contains(QStringLiteral("zvltc"))) << m_device->errorText().toStdString();
        connect();
    }
    void TearDown() override
    {
        if (s_source)
            s_source->silence();
        QObject::disconnect(m_connection);
    }

    void connect()
    {
        m_connection = QObject::connect(m_device, &ZExternalControlDevice::timecodeAction, m_device,
                                        [this](ECD_Type type, ECD_ID id, int msgType, int fps, uchar h, uchar m,
                                               uchar s, uchar f) {
                                            EXPECT_EQ(type, ECD_AudioIn);
                                            EXPECT_EQ(id, m_id);
                                            TCPacket p;
                                            p.fpsType = fps;
                                            p.hour = h;
                                            p.min = m;
                                            p.sec = s;
                                            p.frame = f;
                                            m_events.push_back({msgType, p, s_source->reads(), s_source->finished()});
                                        });
    }
    int count(int type) const
    {
        return int(std::count_if(m_events.begin(), m_events.end(), [type](const Event &e) { return e.type == type; }));
    }
    std::vector<TCPacket> frames() const
    {
        std::vector<TCPacket> list;
        for (const Event &e : m_events) {
            if (e.type == 0)
                list.push_back(e.time);
        }
        return list;
    }
    // Plays the seconds of 25 fps timecode and waits for the loss that follows their end (the
    // limits only end a hung run).
    void playAndWaitForLoss(const LtcTime &from, LtcSource::Channels channels, int seconds = 2)
    {
        s_source->play(from, 25, seconds, channels);
        ASSERT_TRUE(zvtest::waitUntil([] { return s_source->finished(); }, 60000)) << "the input did not read the signal";
        const int lost = count(2);
        const bool running = !m_events.empty() && m_events.back().type != 2;
        if (running)
            ASSERT_TRUE(zvtest::waitUntil([&] { return count(2) > lost; }, 60000))
                << "no loss after the signal, events " << m_events.size();
    }
    // Waits until the input took that many more reads of its source.
    bool readsOn(int more)
    {
        const int until = s_source->reads() + more;
        return zvtest::waitUntil([until] { return s_source->reads() >= until; }, 60000);
    }

    static inline LtcSource *s_source = nullptr;
    static inline QString s_setupError;
    ZAudioIn *m_device = nullptr;
    ECD_ID m_id;
    QMetaObject::Connection m_connection;
    std::vector<Event> m_events;
};

TEST_F(LtcInputTest, TheNamedInputOpensAndItsTimecodeStartsRunsAndIsLost)
{
    // "TimeCodeMode" 1 opened the input named "LTCDeviceName" when the list was made
    EXPECT_TRUE(m_device->isOpened(m_id)) << m_device->errorText().toStdString();
    EXPECT_TRUE(m_device->open(m_id));
    // An input without a signal says nothing in ten reads of silence
    ASSERT_TRUE(readsOn(10));
    EXPECT_TRUE(m_events.empty());

    playAndWaitForLoss({10, 20, 30, 0}, LtcSource::Left);
    ASSERT_GE(m_events.size(), 3u);
    const Event &first = m_events.front();
    EXPECT_EQ(first.type, 1);
    EXPECT_EQ(first.time, TCPacket());
    const Event &last = m_events.back();
    EXPECT_EQ(last.type, 2);
    EXPECT_EQ(last.time, TCPacket());
    EXPECT_EQ(count(1), 1);
    EXPECT_EQ(count(2), 1);
    // Two seconds at 25 fps: all but the last one, whose end is never heard, and maybe the first,
    // on which the decoder locks, in order
    const auto got = frames();
    ASSERT_GE(got.size(), 45u);
    EXPECT_LE(got.size(), 49u);
    expectConsecutive(got, 1);
    EXPECT_EQ(got.back().hour, 10);
    EXPECT_EQ(got.back().min, 20);
    EXPECT_EQ(got.back().sec, 31);
    EXPECT_EQ(got.back().frame, 23);
    // Frames after the wrap to 0 carry 25 fps
    EXPECT_EQ(got.back().fpsType, 1);
    // The loss is told after the signal's end was read, in silence the input read after the last
    // frame; no frame came after the signal was over
    EXPECT_TRUE(last.signalOver);
    EXPECT_GT(last.reads, m_events[m_events.size() - 2].reads);

    // The signal back: started again, then frames
    const size_t before = m_events.size();
    playAndWaitForLoss({10, 21, 0, 0}, LtcSource::Left, 1);
    ASSERT_GT(m_events.size(), before + 2);
    EXPECT_EQ(m_events[before].type, 1);
    EXPECT_EQ(m_events[before + 1].type, 0);
    EXPECT_EQ(m_events[before + 1].time.min, 21);
}

TEST_F(LtcInputTest, OneChannelIsReadTheRightOnlyWhenTheLeftIsQuiet)
{
    playAndWaitForLoss({2, 0, 0, 0}, LtcSource::Right);
    auto got = frames();
    ASSERT_GE(got.size(), 45u);
    EXPECT_LE(got.size(), 49u);
    expectConsecutive(got, 1);

    // The same signal on both: each frame once, from the left
    m_events.clear();
    playAndWaitForLoss({3, 0, 0, 0}, LtcSource::Both);
    got = frames();
    ASSERT_GE(got.size(), 45u);
    EXPECT_LE(got.size(), 49u);
    expectConsecutive(got, 1);
}

TEST_F(LtcInputTest, ClosingStopsTheInputAndBadIdsAreRefused)
{
    QSignalSpy closed(m_device, &ZExternalControlDevice::deviceClosed);
    QSignalSpy opened(m_device, &ZExternalControlDevice::deviceOpended);
    ASSERT_TRUE(m_device->open(m_id));
    ASSERT_TRUE(m_device->close(m_id));
    EXPECT_EQ(closed.count(), 1);
    EXPECT_FALSE(m_device->isOpened(m_id));
    // A closed input reads nothing
    const int readsBefore = s_source->reads();
    s_source->play({4, 0, 0, 0}, 25, 1, LtcSource::Left);
    EXPECT_FALSE(zvtest::waitUntil([&] { return s_source->reads() > readsBefore; }, 300));
    EXPECT_TRUE(m_events.empty());
    s_source->silence();
    // Closing what is not open is no failure
    EXPECT_TRUE(m_device->close(m_id));
    EXPECT_TRUE(m_device->close(ECD_ID(999)));
    EXPECT_EQ(closed.count(), 1);

    EXPECT_FALSE(m_device->open(ECD_ID()));
    EXPECT_EQ(m_device->errorText(), QStringLiteral("ZAudioIn::open: ECD_ID is null!"));
    EXPECT_FALSE(m_device->open(ECD_ID(QStringLiteral("left"))));
    EXPECT_EQ(m_device->errorText(), QStringLiteral("ZAudioIn::open: ECD_ID is not int type!"));
    EXPECT_FALSE(m_device->open(ECD_ID(999)));
    EXPECT_EQ(m_device->errorText(), QStringLiteral("ZAudioIn::open: audioIn is not exist!"));
    EXPECT_FALSE(m_device->close(ECD_ID()));
    EXPECT_EQ(m_device->errorText(), QStringLiteral("ZAudioIn::close: ECD_ID is null!"));
    EXPECT_FALSE(m_device->isOpened(ECD_ID(999)));
    EXPECT_EQ(m_device->errorText(), QStringLiteral("ZAudioIn::isOpened: audioIn is null!"));
    EXPECT_EQ(opened.count(), 0);

    // Opened again: it reads on, and an unchanged list opens and tells nothing
    ASSERT_TRUE(m_device->open(m_id));
    EXPECT_EQ(opened.count(), 1);
    QSignalSpy changed(m_device, &ZExternalControlDevice::deviceChanged);
    m_device->updateDevices();
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(opened.count(), 1);
    playAndWaitForLoss({4, 0, 2, 0}, LtcSource::Left, 1);
    EXPECT_GE(frames().size(), 20u);
}

// The program's start makes the input (linear time code is the source) and hands its time codes
// to the time-code sequences, which follow them until the signal is lost
TEST_F(LtcInputTest, TheProgramsSequencesFollowTheLinearTimeCode)
{
    ZDmx::setListenPort(0);
    startExternalControl();
    EXPECT_TRUE(ZExternalControlInvoker::instance()->devices().contains(m_device));
    ZTimeCodeManager *sequences = ZTimeCodeManager::instance();
    QSignalSpy texts(sequences, &ZTimeCodeManager::timeCodeStringChanged);
    s_source->play({6, 7, 8, 0}, 25, 1, LtcSource::Left);
    ASSERT_TRUE(zvtest::waitUntil([sequences] { return sequences->isFollowing(); }, 10000));
    EXPECT_EQ(sequences->currentTimeCode().hour, 6);
    EXPECT_EQ(sequences->currentTimeCode().min, 7);
    ASSERT_TRUE(zvtest::waitUntil([&texts] { return !texts.isEmpty(); }, 5000));
    EXPECT_EQ(texts.first().at(0).toInt(), 1) << "linear time code";
    EXPECT_TRUE(texts.first().at(1).toString().startsWith(QLatin1String("06:07:0")))
        << qPrintable(texts.first().at(1).toString());
    // The end of the signal: lost, no longer followed
    EXPECT_TRUE(zvtest::waitUntil([sequences] { return !sequences->isFollowing(); }, 10000));
}

} // namespace
