// The audio mixer on SDL's disk driver: what the device file receives is checked sample by
// sample against the channel matrix, the limiter, volumes, fades, mute ramps; taps, encoder
// hand-over, meters, the silent stream and the stream and input operations.

#include "engine/playback/caudiomixer.h"
#include "engine/playback/caudiorender.h"
#include "engine/core/cbstr.h"
#include "engine/core/cengineclock.h"
#include "engine/core/cmanualtimesource.h"
#include "engine/playback/cmediasample.h"
#include "engine/playback/cqueue.h"
#include "engine/playback/iaudioencodesink.h"
#include "engine/core/izorvaneoutput.h"
#include "soundtestkit.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/frame.h>
}

using namespace soundtestkit;

namespace {

constexpr int soundMixerBlockFrames = 2048;

// One media object's sound: its queue and renderer; its address is the mixer's key.
struct SoundMixerInput
{
    CQueue queue;
    CAudioRender render;

    SoundMixerInput()
    {
        queue.open("AudioRenderInput", CQueue::kUnlimited);
        render.SetQueue(&queue);
        render.Open(AV_SAMPLE_FMT_S16, AV_CH_LAYOUT_STEREO, 2, kRate);
    }
    IZorvaneFile *key() { return reinterpret_cast<IZorvaneFile *>(this); }
    void pushConstant(int ms, int16_t left, int16_t right)
    {
        for (int t = 0; t < ms; t += 40)
            queue.push(constantFrame(t, std::min(40, ms - t), left, right));
        queue.push(endMarker());
    }
};

struct SoundMixerBlock
{
    int64_t pts;
    int64_t duration;
    int channels;
    int rate;
    std::vector<int16_t> samples;
    void *handle;
};

// Records every block it is handed.
class SoundMixerSink : public IZorvaneOutput, public IAudioEncodeSink
{
public:
    HRESULT QueryInterface(REFIID, void **ppv) override
    {
        if (ppv)
            *ppv = nullptr;
        return E_NOINTERFACE;
    }
    uint32_t AddRef() override { return 1; }
    uint32_t Release() override { return 1; }
    void SendAudioSample(CMediaSample *sample, void *handle) override
    {
        SoundMixerBlock block;
        AVFrame *frame = sample->frame();
        block.pts = sample->pts();
        block.duration = sample->duration();
        block.channels = frame ? frame->ch_layout.nb_channels : 0;
        block.rate = frame ? frame->sample_rate : 0;
        if (frame) {
            const auto *data = reinterpret_cast<const int16_t *>(frame->data[0]);
            block.samples.assign(data, data + frame->nb_samples * block.channels);
        }
        block.handle = handle;
        delete sample;
        std::lock_guard<std::mutex> guard(lock);
        blocks.push_back(std::move(block));
    }
    int64_t GetVideoEncodeTime() override { return videoTime.load(); }
    std::atomic<int64_t> videoTime{INT64_MIN};
    size_t count()
    {
        std::lock_guard<std::mutex> guard(lock);
        return blocks.size();
    }
    std::vector<SoundMixerBlock> taken()
    {
        std::lock_guard<std::mutex> guard(lock);
        return blocks;
    }

private:
    std::mutex lock;
    std::vector<SoundMixerBlock> blocks;
};

using SoundMixerWeights = float[32][32];

class SoundMixer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        file = dir.filePath(QStringLiteral("mix.raw")).toStdString();
        disk = std::make_unique<DiskAudio>(file);
        mixer = new CAudioMixer();
        ASSERT_TRUE(mixer->Open());
    }
    void TearDown() override
    {
        mixer->Close();
        mixer->Release();
        disk.reset();
    }

    static void clearWeights(SoundMixerWeights &w) { std::memset(w, 0, sizeof w); }

    // Opens the input and binds its left and right channel to the default device's.
    bool bindStereo(SoundMixerInput &input)
    {
        SoundMixerWeights w;
        clearWeights(w);
        w[0][0] = 1.0f;
        w[1][1] = 1.0f;
        mixer->InputStreamOpen(input.key(), &input.render);
        return mixer->InputBindOutputStream(input.key(), -1, w) == 0;
    }

    // The default device's stream, recorded by a sink of its own from the next encode on.
    void openRecordedDevice(SoundMixerSink **sink)
    {
        ASSERT_EQ(mixer->OutputStreamOpen(-1), 0);
        *sink = &make<SoundMixerSink>();
        mixer->SetEncode(&sinkHandle, *sink);
        ASSERT_TRUE(mixer->SetEncodeDevice(-1));
    }

    // Whether a caller waiting for the mixer meanwhile is answered (within 3 s); release then lets
    // the mixer go on in any case, and the caller's answer is checked.
    bool callerServed(const std::function<void()> &release)
    {
        std::atomic<bool> answered{false};
        int32_t streams = 0;
        std::thread caller([&] {
            mixer->GetOutputStreamCount(&streams);
            answered = true;
        });
        const bool served = eventually([&] { return answered.load(); }, 3000);
        release();
        caller.join();
        EXPECT_EQ(streams, 1);
        return served;
    }

    // Inputs and sinks outlive the mixer, also when a test stops early
    template <class T>
    T &make()
    {
        auto object = std::make_shared<T>();
        kept.push_back(object);
        return *object;
    }

    // Bound to the default device with the matrix, plays until its end and the tail went out.
    void playThrough(SoundMixerInput &input, const SoundMixerWeights &weights)
    {
        mixer->InputStreamOpen(input.key(), &input.render);
        ASSERT_EQ(mixer->InputBindOutputStream(input.key(), -1, weights), 0);
        input.render.Play();
        ASSERT_TRUE(eventually([&] { return input.render.IsEndOfStream(); }));
        const qint64 size = QFile(QString::fromStdString(file)).size();
        ASSERT_TRUE(eventually([&] { return QFile(QString::fromStdString(file)).size() > size + 3 * 2048 * 4; }));
        ASSERT_EQ(mixer->OutputStreamClose(-1), 0);
        ASSERT_TRUE(mixer->InputStreamClose(input.key()));
    }

    // Channel c of the frames from the first non-zero sample on.
    static std::vector<int16_t> channelFromOnset(const std::vector<int16_t> &samples, int channels, int c)
    {
        const long first = firstNonZero(samples);
        std::vector<int16_t> out;
        if (first < 0)
            return out;
        for (size_t i = static_cast<size_t>(first - first % channels) + c; i < samples.size(); i += channels)
            out.push_back(samples[i]);
        return out;
    }

    std::vector<std::shared_ptr<void>> kept;
    QTemporaryDir dir;
    std::string file;
    std::unique_ptr<DiskAudio> disk;
    CAudioMixer *mixer = nullptr;
    int sinkHandle = 0;
};

