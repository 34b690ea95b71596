// Sound devices through SDL's disk driver (its output file is read back), the device list and
// the master volume on ALSA's mixer.

#include "engine/playback/caudiodevicelist.h"
#include "engine/playback/caudiovolume.h"
#include "engine/core/cbstr.h"
#include "engine/playback/csdlaudiorender.h"
#include "engine/core/izorvaneaudiomixer.h"
#include "soundtestkit.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern "C" {
#include <libavutil/channel_layout.h>
}

using namespace soundtestkit;

namespace {

uint64_t soundDevicesDefaultMask(int channels)
{
    AVChannelLayout layout;
    av_channel_layout_default(&layout, channels);
    const uint64_t mask = layout.u.mask;
    av_channel_layout_uninit(&layout);
    return mask;
}

struct SoundDevicesFeed
{
    std::atomic<int> calls{0};
    int16_t value = 1000;
    static void fill(void *argument, uint8_t *destination, int length)
    {
        auto *self = static_cast<SoundDevicesFeed *>(argument);
        auto *samples = reinterpret_cast<int16_t *>(destination);
        for (int i = 0; i < length / 2; ++i)
            samples[i] = self->value;
        ++self->calls;
    }
};

class SoundDevices : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        file = dir.filePath(QStringLiteral("device.raw")).toStdString();
        disk = std::make_unique<DiskAudio>(file);
    }
    void TearDown() override
    {
        render.Close();
        disk.reset();
    }

    QTemporaryDir dir;
    std::string file;
    std::unique_ptr<DiskAudio> disk;
    CSDLAudioRender render;
    SoundDevicesFeed feed;
};

TEST_F(SoundDevices, DeviceListNamesTheDriverDevicesAndItsDefault)
{
    ASSERT_TRUE(CAudioDeviceList::rebuildDeviceList());
    ASSERT_EQ(CAudioDeviceList::deviceListSize(), 1);
    EXPECT_EQ(CAudioDeviceList::defaultDeviceIndex(), 0);
    AUDIO_DEVICE_INFO info;
    std::memset(&info, 0, sizeof info);
    ASSERT_TRUE(CAudioDeviceList::copyDeviceInfo(0, &info));
    EXPECT_EQ(std::u16string(info.name), u"System audio output device");
    EXPECT_EQ(std::u16string(info.id), u"System audio output device");
    EXPECT_EQ(info.isDefault, 1);
    EXPECT_EQ(info.format.wFormatTag, 1);
    EXPECT_EQ(info.format.nChannels, 2);
    EXPECT_EQ(info.format.nSamplesPerSec, 48000u);
    EXPECT_EQ(info.format.nBlockAlign, 4);
    EXPECT_EQ(info.format.wBitsPerSample, 16);
    CBstr::free(info.id);
    CBstr::free(info.name);
    EXPECT_FALSE(CAudioDeviceList::copyDeviceInfo(1, &info));
    EXPECT_FALSE(CAudioDeviceList::copyDeviceInfo(-1, &info));
    CAudioDeviceList::clearDeviceList();
    EXPECT_EQ(CAudioDeviceList::defaultDeviceIndex(), -1);
}

TEST_F(SoundDevices, BufferLengthFollowsTheRate)
{
    EXPECT_EQ(CSDLAudioRender::wantedSamples(48000), 2048);
    EXPECT_EQ(CSDLAudioRender::wantedSamples(44100), 2048);
    EXPECT_EQ(CSDLAudioRender::wantedSamples(8000), 512);
    EXPECT_EQ(CSDLAudioRender::wantedSamples(96000), 4096);
}

