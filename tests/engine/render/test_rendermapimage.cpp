// The mapped-image source against a second process that writes pictures into a shared block.
#include "sourcestestsupport.h"

#include "engine/render/cmapimage.h"
#include "engine/render/cmapmemory.h"
#include "engine/playback/cmediasample.h"
#include "engine/playback/cqueue.h"

#include <QCoreApplication>
#include <QProcess>

#include <gtest/gtest.h>

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/pixfmt.h>
}

#include <fcntl.h>
#include <semaphore.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <thread>

namespace {
std::atomic<int> mapImageTestCounter{0};

struct MapSampleDeleter
{
    void operator()(CMediaSample *sample) const { delete sample; }
};
using MapSample = std::unique_ptr<CMediaSample, MapSampleDeleter>;
} // namespace

class MapImageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const std::string unique = std::to_string(::getpid()) + "-" + std::to_string(++mapImageTestCounter);
        m_blockName = "zvmap-block-" + unique;
        m_semaphoreName = "zvmap-sem-" + unique;
    }
    void TearDown() override
    {
        m_source.Close();
        if (m_producer.state() != QProcess::NotRunning) {
            m_producer.closeWriteChannel();
            if (!m_producer.waitForFinished(5000))
                m_producer.kill();
        }
        CMapMemory::unlink(m_blockName);
        sem_unlink(("/" + m_semaphoreName).c_str());
    }
    // Starts the producer and waits until its block exists.
    void startProducer(int pictures, int slot0Width, int slot0Height, const char *mode, int w = 4, int h = 3)
    {
        m_producer.setProgram(QString::fromStdString(sourcestest::helperProgram("zvsourcesproducer")));
        m_producer.setArguments({QStringLiteral("map"), QString::fromStdString(m_blockName),
                                 QString::fromStdString(m_semaphoreName), QString::number(w), QString::number(h),
                                 QString::number(pictures), QString::number(slot0Width), QString::number(slot0Height),
                                 QLatin1String(mode)});
        m_producer.start();
        ASSERT_TRUE(m_producer.waitForStarted(5000));
        ASSERT_TRUE(m_producer.waitForReadyRead(5000));
        ASSERT_TRUE(m_producer.readLine().startsWith("ready"));
    }
    bool open()
    {
        m_source.Init();
        return m_source.Open(u"capture.pptx", std::u16string(m_semaphoreName.begin(), m_semaphoreName.end()),
                             std::u16string(m_blockName.begin(), m_blockName.end()), 0);
    }
    // A word of the block as the producer sees it.
    uint32_t blockWord(uint32_t offset)
    {
        CMapMemory view;
        if (!view.open(m_blockName, false, 0))
            return 0xFFFFFFFFu;
        uint32_t value = 0;
        std::memcpy(&value, view.view() + offset, sizeof(value));
        return value;
    }
    // The word once it has the value (the reader counts just after it queued the picture).
    uint32_t awaitWord(uint32_t offset, uint32_t value)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        uint32_t current = blockWord(offset);
        while (current != value && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            current = blockWord(offset);
        }
        return current;
    }
    MapSample next(int ms = 3000) { return MapSample(sourcestest::waitSample(m_source.GetVideoQueue(), std::chrono::milliseconds(ms))); }

    std::string m_blockName;
    std::string m_semaphoreName;
    QProcess m_producer;
    CMapImage m_source;
    sourcestest::LogCollector m_log;
};

TEST_F(MapImageTest, PicturesAreTakenInSlotOrderAndCounted)
{
    startProducer(2, 0, 0, "normal");
    ASSERT_TRUE(open());
    EXPECT_EQ(m_source.GetPlayStatus(), PS_OPENING);
    EXPECT_EQ(m_source.GetSourceKind(), 1);
    EXPECT_EQ(m_source.GetDuration(), 0);
    EXPECT_EQ(m_source.GetAudioQueue(), nullptr);
    int32_t format = 0, w = 0, h = 0;
    float aspect = 0;
    // Slot 0 holds no size yet
    ASSERT_TRUE(m_source.GetVideoFormat(&format, &w, &h, &aspect));
    EXPECT_EQ(format, AV_PIX_FMT_BGR0);
    EXPECT_EQ(w, 1920);
    EXPECT_EQ(h, 1080);
    EXPECT_EQ(blockWord(CMapImage::kAttachedWord), 1u);

    // Nothing is taken before Play
    EXPECT_EQ(next(100), nullptr);
    m_source.Play();
    EXPECT_EQ(m_source.GetPlayStatus(), PS_PLAYING);
    for (int blue : {40, 80}) {
        MapSample sample = next();
        ASSERT_TRUE(sample && sample->frame());
        const AVFrame *frame = sample->frame();
        EXPECT_EQ(frame->format, AV_PIX_FMT_BGR0);
        EXPECT_EQ(frame->width, 4);
        EXPECT_EQ(frame->height, 3);
        EXPECT_EQ(sample->pts(), 0);
        // Blue of the picture, green of the row, red 200
        const uint8_t *last = frame->data[0] + 2 * frame->linesize[0] + 3 * 4;
        EXPECT_EQ(last[0], blue);
        EXPECT_EQ(last[1], 2);
        EXPECT_EQ(last[2], 200);
    }
    ASSERT_TRUE(m_producer.waitForReadyRead(5000));
    EXPECT_TRUE(m_producer.readLine().startsWith("done"));
    EXPECT_EQ(awaitWord(CMapImage::kTakenWord, 2), 2u);
    EXPECT_EQ(awaitWord(CMapImage::kNextSlotWord, 0), 0u);
    m_source.GetVideoFormat(&format, &w, &h, &aspect);
    EXPECT_EQ(w, 4);
    EXPECT_EQ(h, 3);

    m_source.Close();
    EXPECT_EQ(m_source.GetPlayStatus(), PS_CLOSED);
    EXPECT_EQ(blockWord(CMapImage::kAttachedWord), 0u);
}

