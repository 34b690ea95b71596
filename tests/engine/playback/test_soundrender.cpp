// The per-file audio renderer: window and clock trimming, the seek handshake, end of stream,
// format changes mid-buffer and real decoded media through the resampler.

#include "engine/playback/caudiorender.h"
#include "engine/playback/ffplayer.h"
#include "engine/playback/cmediasample.h"
#include "engine/playback/cqueue.h"
#include "playbackmedia.h"
#include "soundtestkit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
}

using namespace soundtestkit;

namespace {

const uint64_t soundRenderStereo = AV_CH_LAYOUT_STEREO;
constexpr int soundRenderFrameBytes = 4;

class SoundRender : public ::testing::Test
{
protected:
    void SetUp() override { rebuild(); }

    void rebuild()
    {
        render = std::make_unique<CAudioRender>();
        queue = std::make_unique<CQueue>();
        queue->open("AudioRenderInput", CQueue::kUnlimited);
        render->SetQueue(queue.get());
        render->SetOutputFormat(AV_SAMPLE_FMT_S16, soundRenderStereo, 2, kRate);
        render->Open(AV_SAMPLE_FMT_S16, soundRenderStereo, 2, kRate);
        render->Play();
    }

    // Pulls ms of stereo sound; the bytes written go to written.
    std::vector<int16_t> pull(int ms, int32_t *written = nullptr, bool *endOfStream = nullptr)
    {
        std::vector<int16_t> out(static_cast<size_t>(ms) * kRate / 1000 * 2, 12345);
        bool eos = false;
        const int32_t bytes = render->Fill(reinterpret_cast<uint8_t *>(out.data()),
                                           static_cast<int32_t>(out.size() * 2), &eos);
        if (written)
            *written = bytes;
        if (endOfStream)
            *endOfStream = eos;
        return out;
    }

    static int32_t bytesOf(int ms) { return ms * kRate / 1000 * soundRenderFrameBytes; }
    static int16_t valueAt(int64_t ms) { return leftValue(ms * kRate / 1000); }

