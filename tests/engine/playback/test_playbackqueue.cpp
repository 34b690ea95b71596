// Media samples and the bounded sample queue between two threads.

#include "engine/playback/cmediasample.h"
#include "engine/playback/cqueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

extern "C" {
#include <libavcodec/packet.h>
#include <libavutil/channel_layout.h>
#include <libavutil/frame.h>
}

namespace {

CMediaSample *queueDataSample(int size = 10)
{
    AVPacket *packet = av_packet_alloc();
    av_new_packet(packet, size);
    auto *sample = new CMediaSample(packet, CMediaSample::KindVideo);
    av_packet_free(&packet);
    sample->setDuration(40);
    return sample;
}

CMediaSample *queueEndMarker()
{
    auto *sample = new CMediaSample;
    sample->setEndOfStream(true);
    return sample;
}

CMediaSample *queueFlushMarker()
{
    auto *sample = new CMediaSample;
    sample->setFlush(true, true, 0);
    return sample;
}

// Waits (bounded) until the flag is set.
bool queueEventually(const std::atomic<bool> &flag)
{
    for (int i = 0; i < 2000 && !flag; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return flag;
}

} // namespace

class PlaybackQueue : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(queue.open("VideoRenderInput", 3)); }
    void TearDown() override
    {
        queue.abort();
        if (producer.joinable())
            producer.join();
        queue.stop();
    }
    void fill(int count)
    {
        for (int i = 0; i < count; ++i)
            ASSERT_TRUE(queue.push(queueDataSample()));
    }

    CQueue queue;
    std::thread producer;
};

TEST(PlaybackSample, FrameSizeCountsTwelveBitsPerPixelWhateverTheFormat)
{
    for (AVPixelFormat format : {AV_PIX_FMT_YUV420P, AV_PIX_FMT_BGRA, AV_PIX_FMT_NV12}) {
        AVFrame *frame = av_frame_alloc();
        frame->format = format;
        frame->width = 1920;
        frame->height = 1080;
        ASSERT_EQ(av_frame_get_buffer(frame, 0), 0);
        CMediaSample sample(frame, CMediaSample::KindVideo);
        EXPECT_EQ(sample.dataSize(), 3110400u) << format;
        // The caller's frame was emptied for reuse
        EXPECT_EQ(frame->buf[0], nullptr);
        av_frame_free(&frame);
    }
}

TEST(PlaybackSample, AudioFrameAndPacketAndMarkerSizes)
{
    AVFrame *frame = av_frame_alloc();
    frame->format = AV_SAMPLE_FMT_FLTP;
    frame->nb_samples = 1024;
    frame->sample_rate = 48000;
    av_channel_layout_default(&frame->ch_layout, 2);
    ASSERT_EQ(av_frame_get_buffer(frame, 0), 0);
    CMediaSample audio(frame, CMediaSample::KindAudio);
    EXPECT_EQ(audio.dataSize(), 1024u * 2 * 4);
    av_frame_free(&frame);

    std::unique_ptr<CMediaSample> packet(queueDataSample(1234));
    EXPECT_EQ(packet->dataSize(), 1234u);
    EXPECT_FALSE(packet->isFrame());
    EXPECT_NE(packet->packet(), nullptr);
    EXPECT_EQ(packet->frame(), nullptr);

    CMediaSample marker;
    EXPECT_EQ(marker.dataSize(), 0u);
    EXPECT_EQ(marker.mediaKind(), -1);
    EXPECT_EQ(marker.streamIndex(), -1);
    EXPECT_EQ(marker.payload(), nullptr);
}

TEST(PlaybackSample, MarkerFlagsAndSwap)
{
    CMediaSample flush;
    flush.setFlush(true, false, 1);
    flush.setFlushPosition(5000);
    int32_t value = -1;
    EXPECT_TRUE(flush.isFlush(&value));
    EXPECT_EQ(value, 1);
    EXPECT_FALSE(flush.flushClears());
    EXPECT_TRUE(flush.isMarker());

    CMediaSample other;
    other.setStreamSwitch(4);
    other.setUserValue(-5);
    flush.swap(other);
    EXPECT_TRUE(flush.isStreamSwitch());
    EXPECT_EQ(flush.streamIndex(), 4);
    EXPECT_EQ(flush.userValue(), -5);
    EXPECT_FALSE(flush.isFlush());
    EXPECT_TRUE(other.isFlush());
    EXPECT_EQ(other.flushPosition(), 5000);
    // A stream switch is no marker: it counts against the capacity
    EXPECT_FALSE(flush.isMarker());
}