TEST_F(SoundDevices, SixChannelsWithoutLayoutOpenAsFivePointOne)
{
    ASSERT_TRUE(render.Open(nullptr, 0, 6, 48000, &SoundDevicesFeed::fill, &feed));
    EXPECT_TRUE(render.isOpened());
    EXPECT_GE(render.deviceId(), 2u);
    const CSDLAudioRender::Params &hw = render.hardwareParams();
    EXPECT_EQ(hw.channels, 6);
    EXPECT_EQ(hw.rate, 48000);
    EXPECT_EQ(hw.channelLayout, soundDevicesDefaultMask(6));
    EXPECT_EQ(hw.frameSize, 12);
    EXPECT_EQ(hw.bytesPerSecond, 12 * 48000);
    EXPECT_EQ(render.deviceBufferSize(), 2048u * 12u);
    EXPECT_EQ(render.sourceParams().channels, 6);
    AUDIO_DEVICE_INFO info;
    std::memset(&info, 0, sizeof info);
    info.isDefault = 7;
    ASSERT_TRUE(render.GetInfo(&info));
    EXPECT_EQ(info.id, nullptr);
    EXPECT_EQ(info.format.nChannels, 6);
    EXPECT_EQ(info.format.nBlockAlign, 12);
    EXPECT_EQ(info.format.wBitsPerSample, 16);
    EXPECT_EQ(info.format.cbSize, 40);
    EXPECT_EQ(info.isDefault, 7);
    CBstr::free(info.name);
    // A second open of an opened renderer changes nothing
    EXPECT_FALSE(render.Open(nullptr, 0, 2, 44100, nullptr, nullptr));
    EXPECT_EQ(render.hardwareParams().channels, 6);
}

TEST_F(SoundDevices, ChannelCountFromTheEnvironmentWins)
{
    setenv("SDL_AUDIO_CHANNELS", "2", 1);
    const bool opened = render.Open(nullptr, 0, 6, 48000, &SoundDevicesFeed::fill, &feed);
    unsetenv("SDL_AUDIO_CHANNELS");
    ASSERT_TRUE(opened);
    EXPECT_EQ(render.hardwareParams().channels, 2);
    EXPECT_EQ(render.hardwareParams().channelLayout, static_cast<uint64_t>(AV_CH_LAYOUT_STEREO));
}

TEST_F(SoundDevices, BadRequestsAndUnknownDevicesOpenNothing)
{
    struct BadOpen
    {
        const char *name;
        const char16_t *device;
        int channels;
        int rate;
    };
    const BadOpen cases[] = {
        {"rate 0", nullptr, 2, 0},
        {"no channels", nullptr, 0, 48000},
        {"unknown device", u"Balcony Speakers", 2, 48000},
    };
    for (const BadOpen &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(render.Open(c.device, 0, c.channels, c.rate, &SoundDevicesFeed::fill, &feed));
        EXPECT_FALSE(render.isOpened());
        EXPECT_EQ(render.deviceId(), 0u);
        AUDIO_DEVICE_INFO info;
        EXPECT_FALSE(render.GetInfo(&info));
        uint8_t bytes[4] = {1, 2, 3, 4};
        EXPECT_FALSE(render.QueueAudio(bytes, 4));
    }
    // No file was made for the unknown name
    EXPECT_FALSE(QFile::exists(QStringLiteral("Balcony Speakers")));
    // The listed name opens
    EXPECT_TRUE(render.Open(u"System audio output device", 0, 2, 48000, &SoundDevicesFeed::fill, &feed));
}

TEST_F(SoundDevices, PulledSoundReachesTheDeviceAndVolumeZeroSilencesIt)
{
    struct VolumeCase
    {
        int volume;
        int16_t expected;
    };
    const VolumeCase cases[] = {{100, 1000}, {50, 1000}, {0, 0}};
    for (const VolumeCase &c : cases) {
        SCOPED_TRACE(c.volume);
        const std::string out = dir.filePath(QStringLiteral("pull%1.raw").arg(c.volume)).toStdString();
        DiskAudio::setFile(out);
        feed.calls = 0;
        ASSERT_TRUE(render.Open(nullptr, AV_CH_LAYOUT_STEREO, 2, 48000, &SoundDevicesFeed::fill, &feed));
        EXPECT_EQ(render.SetVolume(c.volume), c.volume);
        render.Play();
        ASSERT_TRUE(eventually([&] { return feed.calls.load() >= 4; }));
        render.Close();
        // A paused device writes silence: what the callback gave starts at the first sound
        const std::vector<int16_t> samples = readSamples(out);
        if (c.expected == 0) {
            EXPECT_EQ(firstNonZero(samples), -1);
            continue;
        }
        const long first = firstNonZero(samples);
        ASSERT_GE(first, 0);
        ASSERT_GE(samples.size() - static_cast<size_t>(first), 3u * 2048u * 2u);
        for (size_t i = static_cast<size_t>(first); i < samples.size(); ++i)
            ASSERT_EQ(samples[i], c.expected) << "sample " << i;
    }
}