TEST_F(SoundMixer, DevicesAreListedWithTheDefaultAtMinusOne)
{
    int32_t count = 0;
    ASSERT_EQ(mixer->GetDeviceCount(&count), 0);
    EXPECT_EQ(count, 1);
    AUDIO_DEVICE_INFO info;
    std::memset(&info, 0, sizeof info);
    ASSERT_EQ(mixer->GetDeviceInfo(-1, &info), 0);
    EXPECT_EQ(std::u16string(info.name), u"System audio output device");
    EXPECT_EQ(info.isDefault, 1);
    CBstr::free(info.id);
    CBstr::free(info.name);
    EXPECT_EQ(mixer->GetDeviceInfo(1, &info), 1);
    EXPECT_EQ(mixer->GetDeviceInfo(-2, &info), 1);
}

TEST_F(SoundMixer, StreamsOpenWithTheirChannelRulesAndActOnTheFirstOfAnIndex)
{
    EXPECT_EQ(mixer->OutputStreamOpenWithChannels(-1, 0), 1);
    EXPECT_EQ(mixer->OutputStreamOpenWithChannels(-1, -4), 1);
    EXPECT_EQ(mixer->OutputStreamOpen(3), 1);
    int32_t count = -1;
    ASSERT_EQ(mixer->GetOutputStreamCount(&count), 0);
    EXPECT_EQ(count, 0);

    ASSERT_EQ(mixer->OutputStreamOpenWithChannels(-1, 12), 0);
    ASSERT_EQ(mixer->OutputStreamOpen(-1), 0);
    ASSERT_EQ(mixer->GetOutputStreamCount(&count), 0);
    EXPECT_EQ(count, 2);
    AUDIO_OUTPUT_STREAM_INFO info{};
    ASSERT_EQ(mixer->GetOutputStreamInfo(-1, &info), 0);
    EXPECT_EQ(info.channels, 8);
    EXPECT_EQ(std::u16string(info.name), u"System audio output device");
    EXPECT_EQ(mixer->GetOutputStreamInfo(4, &info), 1);
    EXPECT_EQ(info.name, nullptr);

    ASSERT_EQ(mixer->OutputStreamClose(-1), 0);
    ASSERT_EQ(mixer->GetOutputStreamInfo(-1, &info), 0);
    EXPECT_EQ(info.channels, 2);
    ASSERT_EQ(mixer->OutputStreamClose(-1), 0);
    ASSERT_EQ(mixer->GetOutputStreamCount(&count), 0);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(mixer->OutputStreamClose(-1), 0);
    // Setters on an index without stream say so
    EXPECT_EQ(mixer->OutputSetVolume(-1, 50), 1);
    EXPECT_EQ(mixer->OutputSetMute(-1, 1), 1);
}

TEST_F(SoundMixer, InputsBindOnlyToOpenStreamsAndCloseOnce)
{
    SoundMixerInput &input = make<SoundMixerInput>();
    SoundMixerWeights w;
    clearWeights(w);
    w[0][0] = 1.0f;
    mixer->InputStreamOpen(input.key(), &input.render);
    EXPECT_EQ(mixer->InputBindOutputStream(input.key(), -1, w), 1);
    EXPECT_EQ(mixer->InputBindOutputStream(input.key(), -1, nullptr), 1);
    ASSERT_EQ(mixer->OutputStreamOpen(-1), 0);
    EXPECT_EQ(mixer->InputBindOutputStream(input.key(), -1, w), 0);
    EXPECT_EQ(input.render.deviceName(), u"System audio output device");
    EXPECT_EQ(input.render.deviceIndex(), -1);
    EXPECT_EQ(mixer->InputCancelBind(input.key()), 0);
    EXPECT_EQ(input.render.deviceIndex(), -2);
    EXPECT_TRUE(input.render.deviceName().empty());
    SoundMixerInput &stranger = make<SoundMixerInput>();
    EXPECT_EQ(mixer->InputCancelBind(stranger.key()), 1);
    EXPECT_EQ(mixer->InputBindOutputStream(stranger.key(), -1, w), 1);
    EXPECT_TRUE(mixer->InputStreamClose(input.key()));
    EXPECT_FALSE(mixer->InputStreamClose(input.key()));
}

