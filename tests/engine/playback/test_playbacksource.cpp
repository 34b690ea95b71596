// The stream source on real media: opening, stream choice, decoding into the render queues,
// end of stream, loops, seeks, audio switches, hardware fall-back, and a live stream on 127.0.0.1.

#include "engine/playback/caudiodecoder.h"
#include "engine/core/cbstr.h"
#include "engine/playback/cmediasample.h"
#include "engine/playback/cqueue.h"
#include "engine/playback/creader.h"
#include "engine/playback/cvideodecoder.h"
#include "engine/playback/ffplayer.h"
#include "playbackmedia.h"

#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/pixfmt.h>
#include <libavutil/samplefmt.h>
}

namespace {

struct SourceSeen
{
    bool endOfStream = false;
    bool flush = false;
    int32_t flushValue = 0;
    int32_t userValue = 0;
    int64_t pts = 0;
    int64_t duration = 0;
    int64_t flushPosition = 0;
    bool frame = false;
};

// The next sample of a queue, waiting up to the deadline; null when none came.
CMediaSample *sourceNext(CQueue *queue, std::chrono::steady_clock::time_point deadline)
{
    while (std::chrono::steady_clock::now() < deadline) {
        CMediaSample *sample = nullptr;
        if (queue->tryPop(&sample))
            return sample;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return nullptr;
}

// Takes samples from a render queue until the number of end-of-stream markers is reached or the
// bounded wait runs out.
std::vector<SourceSeen> sourceCollect(CQueue *queue, int endMarkers, int timeoutMs = 30000)
{
    std::vector<SourceSeen> seen;
    int ends = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (ends < endMarkers) {
        CMediaSample *sample = sourceNext(queue, deadline);
        if (!sample)
            break;
        SourceSeen s;
        s.endOfStream = sample->isEndOfStream();
        s.flush = sample->isFlush(&s.flushValue);
        s.userValue = sample->userValue();
        s.pts = sample->pts();
        s.duration = sample->duration();
        s.flushPosition = sample->flushPosition();
        s.frame = sample->frame() != nullptr;
        if (s.endOfStream)
            ++ends;
        seen.push_back(s);
        delete sample;
    }
    return seen;
}

int sourceFrames(const std::vector<SourceSeen> &seen)
{
    int frames = 0;
    for (const SourceSeen &s : seen)
        frames += s.frame ? 1 : 0;
    return frames;
}

std::u16string sourceWide(const std::string &text)
{
    return std::u16string(text.begin(), text.end());
}

} // namespace

class PlaybackSource : public ::testing::Test
{
protected:
    void TearDown() override
    {
        if (player) {
            player->Close();
            player->Release();
        }
    }
    FFPlayer *open(const std::string &path, bool hardware = false)
    {
        player = new FFPlayer;
        player->Init();
        player->SetHardwareDecoding(hardware ? 1 : 0);
        if (!player->Open(sourceWide(path).c_str()))
            return nullptr;
        return player;
    }