TEST_F(MapImageTest, SlotZeroSizeIsReportedAtOpen)
{
    startProducer(0, 640, 360, "normal");
    ASSERT_TRUE(open());
    int32_t format = 0, w = 0, h = 0;
    float aspect = 0;
    m_source.GetVideoFormat(&format, &w, &h, &aspect);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 360);
    ASSERT_TRUE(m_producer.waitForReadyRead(5000));
    EXPECT_TRUE(m_producer.readLine().startsWith("done"));
    // A copy opens on the same block and semaphore
    CBaseInputSource *copy = m_source.Clone();
    ASSERT_NE(copy, nullptr);
    copy->GetVideoFormat(&format, &w, &h, &aspect);
    EXPECT_EQ(w, 640);
    copy->Close();
    copy->Release();
}

TEST_F(MapImageTest, AHeldBlockGivesNoPicture)
{
    startProducer(1, 0, 0, "keephold");
    ASSERT_TRUE(open());
    m_source.Play();
    ASSERT_TRUE(m_producer.waitForReadyRead(5000));
    EXPECT_TRUE(m_producer.readLine().startsWith("done"));
    EXPECT_EQ(next(200), nullptr);
    EXPECT_EQ(blockWord(CMapImage::kTakenWord), 0u);
    EXPECT_EQ(blockWord(CMapImage::kHoldWord), 1u);
}

TEST_F(MapImageTest, PicturesCarryTheLastSeekPosition)
{
    startProducer(2, 0, 0, "normal");
    ASSERT_TRUE(open());
    m_source.Seek(3000);
    m_source.Play();
    MapSample marker = next();
    ASSERT_TRUE(marker);
    int32_t serial = -1;
    EXPECT_TRUE(marker->isFlush(&serial));
    EXPECT_TRUE(marker->flushClears());
    for (int i = 0; i < 2; ++i) {
        MapSample sample = next();
        ASSERT_TRUE(sample && sample->frame());
        EXPECT_EQ(sample->pts(), 3000);
    }
    EXPECT_EQ(m_source.GetCurrentPosition(), 3000);
}

TEST_F(MapImageTest, APictureOutsideTheBlockIsDropped)
{
    startProducer(2, 0, 0, "badfirst");
    ASSERT_TRUE(open());
    m_source.Play();
    MapSample sample = next();
    ASSERT_TRUE(sample && sample->frame());
    // The second picture: the first pointed past the end of the block
    EXPECT_EQ(sample->frame()->data[0][0], 80);
    EXPECT_TRUE(m_log.logged("outside the block"));
    EXPECT_EQ(awaitWord(CMapImage::kTakenWord, 2), 2u);
}

TEST_F(MapImageTest, CloseWhileWaitingForAPictureEndsTheWorker)
{
    startProducer(0, 0, 0, "normal");
    ASSERT_TRUE(open());
    m_source.Play();
    EXPECT_EQ(next(50), nullptr);
    m_source.Close();
    EXPECT_FALSE(m_source.isRunning());
    EXPECT_EQ(m_source.GetPlayStatus(), PS_CLOSED);
    EXPECT_EQ(blockWord(CMapImage::kAttachedWord), 0u);
}