TEST_F(SoundMixer, SoundReachesTheDeviceWithFadesAtBothEnds)
{
    ASSERT_EQ(mixer->OutputStreamOpen(-1), 0);
    SoundMixerInput &input = make<SoundMixerInput>();
    input.pushConstant(500, 1000, -2000);
    SoundMixerWeights w;
    clearWeights(w);
    w[0][0] = 1.0f;
    w[1][1] = 1.0f;
    playThrough(input, w);

    const std::vector<int16_t> samples = readSamples(file);
    const std::vector<int16_t> left = channelFromOnset(samples, 2, 0);
    const std::vector<int16_t> right = channelFromOnset(samples, 2, 1);
    const size_t frames = 500 * kRate / 1000;
    ASSERT_GT(left.size(), frames + 2048);
    for (size_t f = 0; f < frames; ++f) {
        int16_t l = 1000;
        int16_t r = -2000;
        if (f < 128) {
            l = static_cast<int16_t>(1000 * (f + 1.0) / 128);
            r = static_cast<int16_t>(-2000 * (f + 1.0) / 128);
        } else if (f >= frames - 128) {
            const double factor = (128.0 - (f - (frames - 128))) / 128;
            l = static_cast<int16_t>(1000 * factor);
            r = static_cast<int16_t>(-2000 * factor);
        }
        ASSERT_EQ(left[f], l) << "frame " << f;
        ASSERT_EQ(right[f], r) << "frame " << f;
    }
    // The faded end is the last sound: the rest of its block and what follows stay silent
    for (size_t f = frames; f < left.size(); ++f) {
        ASSERT_EQ(left[f], 0) << "frame " << f;
        ASSERT_EQ(right[f], 0) << "frame " << f;
    }
}

TEST_F(SoundMixer, MatrixSumsChannelsAndTheLimiterCatchesClippingAndRecovers)
{
    ASSERT_EQ(mixer->OutputStreamOpen(-1), 0);
    SoundMixerInput &input = make<SoundMixerInput>();
    // A loud passage that clips on the summed channel, then a quieter one the limiter lets back up
    input.queue.push(constantFrame(0, 100, 30000, 30000));
    input.queue.push(constantFrame(100, 100, 10000, 10000));
    input.queue.push(endMarker());
    SoundMixerWeights w;
    clearWeights(w);
    // weights[input channel][output channel]
    w[0][0] = 1.0f;
    w[1][0] = 1.0f;
    w[1][1] = 0.5f;
    // Below the skip threshold: no effect
    w[0][1] = 1e-17f;
    playThrough(input, w);

    const std::vector<int16_t> samples = readSamples(file);
    const std::vector<int16_t> left = channelFromOnset(samples, 2, 0);
    const std::vector<int16_t> right = channelFromOnset(samples, 2, 1);
    const size_t frames = 200 * kRate / 1000;
    ASSERT_GT(left.size(), frames);
    double gain = 1.0;
    bool clipped = false;
    const size_t quietFrom = 100 * kRate / 1000;
    for (size_t f = 0; f < frames - 128; ++f) {
        const int s = f < 128 ? static_cast<int>(30000 * (f + 1.0) / 128) : (f < quietFrom ? 30000 : 10000);
        int e = static_cast<int>(2 * s * gain);
        if (e > 32767) {
            gain = 32767.0 / e;
            e = 32767;
            clipped = true;
        }
        if (gain < static_cast<double>(0.99f))
            gain += (1.0 - gain) * 0.03125;
        ASSERT_EQ(left[f], e) << "frame " << f;
        ASSERT_EQ(right[f], static_cast<int>(s * 0.5f)) << "frame " << f;
        ASSERT_LE(left[f], 32767);
    }
    EXPECT_TRUE(clipped);
    // Full scale while the sum keeps clipping, never wrapped around
    EXPECT_EQ(left[quietFrom / 2], 32767);
    // After the loud part the gain climbs back by 1/32 of its distance to 1 per frame
    EXPECT_LT(left[quietFrom], 16000);
    EXPECT_GT(left[quietFrom + 150], 19700);
}

TEST_F(SoundMixer, StreamVolumeActsTwiceAndInputVolumeOnce)
{
    struct VolumeCase
    {
        int streamVolume;
        int inputVolume;
        int16_t expected;
    };
    const VolumeCase cases[] = {{100, 100, 8000}, {50, 100, 2000}, {100, 50, 4000}, {50, 50, 1000}};
    for (const VolumeCase &c : cases) {
        SCOPED_TRACE(std::to_string(c.streamVolume) + "/" + std::to_string(c.inputVolume));
        const std::string out = dir.filePath(QStringLiteral("vol%1_%2.raw").arg(c.streamVolume).arg(c.inputVolume))
                                    .toStdString();
        DiskAudio::setFile(out);
        file = out;
        ASSERT_EQ(mixer->OutputStreamOpen(-1), 0);
        ASSERT_EQ(mixer->OutputSetVolume(-1, c.streamVolume), 0);
        SoundMixerInput &input = make<SoundMixerInput>();
        input.render.SetVolume(c.inputVolume);
        input.pushConstant(120, 8000, 0);
        SoundMixerWeights w;
        clearWeights(w);
        w[0][0] = 1.0f;
        playThrough(input, w);
        const std::vector<int16_t> left = channelFromOnset(readSamples(out), 2, 0);
        ASSERT_GT(left.size(), 2000u);
        EXPECT_EQ(left[1000], c.expected);
    }
}