    FFPlayer *player = nullptr;
};

TEST_F(PlaybackSource, OpensAFileAndDecodesEveryFrameUpToOneEndMarker)
{
    const std::string path = playbackmedia::h264Aac();
    ASSERT_FALSE(path.empty());
    ASSERT_NE(open(path), nullptr);
    EXPECT_TRUE(player->IsOpened());
    EXPECT_NEAR(player->GetDuration(), 2000, 30);
    EXPECT_EQ(player->playProperty().llDuration, player->GetDuration());
    EXPECT_EQ(player->GetSourceKind(), 2);

    int32_t pixelFormat = 0, width = 0, height = 0;
    float aspect = 0;
    ASSERT_TRUE(player->GetVideoFormat(&pixelFormat, &width, &height, &aspect));
    EXPECT_EQ(pixelFormat, AV_PIX_FMT_YUV420P);
    EXPECT_EQ(width, 160);
    EXPECT_EQ(height, 120);
    EXPECT_FLOAT_EQ(aspect, 1.0f);
    int32_t sampleFormat = 0, channels = 0, rate = 0;
    int64_t layout = 0;
    ASSERT_TRUE(player->GetAudioFormat(&sampleFormat, &layout, &channels, &rate));
    EXPECT_EQ(sampleFormat, AV_SAMPLE_FMT_FLTP);
    EXPECT_EQ(channels, 2);
    EXPECT_EQ(rate, 48000);
    EXPECT_EQ(layout, 3);

    CQueue *video = player->GetVideoQueue();
    CQueue *audio = player->GetAudioQueue();
    ASSERT_NE(video, nullptr);
    ASSERT_NE(audio, nullptr);
    EXPECT_EQ(video->name(), "VideoRenderInput");
    EXPECT_EQ(audio->name(), "AudioRenderInput");
    // Software decoding keeps three pictures ready
    EXPECT_EQ(video->capacity(), 3u);
    EXPECT_EQ(audio->capacity(), 200u);

    player->Play();
    EXPECT_EQ(player->GetPlayStatus(), 9);
    std::thread audioSide([&] {
        const std::vector<SourceSeen> sound = sourceCollect(audio, 1);
        ASSERT_FALSE(sound.empty());
        EXPECT_TRUE(sound.back().endOfStream);
        int64_t total = 0;
        for (const SourceSeen &s : sound)
            if (s.frame) {
                // AAC frames of 1024 samples at 48 kHz last 21 ms
                EXPECT_EQ(s.duration, 21);
                total += s.duration;
            }
        EXPECT_NEAR(total, 2000, 60);
    });
    const std::vector<SourceSeen> pictures = sourceCollect(video, 1);
    audioSide.join();
    ASSERT_FALSE(pictures.empty());
    EXPECT_EQ(sourceFrames(pictures), 50);
    EXPECT_TRUE(pictures.back().endOfStream);
    EXPECT_EQ(pictures.back().userValue, 0);
    for (size_t i = 0; i + 1 < pictures.size(); ++i) {
        EXPECT_EQ(pictures[i].pts, static_cast<int64_t>(i) * 40);
        EXPECT_EQ(pictures[i].duration, 40);
    }
    EXPECT_TRUE(player->IsEndOfStream());
    EXPECT_EQ(player->GetCurrentPosition(), 1960);

    FILE_INFO info{};
    EXPECT_TRUE(player->GetFileInfo(&info));
    EXPECT_EQ(info.videoCount, 1);
    EXPECT_EQ(info.audioCount, 1);
    CBstr::free(info.fileName);
    CBstr::free(info.formatName);
    for (int i = 0; i < info.videoCount; ++i) {
        CBstr::free(info.video[i].codecName);
        CBstr::free(info.video[i].pixelFormatName);
    }
    for (int i = 0; i < info.audioCount; ++i) {
        CBstr::free(info.audio[i].codecName);
        CBstr::free(info.audio[i].sampleFormatName);
        CBstr::free(info.audio[i].language);
    }

    player->Close();
    EXPECT_EQ(player->GetPlayStatus(), 15);
    EXPECT_FALSE(player->IsOpened());
    EXPECT_EQ(player->GetVideoQueue(), nullptr);
    // Reusable after Close
    ASSERT_TRUE(player->Open(sourceWide(path).c_str()));
    EXPECT_NE(player->GetVideoQueue(), nullptr);
}

TEST_F(PlaybackSource, LoopCountTwoPlaysTwiceWithoutAnEndBetweenThePasses)
{
    ASSERT_NE(open(playbackmedia::h264Aac()), nullptr);
    player->EnableStream(true, false);
    EXPECT_EQ(player->GetAudioQueue(), nullptr);
    player->SetSourceFlag(2);
    player->Play();
    const std::vector<SourceSeen> pictures = sourceCollect(player->GetVideoQueue(), 1);
    EXPECT_EQ(sourceFrames(pictures), 100);
    ASSERT_FALSE(pictures.empty());
    EXPECT_TRUE(pictures.back().endOfStream) << "the end comes once, after the last pass";
    std::vector<size_t> restarts;
    for (size_t i = 0; i < pictures.size(); ++i) {
        if (pictures[i].flush) {
            EXPECT_EQ(pictures[i].flushValue, 1);
            restarts.push_back(i);
        }
        EXPECT_FALSE(pictures[i].endOfStream && i + 1 < pictures.size());
    }
    ASSERT_EQ(restarts.size(), 1u);
    const size_t restart = restarts.front();
    // Every picture of the first pass (the codec drained) comes before the restart, which carries
    // the pass's length; the next pass starts again at the beginning
    EXPECT_EQ(sourceFrames({pictures.begin(), pictures.begin() + static_cast<long>(restart)}), 50);
    EXPECT_EQ(pictures[restart - 1].pts, 49 * 40);
    EXPECT_EQ(pictures[restart].flushPosition, 50 * 40 * 1000);
    EXPECT_EQ(player->reader()->loopCount(), 1);
    ASSERT_LT(restart + 1, pictures.size());
    EXPECT_EQ(pictures[restart + 1].pts, 0);
}

TEST_F(PlaybackSource, SeekFlushesAndDropsFramesEndingBeforeTheTarget)
{
    ASSERT_NE(open(playbackmedia::h264Aac()), nullptr);
    player->Seek(1500);
    EXPECT_TRUE(player->reader()->seekRequested());
    // A second request while the first is pending is ignored
    player->reader()->RequestSeek(200);
    EXPECT_EQ(player->reader()->seekTarget(), 1500000);
    player->Play();
    std::thread audioSide([&] {
        const std::vector<SourceSeen> sound = sourceCollect(player->GetAudioQueue(), 1);
        ASSERT_FALSE(sound.empty());
        EXPECT_TRUE(sound.front().flush);
        EXPECT_EQ(sound.front().flushValue, 0);
        ASSERT_GT(sound.size(), 1u);
        EXPECT_GE(sound[1].pts + sound[1].duration, 1500);
        EXPECT_LT(sound[1].pts, 1500);
    });
    const std::vector<SourceSeen> pictures = sourceCollect(player->GetVideoQueue(), 1);
    audioSide.join();
    ASSERT_GT(pictures.size(), 2u);
    EXPECT_TRUE(pictures.front().flush);
    EXPECT_EQ(pictures.front().flushValue, 0);
    // 1480 + 40 covers 1500; 1440 + 40 does not
    EXPECT_EQ(pictures[1].pts, 1480);
    EXPECT_EQ(sourceFrames(pictures), 13);
}

TEST_F(PlaybackSource, PausedSourceReadsAheadButDecodesNothingUntilPlay)
{
    ASSERT_NE(open(playbackmedia::h264Aac()), nullptr);
    player->Pause();
    EXPECT_EQ(player->GetPlayStatus(), 8);
    for (int i = 0; i < 2000; ++i) {
        int64_t videoBytes = 0, audioBytes = 0;
        player->GetQueueBytes(&videoBytes, &audioBytes);
        if (videoBytes > 0 && audioBytes > 0)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    int64_t videoBytes = 0, audioBytes = 0;
    player->GetQueueBytes(&videoBytes, &audioBytes);
    EXPECT_GT(videoBytes, 0);
    EXPECT_GT(audioBytes, 0);
    EXPECT_FALSE(player->IsStarving());
    EXPECT_EQ(player->GetVideoQueue()->count(), 0);
    player->Play();
    EXPECT_EQ(sourceFrames(sourceCollect(player->GetVideoQueue(), 1)), 50);
}

TEST_F(PlaybackSource, ChineseTrackIsChosenFirstAndTracksSwitchWhilePlaying)
{
    struct Case
    {
        const char *second;
        int expected;
    };
    for (const Case &c : {Case{"chi", 2}, Case{"fre", 1}}) {
        ASSERT_NE(open(playbackmedia::twoTracks(c.second)), nullptr) << c.second;
        int32_t videoIndex = -1, audioIndex = -1;
        EXPECT_EQ(player->GetStream(&videoIndex, &audioIndex), 0);
        EXPECT_EQ(videoIndex, 0);
        EXPECT_EQ(audioIndex, c.expected) << c.second;
        EXPECT_EQ(player->reader()->RequestAudioStream(0), -1);
        EXPECT_EQ(player->reader()->RequestAudioStream(7), -1);
        player->Close();
        player->Release();
        player = nullptr;
    }

    ASSERT_NE(open(playbackmedia::twoTracks("chi")), nullptr);
    player->EnableStream(false, true);
    // The switch is asked for before playing starts, so the short file cannot be read to its end
    // first
    CQueue *audio = player->GetAudioQueue();
    ASSERT_NE(audio, nullptr);
    EXPECT_EQ(player->SetStream(0, 1), 0);
    player->Play();
    const std::vector<SourceSeen> sound = sourceCollect(audio, 1);
    EXPECT_TRUE(sound.back().endOfStream);
    int32_t videoIndex = -1, audioIndex = -1;
    player->GetStream(&videoIndex, &audioIndex);
    EXPECT_EQ(audioIndex, 1);
    EXPECT_EQ(player->audioDecoder()->streamIndex(), 1);
}

TEST_F(PlaybackSource, SoundOnlyFilesHaveNoVideoQueue)
{
    for (const std::string &path : {playbackmedia::mp3(), playbackmedia::mp3Cover()}) {
        ASSERT_NE(open(path), nullptr) << path;
        EXPECT_EQ(player->GetVideoQueue(), nullptr);
        ASSERT_NE(player->GetAudioQueue(), nullptr);
        int32_t width = -1, height = -1;
        EXPECT_FALSE(player->GetVideoFormat(nullptr, &width, &height, nullptr));
        EXPECT_EQ(width, 0);
        player->Play();
        const std::vector<SourceSeen> sound = sourceCollect(player->GetAudioQueue(), 1);
        ASSERT_FALSE(sound.empty());
        EXPECT_TRUE(sound.back().endOfStream);
        EXPECT_GT(sourceFrames(sound), 10);
        EXPECT_GT(player->GetCurrentPosition(), 0);
        player->Close();
        player->Release();
        player = nullptr;
    }
}

TEST_F(PlaybackSource, ContainerWithoutDurationTakesTheMediaInfoDuration)
{
    ASSERT_NE(open(playbackmedia::noDuration()), nullptr);
    EXPECT_NEAR(player->GetDuration(), 2000, 50);
}

TEST_F(PlaybackSource, HardwareAllowedFallsBackToSoftwareWithoutADevice)
{
    for (const std::string &path : {playbackmedia::h264Aac(), playbackmedia::hevc()}) {
        ASSERT_NE(open(path, true), nullptr) << path;
        CVideoDecoder *decoder = player->videoDecoder();
        EXPECT_TRUE(decoder->hardwareInUse());
        // The hardware settings hold five pictures; the pictures are decoded in software
        EXPECT_EQ(player->GetVideoQueue()->capacity(), 5u);
        player->EnableStream(true, false);
        player->Play();
        const std::vector<SourceSeen> pictures = sourceCollect(player->GetVideoQueue(), 1);
        EXPECT_GE(sourceFrames(pictures), 25);
        player->Close();
        player->Release();
        player = nullptr;
    }
    // A codec outside the hardware list decodes in software with three pictures
    ASSERT_NE(open(playbackmedia::mpeg4(), true), nullptr);
    EXPECT_FALSE(player->videoDecoder()->hardwareInUse());
    EXPECT_EQ(player->GetVideoQueue()->capacity(), 3u);
}

TEST_F(PlaybackSource, DeviceLossActsOnceAndResetWithoutLossDoesNothing)
{
    ASSERT_NE(open(playbackmedia::h264Aac(), true), nullptr);
    CVideoDecoder *decoder = player->videoDecoder();
    player->OnDeviceReset();
    EXPECT_TRUE(decoder->IsOpened());
    EXPECT_FALSE(decoder->deviceLost());
    player->OnDeviceLost();
    EXPECT_TRUE(decoder->deviceLost());
    EXPECT_FALSE(decoder->IsOpened());
    player->OnDeviceLost();
    EXPECT_TRUE(decoder->deviceLost());
    player->OnDeviceReset();
    EXPECT_FALSE(decoder->deviceLost());
    EXPECT_TRUE(decoder->IsOpened());
    player->EnableStream(true, false);
    player->Play();
    EXPECT_EQ(sourceFrames(sourceCollect(player->GetVideoQueue(), 1)), 50);
}

TEST_F(PlaybackSource, SourceKindsByUrl)
{
    struct Case
    {
        const char16_t *url;
        int kind;
    };
    for (const Case &c : {Case{u"rtsp://127.0.0.1:9/live", 3}, Case{u"rtmp://127.0.0.1:9/app/key", 3},
                          Case{u"http://127.0.0.1:9/live.m3u8", 3},
                          Case{u"http://127.0.0.1:9/file.mp4", 4}, Case{u"NDI:STUDIO (Cam 1)", 3},
                          Case{u"DEVICE:video=Cam", 1}, Case{u"DECKLINK:DeckLink Duo (1)", 1},
                          Case{u"/nonexistent/clip.mp4", 2}}) {
        FFPlayer source;
        EXPECT_FALSE(source.Open(c.url));
        EXPECT_EQ(source.GetSourceKind(), c.kind) << std::string(c.url, c.url + std::char_traits<char16_t>::length(c.url));
        source.Close();
    }
}

TEST(PlaybackReader, ByteBudgetIsTenSecondsOfDataBetweenTwoAndSixtyFourMebibytes)
{
    struct Case
    {
        int64_t bitRate;
        int64_t budget;
    };
    const Case cases[] = {{8000000, 10000000},
                          {1000000, 2097152},
                          {0, 2097152},
                          {-5, 2097152},
                          {53687088, 67108860},
                          {53687096, 64 << 20},
                          {1000000000, 64 << 20},
                          {INT64_MAX, 64 << 20}};
    for (const Case &c : cases)
        EXPECT_EQ(CReader::budgetForBitRate(c.bitRate), c.budget) << c.bitRate;
    CReader reader;
    EXPECT_EQ(reader.byteBudget(), 0xA00000);
    EXPECT_EQ(reader.loopCount(), 1);
}

TEST(PlaybackReader, AFileDeclaringAHugeBitRateGetsTheCappedBudget)
{
    // A WAV of unknown length whose header claims 2 GiB of bytes per second: the container
    // then takes the declared rate as its bit rate (17 Gbit/s)
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string plain = folder.filePath(QStringLiteral("declared-rate.wav")).toStdString();
    ASSERT_TRUE(playbackmedia::runFfmpeg({"-f", "lavfi", "-i", "sine=d=1", "-ac", "1", "-ar", "8000", plain}));
    std::vector<char> bytes;
    {
        FILE *in = std::fopen(plain.c_str(), "rb");
        ASSERT_NE(in, nullptr);
        char chunk[4096];
        size_t got;
        while ((got = std::fread(chunk, 1, sizeof chunk, in)) > 0)
            bytes.insert(bytes.end(), chunk, chunk + got);
        std::fclose(in);
    }
    ASSERT_GT(bytes.size(), 44u);
    ASSERT_EQ(std::string(bytes.data() + 12, 4), "fmt ");
    const std::string data(bytes.begin(), bytes.end());
    const size_t dataChunk = data.find("data", 36);
    ASSERT_NE(dataChunk, std::string::npos);
    const char unknown[4] = {'\xff', '\xff', '\xff', '\xff'};
    const char huge[4] = {'\xff', '\xff', '\xff', '\x7f'};
    std::memcpy(bytes.data() + 4, unknown, 4);
    std::memcpy(bytes.data() + dataChunk + 4, unknown, 4);
    std::memcpy(bytes.data() + 28, huge, 4);
    const std::string patched = folder.filePath(QStringLiteral("declared-rate-huge.wav")).toStdString();
    {
        FILE *out = std::fopen(patched.c_str(), "wb");
        ASSERT_NE(out, nullptr);
        ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), out), bytes.size());
        std::fclose(out);
    }
    struct Case
    {
        std::string path;
        int64_t budget;
    };
    for (const Case &c : {Case{plain, CReader::kMinByteBudget}, Case{patched, CReader::kMaxByteBudget}}) {
        // Wired as a player wires it
        CQueue videoOut;
        CQueue audioOut;
        videoOut.open("VideoRenderInput", 5);
        audioOut.open("AudioRenderInput", 200);
        CVideoDecoder video;
        CAudioDecoder audio;
        video.SetOutputQueue(&videoOut);
        audio.SetOutputQueue(&audioOut);
        CReader reader;
        reader.SetVideoDecoder(&video);
        reader.SetAudioDecoder(&audio);
        reader.SetQueues(video.GetInputQueue(), audio.GetInputQueue());
        ASSERT_TRUE(reader.Open(sourceWide(c.path).c_str())) << c.path;
        EXPECT_EQ(reader.byteBudget(), c.budget) << c.path;
        reader.Close();
        videoOut.stop();
        audioOut.stop();
    }
}