TEST_F(MapImageTest, MissingOrForeignBlocksFailTheOpen)
{
    // Neither semaphore nor block
    EXPECT_FALSE(open());
    m_source.Close();
    sem_t *semaphore = sem_open(("/" + m_semaphoreName).c_str(), O_CREAT, 0600, 0);
    ASSERT_NE(semaphore, SEM_FAILED);
    // Semaphore without block
    EXPECT_FALSE(open());
    m_source.Close();
    {
        // A block too small for the header, then one with another tag
        CMapMemory small;
        ASSERT_TRUE(small.open(m_blockName, true, 20));
        EXPECT_FALSE(open());
        m_source.Close();
        CMapMemory::unlink(m_blockName);
        CMapMemory foreign;
        ASSERT_TRUE(foreign.open(m_blockName, true, 4096));
        EXPECT_EQ(blockWord(CMapImage::kSizeWord), 4096u);
        const uint32_t tag = 17;
        std::memcpy(foreign.view(), &tag, sizeof(tag));
        EXPECT_FALSE(open());
        EXPECT_TRUE(m_log.logged("is not a picture block"));
        m_source.Close();
    }
    sem_close(semaphore);
    // Names that are no valid names
    m_source.Init();
    EXPECT_FALSE(m_source.Open(u"x", u"a/b", u"c", 0));
    m_source.Close();
}

TEST_F(MapImageTest, BlocksOfAnotherUserAreRefused)
{
    sem_t *semaphore = sem_open(("/" + m_semaphoreName).c_str(), O_CREAT, 0600, 0);
    ASSERT_NE(semaphore, SEM_FAILED);
    for (bool foreign : {true, false}) {
        SCOPED_TRACE(foreign ? "another user's block" : "this user's block");
        CMapMemory block;
        ASSERT_TRUE(block.open(m_blockName, true, 4096));
        const uint32_t tag = CMapImage::kTag;
        std::memcpy(block.view(), &tag, sizeof(tag));
        if (foreign) {
            // The tests run as root, which may hand the block to "nobody"
            const int fd = shm_open(("/" + m_blockName).c_str(), O_RDWR, 0);
            ASSERT_GE(fd, 0);
            ASSERT_EQ(fchown(fd, 65534, 65534), 0) << "the test needs to run as root";
            ::close(fd);
        }
        CMapMemory reader;
        EXPECT_EQ(reader.open(m_blockName, false, 0), !foreign);
        CMapMemory creator;
        EXPECT_EQ(creator.open(m_blockName, true, 4096), !foreign) << "nor is it taken over by a creator";
        EXPECT_EQ(open(), !foreign);
        m_source.Close();
        CMapMemory::unlink(m_blockName);
    }
    sem_close(semaphore);
}

TEST_F(MapImageTest, ABlockThatShrinksIsDroppedNotReadPastItsEnd)
{
    // Written here by hand: a block with room for two 64 x 64 pictures, the second on pages of
    // their own
    constexpr uint32_t side = 64;
    constexpr uint32_t rowBytes = side * 4;
    constexpr uint32_t first = 4096;
    constexpr uint32_t second = first + rowBytes * side;
    sem_t *semaphore = sem_open(("/" + m_semaphoreName).c_str(), O_CREAT, 0600, 0);
    ASSERT_NE(semaphore, SEM_FAILED);
    CMapMemory block;
    ASSERT_TRUE(block.open(m_blockName, true, second + rowBytes * side));
    auto put = [&](uint32_t offset, uint32_t value) { std::memcpy(block.view() + offset, &value, sizeof(value)); };
    put(0, CMapImage::kTag);
    auto announce = [&](uint32_t slot, uint32_t offset) {
        const uint32_t at = CMapImage::kSlotBase + slot * CMapImage::kSlotSize;
        put(at + 8, side);
        put(at + 12, side);
        put(at + 16, rowBytes);
        put(at + 20, offset);
        put(at, 1);
        sem_post(semaphore);
    };
    std::memset(block.view() + first, 80, rowBytes * side);
    put(CMapImage::kSlotBase + 8, side);
    put(CMapImage::kSlotBase + 12, side);
    ASSERT_TRUE(open());
    put(CMapImage::kHoldWord, 0);
    m_source.Play();
    announce(0, first);
    MapSample sample = next();
    ASSERT_TRUE(sample && sample->frame());
    EXPECT_EQ(sample->frame()->data[0][0], 80);
    EXPECT_EQ(awaitWord(CMapImage::kTakenWord, 1), 1u);

    // The producer cuts the block to its first page, then announces a picture beyond it
    const int fd = shm_open(("/" + m_blockName).c_str(), O_RDWR, 0);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(ftruncate(fd, first), 0);
    ::close(fd);
    announce(1, second);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!m_log.logged("shrank, dropped") && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_TRUE(m_log.logged("shrank, dropped"));
    EXPECT_EQ(next(50), nullptr);
    m_source.Close();
    EXPECT_EQ(m_source.GetPlayStatus(), PS_CLOSED);
    sem_close(semaphore);
}