TEST_F(SoundMixer, MuteRampsToSilenceWhileTheInputKeepsTime)
{
    ASSERT_EQ(mixer->OutputStreamOpen(-1), 0);
    SoundMixerInput &input = make<SoundMixerInput>();
    input.pushConstant(5000, 8000, 8000);
    ASSERT_TRUE(bindStereo(input));
    input.render.Play();
    // Muted once some of the sound has been heard
    ASSERT_TRUE(eventually([&] { return input.render.GetPosition() >= 300; }));
    ASSERT_EQ(mixer->OutputSetMute(-1, 1), 0);
    // Muted sound is still read: the input reaches its end
    ASSERT_TRUE(eventually([&] { return input.render.IsEndOfStream(); }));
    ASSERT_EQ(mixer->OutputStreamClose(-1), 0);

    const std::vector<int16_t> left = channelFromOnset(readSamples(file), 2, 0);
    size_t lastFull = 0;
    for (size_t f = 0; f < left.size(); ++f) {
        if (left[f] == 8000)
            lastFull = f;
    }
    ASSERT_GT(lastFull, 128u);
    ASSERT_LT(lastFull, static_cast<size_t>(5000 * kRate / 1000 - 200));
    for (size_t f = 0; f < 128; ++f) {
        const int expected = static_cast<int>((1.0 - (f + 1.0) / 128) * 8000);
        ASSERT_EQ(left[lastFull + 1 + f], expected) << "ramp frame " << f;
    }
    for (size_t f = lastFull + 129; f < left.size(); ++f)
        ASSERT_EQ(left[f], 0) << "frame " << f;
}

TEST_F(SoundMixer, MetersTellTheLevelOfEachDevice)
{
    ASSERT_EQ(mixer->OutputStreamOpen(-1), 0);
    SoundMixerInput &input = make<SoundMixerInput>();
    input.pushConstant(3000, 1000, -2000);
    ASSERT_TRUE(bindStereo(input));
    input.render.Play();
    int16_t levels[2] = {0, 0};
    // 10 log10(1000^2) = 60, 10 log10(2000^2) = 66
    ASSERT_TRUE(eventually([&] {
        mixer->GetOutputLevel(-1, levels);
        return levels[0] == 60 && levels[1] == 66;
    }));
    ASSERT_EQ(mixer->OutputStreamClose(-1), 0);
    // The last levels stay after the stream closed
    int16_t kept[2] = {-1, -1};
    EXPECT_EQ(mixer->GetOutputLevel(-1, kept), 0);
    EXPECT_GE(kept[0], 0);
    int16_t other[2] = {9, 9};
    EXPECT_EQ(mixer->GetOutputLevel(14, other), 0);
    EXPECT_EQ(other[0], 0);
    EXPECT_EQ(mixer->GetOutputLevel(15, other), 1);
    EXPECT_EQ(mixer->GetOutputLevel(-2, other), 1);
    EXPECT_EQ(other[0], 0);
    EXPECT_TRUE(mixer->InputStreamClose(input.key()));
}

TEST(SoundMixerArithmetic, FadesAndLevels)
{
    std::vector<int16_t> s(4 * 2, 1000);
    CAudioMixer::fadeIn(s.data(), 4, 2, 4);
    EXPECT_EQ(s, (std::vector<int16_t>{250, 250, 500, 500, 750, 750, 1000, 1000}));
    std::vector<int16_t> t(4, -32768);
    CAudioMixer::fadeOut(t.data(), 4, 1, 4);
    EXPECT_EQ(t, (std::vector<int16_t>{-32768, -24576, -16384, -8192}));
    std::vector<int16_t> quiet(100, 0);
    EXPECT_EQ(CAudioMixer::levelOf(quiet.data(), 50, 2, 0), 0);
    std::vector<int16_t> full(100, 32767);
    EXPECT_EQ(CAudioMixer::levelOf(full.data(), 50, 2, 1), 90);
}

TEST_F(SoundMixer, TapsHearOnlyTheirDeviceWithTheirOwnTimeStamps)
{
    ASSERT_EQ(mixer->OutputStreamOpen(-1), 0);
    SoundMixerSink &first = make<SoundMixerSink>();
    SoundMixerSink &second = make<SoundMixerSink>();
    SoundMixerSink &elsewhere = make<SoundMixerSink>();
    int handles[3];
    mixer->AddEncodeStreamGetter(&first, &handles[0], -1);
    mixer->AddEncodeStreamGetter(&elsewhere, &handles[2], 7);
    ASSERT_TRUE(eventually([&] { return first.count() >= 2; }));
    mixer->AddEncodeStreamGetter(&second, &handles[1], -1);
    ASSERT_TRUE(eventually([&] { return second.count() >= 3; }));
    EXPECT_TRUE(mixer->RemoveEncodeStreamGetter(&first, &handles[0]));
    EXPECT_FALSE(mixer->RemoveEncodeStreamGetter(&first, &handles[0]));
    EXPECT_TRUE(mixer->RemoveEncodeStreamGetter(&second, &handles[1]));
    const size_t firstCount = first.count();
    ASSERT_EQ(mixer->OutputStreamClose(-1), 0);
    EXPECT_EQ(first.count(), firstCount);
    EXPECT_EQ(elsewhere.count(), 0u);

    for (SoundMixerSink *sink : {&first, &second}) {
        const std::vector<SoundMixerBlock> blocks = sink->taken();
        ASSERT_GE(blocks.size(), 2u);
        // 200 ms of samples first, then one block further each time
        EXPECT_EQ(blocks[0].pts, kRate / 10 * 2);
        for (size_t i = 1; i < blocks.size(); ++i)
            EXPECT_EQ(blocks[i].pts, blocks[i - 1].pts + soundMixerBlockFrames);
        EXPECT_EQ(blocks[0].duration, soundMixerBlockFrames);
        EXPECT_EQ(blocks[0].channels, 2);
        EXPECT_EQ(blocks[0].rate, kRate);
        EXPECT_EQ(blocks[0].samples.size(), static_cast<size_t>(soundMixerBlockFrames * 2));
    }
    EXPECT_EQ(first.taken()[0].handle, &handles[0]);
}