TEST(PlaybackReader, OptionsFollowTheKindOfInput)
{
    struct Case
    {
        const char16_t *url;
        const char *options;
        int timeout;
    };
    for (const Case &c : {Case{u"rtsp://127.0.0.1:9/a", "timeout=3000000&scan_all_pmts=1", 10},
                          Case{u"tcp://127.0.0.1:9", "rw_timeout=10000000&scan_all_pmts=1", 10},
                          Case{u"http://127.0.0.1:9/a.ts",
                               "timeout=10000000&rw_timeout=10000000&fpsprobesize=0&scan_all_pmts=1", 10},
                          Case{u"/nonexistent/a.mp4", "rw_timeout=3000000&scan_all_pmts=1", 5},
                          Case{u"DEVICE:video=NoSuchCamera,video_size=1280x720&framerate=30",
                               "video_size=1280x720&framerate=30&rw_timeout=10000000&scan_all_pmts=1",
                               1}}) {
        CReader reader;
        EXPECT_FALSE(reader.Open(c.url));
        EXPECT_EQ(reader.openOptions(), c.options);
        EXPECT_EQ(reader.timeoutSeconds(), c.timeout);
    }
}

TEST(PlaybackDecoders, EndMarkersDrainOrPassAtOnceAndFlushesClearOrNot)
{
    AVFormatContext *input = nullptr;
    ASSERT_EQ(avformat_open_input(&input, playbackmedia::h264Aac().c_str(), nullptr, nullptr), 0);
    ASSERT_GE(avformat_find_stream_info(input, nullptr), 0);
    const int videoIndex = av_find_best_stream(input, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    std::vector<AVPacket *> packets;
    AVPacket *packet = av_packet_alloc();
    while (av_read_frame(input, packet) >= 0) {
        if (packet->stream_index == videoIndex)
            packets.push_back(av_packet_clone(packet));
        av_packet_unref(packet);
    }
    av_packet_free(&packet);
    ASSERT_EQ(packets.size(), 50u);

    struct Case
    {
        int32_t endValue;
        bool loopFlush;
    };
    for (const Case &c : {Case{0, false}, Case{-5, false}, Case{0, true}}) {
        CQueue output;
        output.open("VideoRenderInput", 5);
        CVideoDecoder decoder;
        decoder.SetOutputQueue(&output);
        ASSERT_TRUE(decoder.Open(input, videoIndex, nullptr));
        for (size_t i = 0; i < 10; ++i) {
            AVPacket *copy = av_packet_clone(packets[i]);
            decoder.GetInputQueue()->push(new CMediaSample(copy, CMediaSample::KindVideo));
            av_packet_free(&copy);
        }
        if (c.loopFlush) {
            auto *flush = new CMediaSample;
            flush->setFlush(true, false, 1);
            decoder.GetInputQueue()->push(flush);
        }
        auto *end = new CMediaSample(static_cast<AVPacket *>(nullptr), CMediaSample::KindVideo);
        end->setEndOfStream(true);
        end->setUserValue(c.endValue);
        decoder.GetInputQueue()->push(end);
        decoder.Play();
        const std::vector<SourceSeen> seen = sourceCollect(&output, 1);
        ASSERT_FALSE(seen.empty());
        EXPECT_TRUE(seen.back().endOfStream);
        EXPECT_EQ(seen.back().userValue, c.endValue);
        if (c.endValue == 0 && !c.loopFlush) {
            // Drained: every picture comes out before the one end marker
            EXPECT_EQ(sourceFrames(seen), 10);
        } else if (c.loopFlush) {
            // A loop flush passes on without clearing what was decoded before it
            int flushes = 0;
            for (const SourceSeen &s : seen)
                flushes += s.flush ? 1 : 0;
            EXPECT_EQ(flushes, 1);
            EXPECT_EQ(sourceFrames(seen), 10);
        } else {
            EXPECT_LT(sourceFrames(seen), 10);
        }
        decoder.Close();
        output.stop();
    }
    for (AVPacket *p : packets)
        av_packet_free(&p);
    avformat_close_input(&input);
}

TEST(PlaybackDecoders, AudioSwitchToTheCurrentStreamIsDroppedAndToAnotherEmptiesTheOutput)
{
    AVFormatContext *input = nullptr;
    ASSERT_EQ(avformat_open_input(&input, playbackmedia::twoTracks("fre").c_str(), nullptr, nullptr), 0);
    ASSERT_GE(avformat_find_stream_info(input, nullptr), 0);
    CQueue output;
    output.open("AudioRenderInput", 200);
    CAudioDecoder decoder;
    decoder.SetOutputQueue(&output);
    ASSERT_TRUE(decoder.Open(input, 1, nullptr));
    AVPacket *packet = av_packet_alloc();
    int queued = 0;
    while (queued < 20 && av_read_frame(input, packet) >= 0) {
        if (packet->stream_index == 1) {
            decoder.GetInputQueue()->push(new CMediaSample(packet, CMediaSample::KindAudio));
            ++queued;
        }
        av_packet_unref(packet);
    }
    auto *same = new CMediaSample;
    same->setStreamSwitch(1);
    decoder.GetInputQueue()->push(same);
    decoder.Play();
    for (int i = 0; i < 30000 && decoder.GetInputQueue()->count() > 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    for (int i = 0; i < 30000 && output.count() < 10; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_GE(output.count(), 10);
    EXPECT_EQ(decoder.streamIndex(), 1);

    auto *other = new CMediaSample;
    other->setStreamSwitch(2);
    decoder.GetInputQueue()->push(other);
    for (int i = 0; i < 30000 && decoder.streamIndex() != 2; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(decoder.streamIndex(), 2);
    EXPECT_EQ(output.count(), 0);
    decoder.Close();
    output.stop();
    av_packet_free(&packet);
    avformat_close_input(&input);
}

TEST(PlaybackNetwork, LiveStreamFromFfmpegOnLoopback)
{
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    const quint16 port = probe.serverPort();
    probe.close();
    const QString url = QStringLiteral("tcp://127.0.0.1:%1").arg(port);
    QProcess server;
    server.start(QString::fromStdString(playbackmedia::ffmpegProgram()),
                 {QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"), QStringLiteral("error"),
                  QStringLiteral("-nostdin"), QStringLiteral("-i"),
                  QString::fromStdString(playbackmedia::h264Aac()), QStringLiteral("-c"), QStringLiteral("copy"),
                  QStringLiteral("-f"), QStringLiteral("mpegts"), url + QStringLiteral("?listen=1")});
    ASSERT_TRUE(server.waitForStarted());
    FFPlayer source;
    const std::u16string wide = sourceWide(url.toStdString());
    bool opened = false;
    // The server listens a moment after it starts
    for (int attempt = 0; attempt < 1000 && !opened; ++attempt) {
        opened = source.Open(wide.c_str());
        if (!opened) {
            source.Close();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    ASSERT_TRUE(opened);
    EXPECT_EQ(source.GetSourceKind(), 3);
    source.EnableStream(true, false);
    source.Play();
    const std::vector<SourceSeen> pictures = sourceCollect(source.GetVideoQueue(), 1);
    EXPECT_GE(sourceFrames(pictures), 40);
    ASSERT_FALSE(pictures.empty());
    EXPECT_TRUE(pictures.back().endOfStream);
    source.Close();
    server.waitForFinished(5000);
}

namespace {

// One pass of a range as the render queues carry it.
struct SourcePass
{
    int pictures = 0;
    int64_t firstPicture = -1;
    int64_t lastPicture = -1;
    int64_t firstSample = -1; // sample numbers at the stream's rate
    int64_t endSample = -1;
    int64_t samples = 0;
    int64_t restartLength = -1; // the restart marker that ended the pass (us), -1 for the end
};

// Splits a render queue's samples into passes at the restart markers, up to the end marker; the
// seek's own flush at the start is passed over.
std::vector<SourcePass> sourcePasses(CQueue *queue)
{
    std::vector<SourcePass> passes(1);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (CMediaSample *sample = sourceNext(queue, deadline)) {
        int32_t value = 0;
        const bool end = sample->isEndOfStream();
        if (sample->isFlush(&value) && value != 0) {
            passes.back().restartLength = sample->flushPosition();
            passes.emplace_back();
        } else if (const AVFrame *frame = sample->frame()) {
            SourcePass &pass = passes.back();
            if (sample->mediaKind() == CMediaSample::KindVideo) {
                if (pass.pictures++ == 0)
                    pass.firstPicture = sample->pts();
                pass.lastPicture = sample->pts();
            } else {
                if (pass.firstSample < 0)
                    pass.firstSample = frame->pts;
                pass.endSample = frame->pts + frame->nb_samples;
                pass.samples += frame->nb_samples;
            }
        }
        delete sample;
        if (end)
            break;
    }
    return passes;
}

} // namespace

TEST_F(PlaybackSource, ARangeLoopsFromItsOutPointToItsInPointWithExactlyItsPicturesAndSamples)
{
    // 25 fps with B-frames and a key frame a second, AAC in frames of 1024 samples: neither point
    // falls on a key frame or a sound frame's edge
    ASSERT_NE(open(playbackmedia::h264Aac()), nullptr);
    player->SetPassRange(440, 1240);
    ASSERT_TRUE(player->reader()->hasPassRange());
    player->SetSourceFlag(3);
    player->Seek(440);
    player->Play();
    std::vector<SourcePass> sound;
    std::thread audioSide([&] { sound = sourcePasses(player->GetAudioQueue()); });
    const std::vector<SourcePass> pictures = sourcePasses(player->GetVideoQueue());
    audioSide.join();
    ASSERT_EQ(pictures.size(), 3u);
    ASSERT_EQ(sound.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(pictures[i].pictures, 20);
        EXPECT_EQ(pictures[i].firstPicture, 440);
        EXPECT_EQ(pictures[i].lastPicture, 1200);
        EXPECT_EQ(sound[i].firstSample, 440 * 48);
        EXPECT_EQ(sound[i].endSample, 1240 * 48);
        EXPECT_EQ(sound[i].samples, 800 * 48) << "no sample missing or doubled inside the pass";
        const int64_t restart = i < 2 ? 800000 : -1;
        EXPECT_EQ(pictures[i].restartLength, restart);
        EXPECT_EQ(sound[i].restartLength, restart);
    }
}

namespace {

// The first channel of the decoded sound from the first sample at or after fromMs on (its
// frames' pts in samples), up to count samples, as floats; the seek's flush is passed over.
std::vector<float> sourceSoundFrom(CQueue *queue, int64_t fromMs, size_t count, int64_t *firstSample)
{
    std::vector<float> sound;
    *firstSample = -1;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (sound.size() < count) {
        CMediaSample *sample = sourceNext(queue, deadline);
        if (!sample)
            break;
        const bool end = sample->isEndOfStream();
        if (const AVFrame *frame = sample->frame()) {
            const int64_t from = fromMs * frame->sample_rate / 1000;
            for (int i = 0; i < frame->nb_samples && sound.size() < count; ++i) {
                const int64_t at = frame->pts + i;
                if (at < from)
                    continue;
                float value = 0;
                if (frame->format == AV_SAMPLE_FMT_FLTP || frame->format == AV_SAMPLE_FMT_FLT)
                    value = reinterpret_cast<const float *>(frame->extended_data[0])[frame->format == AV_SAMPLE_FMT_FLT
                                                                                        ? i * frame->ch_layout.nb_channels
                                                                                        : i];
                else if (frame->format == AV_SAMPLE_FMT_S16P)
                    value = reinterpret_cast<const int16_t *>(frame->extended_data[0])[i] / 32768.0f;
                if (*firstSample < 0)
                    *firstSample = at;
                sound.push_back(value);
            }
        }
        delete sample;
        if (end)
            break;
    }
    return sound;
}

double sourceRms(const std::vector<float> &sound, size_t from, size_t count)
{
    double sum = 0;
    const size_t to = std::min(sound.size(), from + count);
    for (size_t i = from; i < to; ++i)
        sum += static_cast<double>(sound[i]) * sound[i];
    return to > from ? std::sqrt(sum / static_cast<double>(to - from)) : 0.0;
}

} // namespace

// A tone from the first sample of an AAC or MP3 clip made by ffmpeg: after an open and after a
// seek, the sound from the start (or the target) on carries the tone at its level from its first
// frame (21 ms) on, and it begins where the pictures begin, not after the encoder's leading delay.
TEST_F(PlaybackSource, CompressedSoundCarriesItsToneFromTheFirstFrameAfterAnOpenOrASeek)
{
    struct Case
    {
        const char *container;
        const char *codec;
        int64_t seekMs; // -1: none
        double phaseMs; // Matroska stamps in whole milliseconds: the delay is known to one
    };
    const Case cases[] = {
        {"mp4", "aac", -1, 0.05},        {"mp4", "aac", 1000, 0.05},      {"mp4", "aac", 1024, 0.05},
        {"mkv", "aac", -1, 0.5},         {"mkv", "aac", 1000, 0.5},       {"mkv", "libmp3lame", -1, 0.5},
        {"mkv", "libmp3lame", 1010, 0.5}, {"mp4", "libmp3lame", 1000, 0.05},
        {"m4a", "aac", -1, 0.05},        {"m4a", "aac", 1024, 0.05},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.container) + " " + c.codec + " seek " + std::to_string(c.seekMs));
        const std::string path = playbackmedia::toneClip(c.container, c.codec);
        ASSERT_FALSE(path.empty());
        ASSERT_NE(open(path), nullptr);
        const int64_t from = c.seekMs < 0 ? 0 : c.seekMs;
        if (c.seekMs >= 0)
            player->Seek(c.seekMs);
        player->Play();
        int64_t first = -1;
        std::vector<float> sound;
        std::thread audioSide([&] { sound = sourceSoundFrom(player->GetAudioQueue(), from, 48000 / 10, &first); });
        if (player->GetVideoQueue())
            sourceCollect(player->GetVideoQueue(), 1);
        audioSide.join();
        player->Close();
        player->Release();
        player = nullptr;
        ASSERT_EQ(sound.size(), 48000u / 10);
        // The first sample is the one asked for
        EXPECT_EQ(first, from * 48);
        // The tone's level in the first 1024 samples and in the rest (made mono, upmixed at -3 dB)
        const double level = 0.5 * std::sqrt(0.5) / std::sqrt(2.0);
        const double head = sourceRms(sound, 0, 1024);
        const double rest = sourceRms(sound, 1024, sound.size() - 1024);
        EXPECT_NEAR(rest, level, 0.1 * level);
        EXPECT_NEAR(head, level, 0.1 * level);
        // In phase with a tone starting at the pictures' time 0: a whole 1 kHz period every 48 samples
        double in = 0;
        double quadrature = 0;
        for (size_t i = 1024; i < sound.size(); ++i) {
            const double t = static_cast<double>(from * 48 + static_cast<int64_t>(i)) / 48000.0;
            in += sound[i] * std::sin(2 * M_PI * 1000 * t);
            quadrature += sound[i] * std::cos(2 * M_PI * 1000 * t);
        }
        const double shiftMs = std::atan2(-quadrature, in) / (2 * M_PI * 1000) * 1000;
        EXPECT_LT(std::abs(shiftMs), c.phaseMs) << "the tone is " << shiftMs << " ms off its start";
    }
}