    std::unique_ptr<CAudioRender> render;
    std::unique_ptr<CQueue> queue;
    ManualClock clock;
};

struct SoundWindowCase
{
    const char *name;
    int64_t pts;
    int64_t duration;
    // First media time heard and how long, or -1 when the frame is dropped
    int64_t firstHeard;
    int64_t heardMs;
};

TEST_F(SoundRender, FramesAreCutToThePlayWindowWithTwoHundredMillisecondsOfSlack)
{
    const SoundWindowCase cases[] = {
        {"ends at the window start", 4960, 40, -1, 0},
        {"straddles the start", 4980, 40, 4980, 40},
        {"straddles the end", 7990, 40, 7990, 40},
        {"starts at the window end", 8000, 40, -1, 0},
        {"long frame before the start", 4700, 400, 5000, 100},
        {"long frame past the end", 7700, 600, 7700, 300},
    };
    for (const SoundWindowCase &c : cases) {
        SCOPED_TRACE(c.name);
        rebuild();
        render->SetPlayWindow(5000, 8000);
        queue->push(positionFrame(c.pts, c.duration));
        queue->push(endMarker());
        int32_t written = 0;
        bool eos = false;
        const std::vector<int16_t> out = pull(1000, &written, &eos);
        EXPECT_EQ(written, bytesOf(static_cast<int>(c.heardMs)));
        EXPECT_TRUE(eos);
        EXPECT_TRUE(render->IsEndOfStream());
        EXPECT_FALSE(render->IsActive());
        if (c.firstHeard >= 0) {
            EXPECT_EQ(out[0], valueAt(c.firstHeard));
            EXPECT_EQ(out[1], static_cast<int16_t>(-valueAt(c.firstHeard)));
            const size_t last = static_cast<size_t>(written / 2) - 2;
            EXPECT_EQ(out[last], leftValue((c.firstHeard + c.heardMs) * kRate / 1000 - 1));
        } else {
            EXPECT_EQ(render->dropCount(), 1);
        }
        // What was not written is silence
        EXPECT_EQ(out[static_cast<size_t>(written / 2)], 0);
        EXPECT_EQ(out.back(), 0);
    }
}

TEST_F(SoundRender, NegativeWindowEndMeansNoEnd)
{
    render->SetPlayWindow(0, -1);
    queue->push(positionFrame(100000, 40));
    int32_t written = 0;
    pull(40, &written);
    EXPECT_EQ(written, bytesOf(40));
}

TEST_F(SoundRender, BacklogDropsAndTrimsLateSoundToTheClock)
{
    struct BacklogCase
    {
        const char *name;
        bool catchUp;
        int64_t pts;
        int64_t duration;
        int64_t firstHeard;
        int32_t drops;
    };
    const BacklogCase cases[] = {
        {"late frame dropped whole", true, 9700, 40, 10000, 1},
        {"late head trimmed to 200 ms behind", true, 9750, 300, 9800, 1},
        {"device source keeps late sound", false, 9700, 40, 9700, 0},
    };
    for (const BacklogCase &c : cases) {
        SCOPED_TRACE(c.name);
        rebuild();
        render->SetFileClock(&clock);
        render->SetCatchUp(c.catchUp);
        clock.now = 10000;
        queue->push(positionFrame(c.pts, c.duration));
        for (int i = 0; i < 101; ++i)
            queue->push(positionFrame(10000 + 40 * i, 40));
        int32_t written = 0;
        const std::vector<int16_t> out = pull(20, &written);
        EXPECT_EQ(written, bytesOf(20));
        EXPECT_EQ(out[0], valueAt(c.firstHeard));
        EXPECT_EQ(render->dropCount(), c.drops);
    }
}

TEST_F(SoundRender, SoundFarAheadOfTheClockWaitsInSilence)
{
    render->SetFileClock(&clock);
    clock.now = 10000;
    queue->push(positionFrame(10300, 40));
    int32_t written = -1;
    std::vector<int16_t> out = pull(40, &written);
    EXPECT_EQ(written, 0);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(render->silentCount(), 1);
    // 150 ms ahead is close enough: the kept buffer plays
    clock.now = 10150;
    out = pull(40, &written);
    EXPECT_EQ(written, bytesOf(40));
    EXPECT_EQ(out[0], valueAt(10300));
    EXPECT_EQ(render->GetLag(), 10150 - render->GetPosition());
}

TEST_F(SoundRender, SeekDiscardsUntilTheFlushThenJoinsThePictureAtTheClock)
{
    struct SeekCase
    {
        const char *name;
        int32_t sourceType;
        bool hasVideo;
        const char *path;
        int64_t firstHeard;
    };
    const SeekCase cases[] = {
        // Sound that reaches past the clock is not late: a play that starts at the sought
        // position keeps its first frames (they were dropped when they began within 40 ms
        // after the clock, so every loop restart and playlist switch lost their first 40 ms)
        {"local file with video", 0, true, "/media/show/clip.mp4", 10020},
        {"local file with video, sound before the clock", 0, true, "/media/show/clip.mp4", 10020},
        {"network stream", 0, true, "rtsp://10.0.0.5/cam", 10020},
        {"device", 1, true, "/dev/video0", 10020},
        {"sound only", 0, false, "/media/show/song.mp3", 10020},
    };
    for (const SeekCase &c : cases) {
        SCOPED_TRACE(c.name);
        rebuild();
        render->SetOwner(this, c.sourceType, c.hasVideo, c.path);
        render->Open(AV_SAMPLE_FMT_S16, soundRenderStereo, 2, kRate);
        render->Play();
        render->SetFileClock(&clock);
        clock.now = 10000;
        render->Seek(10000);
        EXPECT_TRUE(render->IsActive());
        EXPECT_FALSE(render->IsNotSeeking());
        queue->push(positionFrame(5000, 40));
        queue->push(endMarker());
        queue->push(flushMarker());
        // The second local case: a frame that is over before the clock goes first
        if (std::string(c.name).find("before the clock") != std::string::npos)
            queue->push(positionFrame(9960, 40));
        queue->push(positionFrame(10020, 20));
        queue->push(positionFrame(10040, 40));
        int32_t written = 0;
        const std::vector<int16_t> out = pull(20, &written);
        EXPECT_TRUE(render->IsNotSeeking());
        EXPECT_FALSE(render->IsEndOfStream());
        EXPECT_EQ(written, bytesOf(20));
        EXPECT_EQ(out[0], valueAt(c.firstHeard));
        // The next sample to be heard
        EXPECT_EQ(render->GetPosition(), c.firstHeard + 20);
    }
}

TEST_F(SoundRender, EndOfStreamCarriesItsErrorAndEndsTheInput)
{
    queue->push(positionFrame(0, 40));
    queue->push(endMarker(-5));
    int32_t written = 0;
    bool eos = false;
    pull(100, &written, &eos);
    EXPECT_EQ(written, bytesOf(40));
    EXPECT_TRUE(eos);
    EXPECT_EQ(render->GetEndError(), -5);
    EXPECT_FALSE(render->IsActive());
    EXPECT_EQ(render->GetMaxEnd(), 40);
    // A seek clears it again
    render->Seek(0);
    EXPECT_FALSE(render->IsEndOfStream());
    EXPECT_TRUE(render->IsActive());
}

TEST_F(SoundRender, EmptyQueueIsAnUnderrunAndLeavesThePositionAlone)
{
    queue->push(positionFrame(0, 40));
    pull(40);
    const int64_t position = render->GetPosition();
    EXPECT_EQ(position, 40);
    int32_t written = -1;
    const std::vector<int16_t> out = pull(40, &written);
    EXPECT_EQ(written, 0);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(render->underrunCount(), 1);
    EXPECT_EQ(render->GetPosition(), position);
}

TEST_F(SoundRender, PausedRendererHandsOutNothing)
{
    queue->push(positionFrame(0, 40));
    render->Pause();
    int32_t written = -1;
    pull(40, &written);
    EXPECT_EQ(written, 0);
    EXPECT_FALSE(render->IsActive());
    EXPECT_TRUE(render->HasQueued());
}

TEST_F(SoundRender, VolumeAndMuteLeaveTheSamplesAlone)
{
    render->SetVolume(0);
    render->SetMute(true);
    queue->push(positionFrame(1000, 40));
    const std::vector<int16_t> out = pull(40);
    EXPECT_EQ(out[10], leftValue(1000 * kRate / 1000 + 5));
    EXPECT_EQ(render->GetVolume(), 0);
    EXPECT_TRUE(render->IsMuted());
}

TEST_F(SoundRender, OutputFormatChangeConvertsTheRestOfTheBuffer)
{
    queue->push(constantFrame(0, 100, 8000, 8000));
    queue->push(constantFrame(100, 100, 8000, 8000));
    int32_t written = 0;
    pull(50, &written);
    EXPECT_EQ(written, bytesOf(50));
    // Bound to a mono device: the 50 ms left arrive as mono
    render->SetOutputFormat(AV_SAMPLE_FMT_S16, AV_CH_LAYOUT_MONO, 1, kRate);
    std::vector<int16_t> mono(static_cast<size_t>(kRate) * 150 / 1000, 0);
    written = render->Fill(reinterpret_cast<uint8_t *>(mono.data()), static_cast<int32_t>(mono.size() * 2), nullptr);
    EXPECT_EQ(written, static_cast<int32_t>(mono.size() * 2));
    EXPECT_GT(mono[0], 4000);
    EXPECT_GT(mono[2400 + 10], 4000);
    EXPECT_GT(mono.back(), 4000);
}

TEST_F(SoundRender, CloseResetsEveryFieldAndEndsTheStream)
{
    render->SetPlayWindow(100, 200);
    render->SetVolume(30);
    render->SetCatchUp(false);
    queue->push(positionFrame(100, 40));
    pull(40);
    render->Close();
    EXPECT_TRUE(render->IsEndOfStream());
    EXPECT_EQ(render->GetState(), 0);
    EXPECT_EQ(render->GetPosition(), 0);
    EXPECT_EQ(render->GetVolume(), 100);
    EXPECT_EQ(render->decodedCount(), 0);
    EXPECT_EQ(render->GetMaxEnd(), 0);
    // Opened again, it plays from a clean window
    render->SetOutputFormat(AV_SAMPLE_FMT_S16, soundRenderStereo, 2, kRate);
    render->Open(AV_SAMPLE_FMT_S16, soundRenderStereo, 2, kRate);
    render->Play();
    queue->push(positionFrame(5000, 40));
    int32_t written = 0;
    const std::vector<int16_t> out = pull(40, &written);
    EXPECT_EQ(written, bytesOf(40));
    EXPECT_EQ(out[0], valueAt(5000));
}

TEST_F(SoundRender, StatusTextListsTheRendererState)
{
    CAudioRender lone;
    EXPECT_TRUE(lone.GetStatusText(10).empty());
    queue->push(positionFrame(0, 40));
    pull(20);
    render->SetDevice(u"Stage Left", 3);
    const std::u16string text = render->GetStatusText(777);
    EXPECT_NE(text.find(u"CurrentPts      = 0/40\r\n"), std::u16string::npos);
    EXPECT_NE(text.find(u"DemuxData       = 777(byte)\r\n"), std::u16string::npos);
    EXPECT_NE(text.find(u"PlayStatus      = Playing\r\n"), std::u16string::npos);
    EXPECT_NE(text.find(u"EndOfStream     = false\r\n"), std::u16string::npos);
    EXPECT_NE(text.find(u"Volume/Muted    = 100/0\r\n"), std::u16string::npos);
    EXPECT_NE(text.find(u"AudioDevice     = Stage Left:3\r\n"), std::u16string::npos);
}

// Decodes every audio frame of a real file into the queue, pts counted in samples.
int soundRenderDecodeInto(const std::string &path, CQueue *queue, int *rate, int *channels, int *format)
{
    AVFormatContext *input = nullptr;
    if (avformat_open_input(&input, path.c_str(), nullptr, nullptr) < 0)
        return -1;
    avformat_find_stream_info(input, nullptr);
    const int index = av_find_best_stream(input, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    const AVCodec *codec = avcodec_find_decoder(input->streams[index]->codecpar->codec_id);
    AVCodecContext *context = avcodec_alloc_context3(codec);
    avcodec_parameters_to_context(context, input->streams[index]->codecpar);
    avcodec_open2(context, codec, nullptr);
    AVPacket *packet = av_packet_alloc();
    AVFrame *frame = av_frame_alloc();
    int frames = 0;
    int64_t next = 0;
    auto drain = [&] {
        while (avcodec_receive_frame(context, frame) == 0) {
            frame->pts = next;
            next += frame->nb_samples;
            *rate = frame->sample_rate;
            *channels = frame->ch_layout.nb_channels;
            *format = frame->format;
            queue->push(new CMediaSample(frame, CMediaSample::KindAudio));
            ++frames;
        }
    };
    while (av_read_frame(input, packet) >= 0) {
        if (packet->stream_index == index && avcodec_send_packet(context, packet) == 0)
            drain();
        av_packet_unref(packet);
    }
    avcodec_send_packet(context, nullptr);
    drain();
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&context);
    avformat_close_input(&input);
    return frames;
}

TEST_F(SoundRender, DecodedMp3IsResampledToTheDeviceFormat)
{
    int rate = 0;
    int channels = 0;
    int format = 0;
    ASSERT_GT(soundRenderDecodeInto(playbackmedia::mp3(), queue.get(), &rate, &channels, &format), 10);
    ASSERT_EQ(rate, 44100);
    ASSERT_EQ(channels, 1);
    render->Open(format, AV_CH_LAYOUT_MONO, channels, rate);
    render->Play();
    queue->push(endMarker());
    // One second of the 440 Hz tone, converted to 48 kHz stereo
    std::vector<int16_t> out(static_cast<size_t>(kRate) * 3 * 2, 0);
    bool eos = false;
    const int32_t written =
        render->Fill(reinterpret_cast<uint8_t *>(out.data()), static_cast<int32_t>(out.size() * 2), &eos);
    EXPECT_TRUE(eos);
    EXPECT_NEAR(written / soundRenderFrameBytes, 2 * kRate, kRate / 20);
    int crossings = 0;
    int peak = 0;
    const size_t from = static_cast<size_t>(kRate) / 2;
    for (size_t f = from; f < from + kRate; ++f) {
        EXPECT_EQ(out[2 * f], out[2 * f + 1]);
        peak = std::max(peak, std::abs(static_cast<int>(out[2 * f])));
        if ((out[2 * f] < 0) != (out[2 * f + 2] < 0))
            ++crossings;
    }
    EXPECT_NEAR(crossings, 880, 6);
    EXPECT_GT(peak, 2000);
    EXPECT_NEAR(static_cast<double>(render->GetMaxEnd()), 2000.0, 60.0);
}

TEST_F(SoundRender, StreamSourceSoundPlaysThroughTheRendererAndSeeks)
{
    // The real pipeline: reader, AAC decoder, "AudioRenderInput"
    FFPlayer *source = new FFPlayer;
    source->Init();
    const std::string path = playbackmedia::h264Aac();
    ASSERT_TRUE(source->Open(std::u16string(path.begin(), path.end()).c_str()));
    source->EnableStream(false, true);
    int32_t format = 0, channels = 0, rate = 0;
    int64_t layout = 0;
    ASSERT_TRUE(source->GetAudioFormat(&format, &layout, &channels, &rate));
    CQueue *audio = source->GetAudioQueue();
    ASSERT_NE(audio, nullptr);
    CAudioRender renderer;
    renderer.SetOwner(source, 0, true, path);
    renderer.SetQueue(audio);
    renderer.SetOutputFormat(AV_SAMPLE_FMT_S16, AV_CH_LAYOUT_MONO, 1, 16000);
    ASSERT_TRUE(renderer.Open(format, static_cast<uint64_t>(layout), channels, rate));
    renderer.Play();
    source->Play();

    // Pull the whole file as a sound card would, 20 ms at a time
    std::vector<int16_t> heard;
    std::vector<int16_t> block(320);
    bool eos = false;
    for (int i = 0; i < 2000 && !eos; ++i) {
        const int32_t bytes = renderer.Fill(reinterpret_cast<uint8_t *>(block.data()), 640, &eos);
        heard.insert(heard.end(), block.begin(), block.begin() + bytes / 2);
    }
    EXPECT_TRUE(eos);
    EXPECT_NEAR(static_cast<double>(heard.size()), 32000.0, 1200.0);
    EXPECT_NEAR(static_cast<double>(renderer.GetMaxEnd()), 2000.0, 60.0);
    int crossings = 0;
    for (size_t i = 8000; i + 1 < 24000 && i + 1 < heard.size(); ++i)
        crossings += (heard[i] < 0) != (heard[i + 1] < 0) ? 1 : 0;
    // One second of the 440 Hz tone
    EXPECT_NEAR(crossings, 880, 8);

    // Seek back to 1 s: the flush puts the position there, then sound flows again
    source->Seek(1000);
    renderer.Seek(1000);
    eos = false;
    size_t after = 0;
    for (int i = 0; i < 2000 && !eos; ++i)
        after += static_cast<size_t>(renderer.Fill(reinterpret_cast<uint8_t *>(block.data()), 640, &eos)) / 2;
    EXPECT_TRUE(renderer.IsNotSeeking());
    EXPECT_NEAR(static_cast<double>(after), 16000.0, 1200.0);
    source->Close();
    source->Release();
}

} // namespace