TEST_F(SoundDevices, PausedDeviceDoesNotPull)
{
    ASSERT_TRUE(render.Open(nullptr, AV_CH_LAYOUT_STEREO, 2, 48000, &SoundDevicesFeed::fill, &feed));
    render.Play();
    ASSERT_TRUE(eventually([&] { return feed.calls.load() >= 2; }));
    render.Pause();
    const int calls = feed.calls.load();
    // The disk driver runs a buffer every 5 ms: a paused device stays paused for many of them
    eventually([] { return false; }, 60);
    EXPECT_LE(feed.calls.load(), calls + 1);
}

TEST_F(SoundDevices, QueuedBlocksArePlayedAndVolumeZeroBlanksThem)
{
    ASSERT_TRUE(render.Open(nullptr, AV_CH_LAYOUT_STEREO, 2, 48000, nullptr, nullptr));
    std::vector<int16_t> block(2048 * 2, 3000);
    render.SetVolume(0);
    std::vector<int16_t> muted(block);
    ASSERT_TRUE(render.QueueAudio(reinterpret_cast<uint8_t *>(muted.data()), static_cast<uint32_t>(muted.size() * 2)));
    EXPECT_EQ(muted[0], 0);
    EXPECT_EQ(muted.back(), 0);
    render.SetVolume(100);
    ASSERT_TRUE(render.QueueAudio(reinterpret_cast<uint8_t *>(block.data()), static_cast<uint32_t>(block.size() * 2)));
    EXPECT_EQ(render.GetQueuedAudioSize(), 2u * 2048u * 4u);
    render.Play();
    ASSERT_TRUE(eventually([&] { return render.GetQueuedAudioSize() == 0; }));
    ASSERT_TRUE(eventually([&] { return QFile(QString::fromStdString(file)).size() >= 2 * 2048 * 4; }));
    render.Close();
    // Only the block queued at volume 100 is heard, once and whole
    const std::vector<int16_t> samples = readSamples(file);
    const long first = firstNonZero(samples);
    ASSERT_GE(first, 0);
    size_t loud = 0;
    for (int16_t sample : samples) {
        ASSERT_TRUE(sample == 0 || sample == 3000) << sample;
        loud += sample == 3000 ? 1 : 0;
    }
    EXPECT_EQ(loud, 2048u * 2u);
    EXPECT_EQ(samples[static_cast<size_t>(first) + 2048 * 2 - 1], 3000);
}

TEST_F(SoundDevices, CloseReturnsTheRendererToItsInitialState)
{
    ASSERT_TRUE(render.Open(nullptr, 0, 2, 48000, &SoundDevicesFeed::fill, &feed));
    render.SetVolume(0);
    render.SetMute(true);
    render.Close();
    EXPECT_FALSE(render.isOpened());
    EXPECT_EQ(render.deviceId(), 0u);
    EXPECT_EQ(render.GetVolume(), 100);
    EXPECT_FALSE(render.isMuted());
    EXPECT_EQ(render.hardwareParams().channels, 0);
    EXPECT_TRUE(render.Open(nullptr, 0, 2, 48000, &SoundDevicesFeed::fill, &feed));
}

TEST(SoundMasterVolume, ControlValueIsVolumeOverScaleOfTheMaximum)
{
    struct ValueCase
    {
        int32_t volume;
        uint32_t maximum;
        uint32_t expected;
    };
    const ValueCase cases[] = {
        {50, 65535, 32767}, {0, 65535, 0}, {100, 65535, 65535}, {100, 87, 87}, {33, 100, 33}, {150, 65535, 98302},
    };
    for (const ValueCase &c : cases)
        EXPECT_EQ(CAudioVolume::controlValue(c.volume, c.maximum, 100), c.expected) << c.volume << "/" << c.maximum;
    EXPECT_EQ(CAudioVolume().scale(), 100);
}