TEST_F(SoundMixer, RealtimeEncodeTakesTheDeviceSoundForItsDuration)
{
    struct EncodeCase
    {
        int64_t durationMs;
        size_t blocks;
    };
    // Blocks of 2048 samples until the count passes the duration
    const EncodeCase cases[] = {{0, 1}, {100, 3}};
    for (const EncodeCase &c : cases) {
        SCOPED_TRACE(c.durationMs);
        const std::string out = dir.filePath(QStringLiteral("enc%1.raw").arg(c.durationMs)).toStdString();
        DiskAudio::setFile(out);
        ASSERT_EQ(mixer->OutputStreamOpen(-1), 0);
        SoundMixerSink &encoder = make<SoundMixerSink>();
        int handle = 0;
        mixer->SetEncode(&handle, &encoder);
        EXPECT_FALSE(mixer->SetEncodeDevice(5));
        ASSERT_TRUE(mixer->SetEncodeDevice(-1));
        EXPECT_EQ(mixer->encodeDevice(), -1);
        SoundMixerInput &input = make<SoundMixerInput>();
        input.pushConstant(400, 5000, 5000);
        SoundMixerWeights w;
        clearWeights(w);
        w[0][0] = 1.0f;
        mixer->InputStreamOpen(input.key(), &input.render);
        ASSERT_EQ(mixer->InputBindOutputStream(input.key(), -1, w), 0);
        ASSERT_TRUE(mixer->StartEncode(ET_REALTIME, c.durationMs));
        input.render.Play();
        ASSERT_TRUE(eventually([&] { return input.render.IsEndOfStream(); }));
        // The block that took the end is still in its callback: let two more go by
        const qint64 size = QFile(QString::fromStdString(out)).size();
        ASSERT_TRUE(eventually([&] { return QFile(QString::fromStdString(out)).size() > size + 2 * 2048 * 4; }));
        ASSERT_TRUE(mixer->EndEncode(ET_REALTIME));
        EXPECT_EQ(mixer->encodeDevice(), CAudioMixer::kNoEncodeDevice);
        ASSERT_EQ(mixer->OutputStreamClose(-1), 0);
        EXPECT_TRUE(mixer->InputStreamClose(input.key()));

        const std::vector<SoundMixerBlock> blocks = encoder.taken();
        ASSERT_EQ(blocks.size(), c.blocks);
        EXPECT_EQ(blocks[0].pts, 0);
        EXPECT_EQ(blocks[0].handle, &handle);
        for (size_t i = 1; i < blocks.size(); ++i)
            EXPECT_EQ(blocks[i].pts, static_cast<int64_t>(i) * soundMixerBlockFrames);
        // The device played silence while the encoder took its sound
        EXPECT_EQ(firstNonZero(readSamples(out)), -1);
    }
}

TEST_F(SoundMixer, EveryRecordingOutputGetsTheWholeSoundWithItsOwnTimeStamps)
{
    ASSERT_EQ(mixer->OutputStreamOpen(-1), 0);
    SoundMixerSink &first = make<SoundMixerSink>();
    SoundMixerSink &second = make<SoundMixerSink>();
    SoundMixerSink &third = make<SoundMixerSink>();
    SoundMixerSink &elsewhere = make<SoundMixerSink>();
    int handles[4] = {};
    // Two outputs registered one after the other, as two recordings starting: neither takes the
    // other's place
    mixer->SetEncode(&handles[0], &first);
    mixer->SetEncode(&handles[1], &second);
    ASSERT_TRUE(mixer->SetEncodeDevice(-1));
    // A third in one step, and one on a device that is not open
    ASSERT_TRUE(mixer->AddEncode(&handles[2], &third, -1));
    EXPECT_FALSE(mixer->AddEncode(&handles[3], &elsewhere, 6));
    EXPECT_EQ(mixer->encodeOutputCount(), 4);
    // Listing the same output twice keeps one entry
    mixer->SetEncode(&handles[0], &first);
    EXPECT_EQ(mixer->encodeOutputCount(), 4);

    SoundMixerInput &input = make<SoundMixerInput>();
    input.pushConstant(400, 5000, -3000);
    ASSERT_TRUE(bindStereo(input));
    ASSERT_TRUE(mixer->StartEncode(ET_REALTIME, 100000));
    input.render.Play();
    ASSERT_TRUE(eventually([&] { return input.render.IsEndOfStream(); }));
    const qint64 size = QFile(QString::fromStdString(file)).size();
    ASSERT_TRUE(eventually([&] { return QFile(QString::fromStdString(file)).size() > size + 2 * 2048 * 4; }));
    // One recording stops: the others keep their sound
    EXPECT_TRUE(mixer->RemoveEncode(&third, &handles[2]));
    EXPECT_FALSE(mixer->RemoveEncode(&third, &handles[2]));
    const size_t thirdCount = third.count();
    const size_t firstBefore = first.count();
    ASSERT_TRUE(eventually([&] { return first.count() >= firstBefore + 2; }));
    EXPECT_EQ(third.count(), thirdCount);
    ASSERT_TRUE(mixer->EndEncode(ET_REALTIME));
    EXPECT_EQ(mixer->encodeOutputCount(), 0);
    ASSERT_EQ(mixer->OutputStreamClose(-1), 0);
    EXPECT_TRUE(mixer->InputStreamClose(input.key()));

    EXPECT_EQ(elsewhere.count(), 0u);
    const std::vector<SoundMixerBlock> a = first.taken();
    const std::vector<SoundMixerBlock> b = second.taken();
    const std::vector<SoundMixerBlock> c = third.taken();
    ASSERT_EQ(a.size(), b.size());
    ASSERT_GE(c.size(), 2u);
    ASSERT_LE(c.size(), a.size());
    // 400 ms at 48 kHz is 19200 frames; every output heard all of them, with the same samples
    long heardFirst = 0;
    long heardSecond = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(a[i].pts, static_cast<int64_t>(i) * soundMixerBlockFrames);
        EXPECT_EQ(b[i].pts, a[i].pts);
        EXPECT_EQ(a[i].handle, &handles[0]);
        EXPECT_EQ(b[i].handle, &handles[1]);
        EXPECT_EQ(a[i].samples, b[i].samples);
        if (i < c.size()) {
            EXPECT_EQ(c[i].pts, a[i].pts);
            EXPECT_EQ(c[i].samples, a[i].samples);
        }
        for (size_t k = 0; k < a[i].samples.size(); k += 2) {
            heardFirst += a[i].samples[k] != 0 ? 1 : 0;
            heardSecond += b[i].samples[k] != 0 ? 1 : 0;
        }
    }
    EXPECT_EQ(heardFirst, 19200);
    EXPECT_EQ(heardSecond, 19200);
    // The full level between the fades
    bool steady = false;
    for (const SoundMixerBlock &block : a)
        for (size_t k = 0; k + 1 < block.samples.size(); k += 2)
            steady = steady || (block.samples[k] == 5000 && block.samples[k + 1] == -3000);
    EXPECT_TRUE(steady);
    // The device played silence while the recordings took its sound
    EXPECT_EQ(firstNonZero(readSamples(file)), -1);
}