TEST(PlaybackSample, CreatorCopiesRowsByStrideAndRefusesUnknownLayouts)
{
    struct Case
    {
        tagColorDataType type;
        int bytes;
        AVPixelFormat format;
    };
    for (const Case &c : {Case{CDT_BGR0, 4, AV_PIX_FMT_BGR0}, Case{CDT_BGRA, 4, AV_PIX_FMT_BGRA},
                          Case{CDT_BGR24, 3, AV_PIX_FMT_BGR24}}) {
        const int width = 5, height = 3, stride = 32;
        std::vector<uint8_t> source(stride * height);
        for (size_t i = 0; i < source.size(); ++i)
            source[i] = static_cast<uint8_t>(i);
        CMediaSample sample;
        IMediaSampleCreater *creator = &sample;
        ASSERT_TRUE(creator->CreateFromBuffer(width, stride, height, c.type, source.data()));
        AVFrame *frame = sample.frame();
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->format, c.format);
        EXPECT_EQ(sample.mediaKind(), 0);
        for (int row = 0; row < height; ++row)
            EXPECT_EQ(0, memcmp(frame->data[0] + row * frame->linesize[0], source.data() + row * stride, width * c.bytes));

        int lineSize = 0;
        uint8_t *plane = nullptr;
        ASSERT_TRUE(creator->AllocFrame(8, &lineSize, 2, c.type, &plane));
        EXPECT_EQ(plane, sample.frame()->data[0]);
        EXPECT_GE(lineSize, 8 * c.bytes);
    }
    CMediaSample sample;
    std::vector<uint8_t> source(64);
    ASSERT_TRUE(sample.CreateFromBuffer(4, 16, 4, CDT_BGRA, source.data()));
    EXPECT_FALSE(sample.CreateFromBuffer(4, 16, 4, static_cast<tagColorDataType>(5), source.data()));
    EXPECT_EQ(sample.payload(), nullptr);
    int lineSize = 0;
    uint8_t *plane = nullptr;
    EXPECT_FALSE(sample.AllocFrame(4, &lineSize, 4, static_cast<tagColorDataType>(3), &plane));
}

TEST_F(PlaybackQueue, FullQueueBlocksDataButLetsMarkersPass)
{
    fill(3);
    // Markers go in at once
    ASSERT_TRUE(queue.push(queueEndMarker()));
    ASSERT_TRUE(queue.push(queueFlushMarker()));
    EXPECT_EQ(queue.count(), 5);
    EXPECT_EQ(queue.dataCount(), 3);
    EXPECT_EQ(queue.byteSize(), 30u);
    EXPECT_EQ(queue.duration(), 120);

    std::atomic<bool> pushed{false};
    producer = std::thread([&] {
        queue.push(queueDataSample());
        pushed = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_FALSE(pushed);
    CMediaSample *head = queue.pop();
    ASSERT_NE(head, nullptr);
    delete head;
    EXPECT_TRUE(queueEventually(pushed));
    producer.join();
    EXPECT_EQ(queue.dataCount(), 3);
    EXPECT_EQ(queue.pushCount(), 6);
}

TEST_F(PlaybackQueue, AbortReleasesABlockedProducerAndPopGivesNull)
{
    fill(3);
    std::atomic<bool> done{false};
    std::atomic<bool> result{true};
    producer = std::thread([&] {
        result = queue.push(queueDataSample());
        done = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(done);
    queue.abort();
    EXPECT_TRUE(queueEventually(done));
    producer.join();
    EXPECT_FALSE(result);
    // The queued samples stay, but an aborted queue hands none out
    EXPECT_EQ(queue.count(), 3);
    EXPECT_EQ(queue.pop(), nullptr);
    CMediaSample *sample = reinterpret_cast<CMediaSample *>(1);
    EXPECT_FALSE(queue.tryPop(&sample));
    EXPECT_EQ(sample, nullptr);
    queue.start();
    ASSERT_TRUE(queue.tryPop(&sample));
    delete sample;
}

TEST_F(PlaybackQueue, BlockedConsumerWakesOnPush)
{
    std::atomic<bool> got{false};
    CMediaSample *popped = nullptr;
    producer = std::thread([&] {
        popped = queue.pop();
        got = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(got);
    queue.push(queueEndMarker());
    EXPECT_TRUE(queueEventually(got));
    producer.join();
    ASSERT_NE(popped, nullptr);
    EXPECT_TRUE(popped->isEndOfStream());
    delete popped;
}

TEST_F(PlaybackQueue, OpenTwiceKeepsTheFirstNameAndStopThenOpenTakesTheNew)
{
    EXPECT_TRUE(queue.open("Other", 9));
    EXPECT_EQ(queue.name(), "VideoRenderInput");
    EXPECT_EQ(queue.capacity(), 3u);
    fill(2);
    queue.stop();
    EXPECT_EQ(queue.count(), 0);
    EXPECT_FALSE(queue.push(queueDataSample()));
    EXPECT_EQ(queue.pop(), nullptr);
    ASSERT_TRUE(queue.open("AudioRenderInput", 5));
    EXPECT_EQ(queue.name(), "AudioRenderInput");
    fill(5);
    EXPECT_EQ(queue.dataCount(), 5);
}

TEST_F(PlaybackQueue, ClearEmptiesAndTotalsFollowEveryChange)
{
    fill(2);
    queue.push(queueEndMarker());
    CMediaSample *sample = queue.pop();
    EXPECT_EQ(queue.byteSize(), 10u);
    EXPECT_EQ(queue.count(), 2);
    delete sample;
    queue.clear();
    EXPECT_EQ(queue.count(), 0);
    EXPECT_EQ(queue.dataCount(), 0);
    EXPECT_EQ(queue.pushCount(), 0);
    EXPECT_EQ(queue.byteSize(), 0u);
    EXPECT_EQ(queue.duration(), 0);
    // Still usable after clear; a raised capacity applies to the next push
    queue.setCapacity(5);
    fill(5);
    EXPECT_EQ(queue.dataCount(), 5);
}

TEST(PlaybackQueueUnopened, PushAndPopFailWithoutBlocking)
{
    CQueue queue;
    EXPECT_FALSE(queue.push(queueDataSample()));
    EXPECT_EQ(queue.pop(), nullptr);
    EXPECT_EQ(queue.capacity(), 0xFFFFFFFFu);
}