// A loudspeaker control as a mixer card offers it, recording what it is given.
class SoundFakeVolumeControl : public CAudioVolume::Control
{
public:
    struct State
    {
        long maximum = 65535;
        long value = 0;
        bool hasSwitch = true;
        int on = 1;
        int refuse = 0;
    };
    explicit SoundFakeVolumeControl(State *state) : m_state(state) {}
    void range(long *minimum, long *maximum) override
    {
        *minimum = 0;
        *maximum = m_state->maximum;
    }
    int volume(long *value) override
    {
        *value = m_state->value;
        return 0;
    }
    int setVolume(long value) override
    {
        if (m_state->refuse)
            return m_state->refuse;
        m_state->value = value;
        return 0;
    }
    bool hasSwitch() override { return m_state->hasSwitch; }
    int switchState(int *on) override
    {
        *on = m_state->on;
        return 0;
    }
    int setSwitch(int on) override
    {
        if (m_state->refuse)
            return m_state->refuse;
        m_state->on = on;
        return 0;
    }

private:
    State *m_state;
};

TEST(SoundMasterVolume, VolumeAndMuteActOnTheLoudspeakerControl)
{
    SoundFakeVolumeControl::State state;
    std::string openedCard;
    CAudioVolume volume("hw:3", [&](const std::string &card, std::string *) {
        openedCard = card;
        return std::unique_ptr<CAudioVolume::Control>(new SoundFakeVolumeControl(&state));
    });
    ASSERT_TRUE(volume.SetLineVolume(0, 50));
    EXPECT_EQ(openedCard, "hw:3");
    EXPECT_EQ(state.value, 32767);
    int32_t read = -1;
    ASSERT_TRUE(volume.GetLineVolume(0, &read));
    EXPECT_EQ(read, 50);
    ASSERT_TRUE(volume.SetLineVolume(0, 100));
    EXPECT_EQ(state.value, 65535);
    EXPECT_FALSE(volume.SetLineVolume(0, 150)) << "beyond the control's range";
    EXPECT_EQ(volume.lastError(), "volume outside the control's range");
    EXPECT_EQ(state.value, 65535);

    bool muted = true;
    ASSERT_TRUE(volume.GetLineMute(0, &muted));
    EXPECT_FALSE(muted);
    ASSERT_TRUE(volume.SetLineMute(0, true));
    EXPECT_EQ(state.on, 0);
    ASSERT_TRUE(volume.GetLineMute(0, &muted));
    EXPECT_TRUE(muted);
    ASSERT_TRUE(volume.SetLineMute(0, false));
    EXPECT_EQ(state.on, 1);
    EXPECT_TRUE(volume.lastError().empty());

    // A control that refuses, and one without a mute switch, say why
    state.refuse = -5;
    EXPECT_FALSE(volume.SetLineVolume(0, 20));
    EXPECT_EQ(volume.lastError().rfind("volume refused: ", 0), 0u) << volume.lastError();
    state.refuse = 0;
    state.hasSwitch = false;
    EXPECT_FALSE(volume.SetLineMute(0, true));
    EXPECT_EQ(volume.lastError(), "the loudspeaker control has no mute switch");
    EXPECT_FALSE(volume.GetLineMute(0, &muted));
}

TEST(SoundMasterVolume, MissingMixerIsAClearFailure)
{
    CAudioVolume volume("hw:97");
    EXPECT_FALSE(volume.SetLineVolume(0, 50));
    EXPECT_NE(volume.lastError().find("hw:97"), std::string::npos) << volume.lastError();
    EXPECT_FALSE(volume.SetLineVolume(3, 50));
    EXPECT_FALSE(volume.lastError().empty());
}

TEST(SoundMasterVolume, DefaultMixerIsSetWhereOneExists)
{
    CAudioVolume volume;
    const bool set = volume.SetLineVolume(0, 40);
    if (!QFile::exists(QStringLiteral("/dev/snd"))) {
        // No sound card on this machine: the call fails and says why
        EXPECT_FALSE(set);
        EXPECT_FALSE(volume.lastError().empty());
        return;
    }
    if (!set)
        GTEST_SKIP() << "sound card without a loudspeaker volume control: " << volume.lastError();
    EXPECT_TRUE(volume.lastError().empty());
    // Out of range values are refused by the control
    EXPECT_FALSE(volume.SetLineVolume(0, 1000));
}

} // namespace