TEST_F(SoundMixer, MonoInputOpenedAfterRegisteringFeedsBothChannels)
{
    ASSERT_EQ(mixer->OutputStreamOpen(-1), 0);
    // Registered first, opened afterwards: the media object's order
    CQueue &queue = make<CQueue>();
    queue.open("AudioRenderInput", CQueue::kUnlimited);
    CAudioRender &render = make<CAudioRender>();
    render.SetQueue(&queue);
    int key = 0;
    IZorvaneFile *media = reinterpret_cast<IZorvaneFile *>(&key);
    mixer->InputStreamOpen(media, &render);
    render.Open(AV_SAMPLE_FMT_S16, AV_CH_LAYOUT_MONO, 1, 24000);
    for (int t = 0; t < 320; t += 40) {
        AVFrame *frame = av_frame_alloc();
        frame->format = AV_SAMPLE_FMT_S16;
        av_channel_layout_default(&frame->ch_layout, 1);
        frame->sample_rate = 24000;
        frame->nb_samples = 960;
        frame->pts = t * 24;
        av_frame_get_buffer(frame, 0);
        auto *data = reinterpret_cast<int16_t *>(frame->data[0]);
        for (int i = 0; i < frame->nb_samples; ++i)
            data[i] = 6000;
        queue.push(new CMediaSample(frame, CMediaSample::KindAudio));
        av_frame_free(&frame);
    }
    queue.push(endMarker());
    SoundMixerWeights w;
    clearWeights(w);
    w[0][0] = 1.0f;
    w[0][1] = 0.25f;
    ASSERT_EQ(mixer->InputBindOutputStream(media, -1, w), 0);
    render.Play();
    ASSERT_TRUE(eventually([&] { return render.IsEndOfStream(); }));
    const qint64 size = QFile(QString::fromStdString(file)).size();
    ASSERT_TRUE(eventually([&] { return QFile(QString::fromStdString(file)).size() > size + 2 * 2048 * 4; }));
    ASSERT_EQ(mixer->OutputStreamClose(-1), 0);
    ASSERT_TRUE(mixer->InputStreamClose(media));
    // Resampled from 24 kHz to the device's 48 kHz: 320 ms arrive as 15360 frames
    const std::vector<int16_t> samples = readSamples(file);
    const std::vector<int16_t> left = channelFromOnset(samples, 2, 0);
    const std::vector<int16_t> right = channelFromOnset(samples, 2, 1);
    size_t heard = 0;
    for (int16_t v : left)
        heard += v != 0 ? 1 : 0;
    EXPECT_NEAR(static_cast<double>(heard), 15360.0, 100.0);
    EXPECT_NEAR(left[5000], 6000, 30);
    EXPECT_NEAR(right[5000], 1500, 10);
}

TEST_F(SoundMixer, OfflineEncodeIsPacedByThePicturesAndSilencesTheDevices)
{
    SoundMixerSink *sink = nullptr;
    ASSERT_NO_FATAL_FAILURE(openRecordedDevice(&sink));
    SoundMixerSink &encoder = *sink;
    SoundMixerInput &input = make<SoundMixerInput>();
    input.pushConstant(1000, 5000, -5000);
    ASSERT_TRUE(bindStereo(input));
    ASSERT_TRUE(mixer->StartEncode(ET_OFFLINE, 100000));
    input.render.Play();
    // No picture encoded yet: no sound either
    eventually([] { return false; }, 40);
    EXPECT_EQ(encoder.count(), 0u);
    // Blocks go until the sound has passed the pictures: 0, 42.7, 85.3 ms start below 100
    encoder.videoTime = 100;
    ASSERT_TRUE(eventually([&] { return encoder.count() >= 3; }));
    eventually([] { return false; }, 40);
    EXPECT_EQ(encoder.count(), 3u);
    encoder.videoTime = 200;
    ASSERT_TRUE(eventually([&] { return encoder.count() >= 5; }));
    eventually([] { return false; }, 40);
    EXPECT_EQ(encoder.count(), 5u);
    const size_t heardBeforeEnd = static_cast<size_t>(QFile(QString::fromStdString(file)).size() / 2);
    ASSERT_GT(heardBeforeEnd, 0u);
    ASSERT_TRUE(mixer->EndEncode(ET_OFFLINE));
    ASSERT_EQ(mixer->OutputStreamClose(-1), 0);
    EXPECT_TRUE(mixer->InputStreamClose(input.key()));

    const std::vector<SoundMixerBlock> blocks = encoder.taken();
    ASSERT_EQ(blocks.size(), 5u);
    for (size_t i = 0; i < blocks.size(); ++i)
        EXPECT_EQ(blocks[i].pts, static_cast<int64_t>(i) * soundMixerBlockFrames);
    // The input's sound, faded in at its start
    EXPECT_EQ(blocks[0].samples[0], static_cast<int16_t>(5000 / 128));
    EXPECT_EQ(blocks[0].samples[2 * 200], 5000);
    EXPECT_EQ(blocks[1].samples[1], -5000);
    // The device itself heard nothing while the encode ran; afterwards it plays the rest
    const std::vector<int16_t> heard = readSamples(file);
    const long first = firstNonZero(heard);
    EXPECT_TRUE(first < 0 || static_cast<size_t>(first) >= heardBeforeEnd) << first << " " << heardBeforeEnd;
}

TEST_F(SoundMixer, CloseStopsTheDevicesLetsGoOfTheInputsAndRefusesLaterCalls)
{
    ASSERT_EQ(mixer->OutputStreamOpen(-1), 0);
    SoundMixerSink &encoder = make<SoundMixerSink>();
    SoundMixerSink &tap = make<SoundMixerSink>();
    int handles[2] = {};
    ASSERT_TRUE(mixer->AddEncode(&handles[0], &encoder, -1));
    mixer->AddEncodeStreamGetter(&tap, &handles[1], -1);
    // An input whose media object outlives the mixer's work
    auto input = std::make_unique<SoundMixerInput>();
    input->pushConstant(5000, 4000, 4000);
    SoundMixerWeights w;
    clearWeights(w);
    w[0][0] = 1.0f;
    mixer->InputStreamOpen(input->key(), &input->render);
    ASSERT_EQ(mixer->InputBindOutputStream(input->key(), -1, w), 0);
    ASSERT_TRUE(mixer->StartEncode(ET_REALTIME, 100000));
    input->render.Play();
    ASSERT_TRUE(eventually([&] { return encoder.count() >= 2 && tap.count() >= 2; }));

    mixer->Close();
    // The device is closed: nothing is written or handed over any more
    const size_t written = readSamples(file).size();
    const size_t encoded = encoder.count();
    const size_t tapped = tap.count();
    eventually([] { return false; }, 100);
    EXPECT_EQ(readSamples(file).size(), written);
    EXPECT_EQ(encoder.count(), encoded);
    EXPECT_EQ(tap.count(), tapped);
    // The media object may go now; calls that would need the mixer thread are refused
    input.reset();
    int32_t count = -1;
    EXPECT_NE(mixer->GetOutputStreamCount(&count), 0);
    EXPECT_FALSE(mixer->InputStreamClose(reinterpret_cast<IZorvaneFile *>(&count)));
    EXPECT_NE(mixer->OutputStreamOpen(-1), 0);
    EXPECT_FALSE(mixer->AddEncode(&handles[0], &encoder, -1));
    mixer->InputStreamOpen(reinterpret_cast<IZorvaneFile *>(&count), nullptr);
    EXPECT_EQ(mixer->encodeOutputCount(), 0);
}

TEST_F(SoundMixer, UnboundInputKeepsRealTimeAndIsHeardNowhere)
{
    ASSERT_EQ(mixer->OutputStreamOpen(-1), 0);
    SoundMixerInput &input = make<SoundMixerInput>();
    input.pushConstant(2000, 9000, 9000);
    mixer->InputStreamOpen(input.key(), &input.render);
    input.render.Play();
    ASSERT_TRUE(eventually([&] { return input.render.GetPosition() >= 200; }));
    EXPECT_LT(input.render.GetPosition(), 2000);
    ASSERT_EQ(mixer->OutputStreamClose(-1), 0);
    EXPECT_EQ(firstNonZero(readSamples(file)), -1);
    EXPECT_TRUE(mixer->InputStreamClose(input.key()));
}

TEST(SoundMixerSilent, UnboundInputAdvancesFortyMillisecondsPerFortyMillisecondsOfClock)
{
    CManualTimeSource manual(5000);
    CEngineClock::setTimeSource(&manual);
    SoundMixerInput input;
    input.pushConstant(1000, 100, 100);
    auto *mixer = new CAudioMixer();
    // Gone before the input, also when the test stops early
    struct Guard
    {
        CAudioMixer *mixer;
        ~Guard()
        {
            mixer->Close();
            mixer->Release();
            CEngineClock::setTimeSource(nullptr);
        }
    } guard{mixer};
    ASSERT_TRUE(mixer->Open());
    mixer->InputStreamOpen(input.key(), &input.render);
    // A waiting call: the input is registered once it returns
    ASSERT_EQ(mixer->InputCancelBind(input.key()), 0);
    input.render.Play();
    eventually([] { return false; }, 20);
    EXPECT_EQ(input.render.GetPosition(), 0);
    for (int64_t step = 1; step <= 5; ++step) {
        manual.advance(40);
        ASSERT_TRUE(eventually([&] { return input.render.GetPosition() >= 40 * step; })) << step;
        eventually([] { return false; }, 15);
        EXPECT_EQ(input.render.GetPosition(), 40 * step);
    }
}

TEST_F(SoundMixer, ACallerWaitingForTheMixerIsServedWhileOfflineSoundWaitsForPictures)
{
    SoundMixerSink *sink = nullptr;
    ASSERT_NO_FATAL_FAILURE(openRecordedDevice(&sink));
    SoundMixerSink &encoder = *sink;
    EXPECT_EQ(mixer->offlineEncodeTime(), INT64_MIN) << "no encode runs";
    ASSERT_TRUE(mixer->StartEncode(ET_OFFLINE, 100000));
    encoder.videoTime = 100;
    ASSERT_TRUE(eventually([&] { return encoder.count() >= 3; }));
    // The sound has passed the pictures and waits for the next one, which the caller (the
    // render thread in the engine) makes only once its call to the mixer returns
    EXPECT_TRUE(callerServed([&] { encoder.videoTime = 200; }));
    // The time handed over so far, for the engine's pacing
    ASSERT_TRUE(eventually([&] { return encoder.count() >= 5; }));
    const std::vector<SoundMixerBlock> blocks = encoder.taken();
    ASSERT_GT(blocks.front().rate, 0);
    EXPECT_TRUE(eventually([&] {
        return mixer->offlineEncodeTime() == static_cast<int64_t>(encoder.count()) * blocks.front().duration * 1000 /
                                                 blocks.front().rate;
    }));
    ASSERT_TRUE(mixer->EndEncode(ET_OFFLINE));
    EXPECT_EQ(mixer->offlineEncodeTime(), INT64_MIN);
    ASSERT_EQ(mixer->OutputStreamClose(-1), 0);
}

// In a frame-stepped recording the block waits for the whole of every playing input's share,
// which a decoder may still be making; a caller waiting for the mixer meanwhile (the render
// thread, whose next frames may be what the decoder waits for) is served, and the block then goes
// on from where the input's sound stood, with nothing left out or inserted.
TEST_F(SoundMixer, ACallerWaitingForTheMixerIsServedWhileOfflineSoundWaitsForAnInputsSamples)
{
    SoundMixerSink *sink = nullptr;
    ASSERT_NO_FATAL_FAILURE(openRecordedDevice(&sink));
    SoundMixerSink &encoder = *sink;
    SoundMixerInput &input = make<SoundMixerInput>();
    // 20 ms of the first block's 42.7; the rest comes only after the caller's answer
    input.queue.push(constantFrame(0, 20, 5000, -5000));
    ASSERT_TRUE(bindStereo(input));
    ASSERT_TRUE(mixer->StartEncode(ET_OFFLINE, 100000));
    input.render.Play();
    encoder.videoTime = 1000;
    EXPECT_TRUE(callerServed([&] {
        for (int t = 20; t < 200; t += 20)
            input.queue.push(constantFrame(t, 20, 5000, -5000));
        input.queue.push(endMarker());
    }));
    ASSERT_TRUE(eventually([&] { return encoder.count() >= 4; }));
    ASSERT_TRUE(mixer->EndEncode(ET_OFFLINE));
    ASSERT_EQ(mixer->OutputStreamClose(-1), 0);
    EXPECT_TRUE(mixer->InputStreamClose(input.key()));

    // Past the fade-in, every sample of the first 160 ms is the input's, across the wait
    std::vector<int16_t> left;
    for (const SoundMixerBlock &block : encoder.taken())
        for (size_t i = 0; i < block.samples.size(); i += 2)
            left.push_back(block.samples[i]);
    ASSERT_GE(left.size(), static_cast<size_t>(kRate * 160 / 1000));
    std::string faults;
    for (size_t n = 128; n < static_cast<size_t>(kRate * 160 / 1000); ++n)
        if (left[n] != 5000 && faults.size() < 200)
            faults += " " + std::to_string(n) + ":" + std::to_string(left[n]);
    EXPECT_EQ(faults, "");
}

TEST_F(SoundMixer, OfflineSoundStopsCountingOnceItsDurationIsTaken)
{
    SoundMixerSink *sink = nullptr;
    ASSERT_NO_FATAL_FAILURE(openRecordedDevice(&sink));
    SoundMixerSink &encoder = *sink;
    // 50 ms: the block that passes it is the last one
    ASSERT_TRUE(mixer->StartEncode(ET_OFFLINE, 50));
    encoder.videoTime = 1000;
    ASSERT_TRUE(eventually([&] { return encoder.count() >= 2; }));
    // Nothing more to wait for: the engine's pictures go on without the sound
    EXPECT_TRUE(eventually([&] { return mixer->offlineEncodeTime() == INT64_MIN; }));
    EXPECT_EQ(encoder.count(), 2u);
    ASSERT_TRUE(mixer->EndEncode(ET_OFFLINE));
    ASSERT_EQ(mixer->OutputStreamClose(-1), 0);
}

} // namespace
