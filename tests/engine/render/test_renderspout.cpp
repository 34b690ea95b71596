// Spout senders through the shared-memory stand-in: a second process publishes pictures, the
// source shows them; the stand-in's own sender list and its checks of foreign blocks.
#include "sourcestestsupport.h"

#include "platform/spout/SpoutLibrary.h"
#include "platform/busguard/cbusguard.h"
#include "engine/playback/cmediasample.h"
#include "engine/playback/cqueue.h"
#include "engine/render/cspoutimage.h"
#include "platform/spout/zvspoutsegment.h"

#include <QProcess>

#include <gtest/gtest.h>

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/pixfmt.h>
}

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

namespace {
std::atomic<int> spoutTestCounter{0};

struct SpoutSampleDeleter
{
    void operator()(CMediaSample *sample) const { delete sample; }
};
using SpoutSample = std::unique_ptr<CMediaSample, SpoutSampleDeleter>;

struct SpoutLibraryDeleter
{
    void operator()(SPOUTLIBRARY *library) const { library->Release(); }
};
using SpoutLibraryPtr = std::unique_ptr<SPOUTLIBRARY, SpoutLibraryDeleter>;
} // namespace

class SpoutSourceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_name = "Zorvane test " + std::to_string(::getpid()) + "-" + std::to_string(++spoutTestCounter);
    }
    void TearDown() override
    {
        m_source.Close();
        stopSender();
    }
    void startSender(int pictures, int intervalMs, const char *mode = "normal", int w = 8, int h = 4)
    {
        m_sender.setProgram(QString::fromStdString(sourcestest::helperProgram("zvsourcesproducer")));
        m_sender.setArguments({QStringLiteral("spout"), QString::fromStdString(m_name), QString::number(w),
                               QString::number(h), QString::number(pictures), QString::number(intervalMs),
                               QLatin1String(mode)});
        m_sender.start();
        ASSERT_TRUE(m_sender.waitForStarted(5000));
    }
    void stopSender()
    {
        if (m_sender.state() != QProcess::NotRunning) {
            m_sender.closeWriteChannel();
            if (!m_sender.waitForFinished(5000))
                m_sender.kill();
        }
    }
    std::u16string name16() const { return QString::fromStdString(m_name).toStdU16String(); }
    SpoutSample next(int ms = 3000) { return SpoutSample(sourcestest::waitSample(m_source.GetVideoQueue(), std::chrono::milliseconds(ms))); }

    std::string m_name;
    QProcess m_sender;
    CSpoutImage m_source;
    sourcestest::LogCollector m_log;
};

TEST_F(SpoutSourceTest, ASenderThatStartsLaterIsShown)
{
    ASSERT_TRUE(m_source.Init());
    ASSERT_TRUE(m_source.Open(name16(), 8, 4, 60000, true));
    EXPECT_EQ(m_source.GetPlayStatus(), PS_OPENING);
    EXPECT_EQ(m_source.GetSourceKind(), 1);
    EXPECT_EQ(m_source.GetDuration(), 0);
    EXPECT_EQ(m_source.GetAudioQueue(), nullptr);
    EXPECT_EQ(m_source.playProperty().llDuration, 60000);
    m_source.Play();
    // No sender yet: the source waits
    EXPECT_EQ(next(60), nullptr);
    startSender(3, 30);
    std::vector<int> reds;
    while (reds.size() < 3) {
        SpoutSample sample = next();
        ASSERT_TRUE(sample && sample->frame()) << reds.size();
        const AVFrame *frame = sample->frame();
        EXPECT_EQ(frame->format, AV_PIX_FMT_RGBA);
        EXPECT_EQ(frame->width, 8);
        EXPECT_EQ(frame->height, 4);
        EXPECT_EQ(sample->pts(), 0);
        const uint8_t *last = frame->data[0] + 3 * frame->linesize[0] + 7 * 4;
        EXPECT_EQ(last[1], 3);
        EXPECT_EQ(last[2], 100);
        EXPECT_EQ(last[3], 255);
        reds.push_back(frame->data[0][0]);
        if (reds.back() == 120)
            break;
    }
    // Pictures come in the order they were sent; one may be passed over, none is repeated
    EXPECT_TRUE(std::is_sorted(reds.begin(), reds.end()));
    EXPECT_EQ(std::adjacent_find(reds.begin(), reds.end()), reds.end());
    EXPECT_EQ(reds.back(), 120);
    // Nothing new: nothing more
    ASSERT_TRUE(m_sender.waitForReadyRead(5000));
    EXPECT_EQ(next(60), nullptr);

    // A copy receives the sender's picture on show
    CBaseInputSource *copy = m_source.Clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetSourceKind(), 1);
    copy->Play();
    SpoutSample shown(sourcestest::waitSample(copy->GetVideoQueue()));
    ASSERT_TRUE(shown && shown->frame());
    EXPECT_EQ(shown->frame()->data[0][0], 120);
    copy->Close();
    copy->Release();
}

TEST_F(SpoutSourceTest, ANewSenderSizeIsTakenOver)
{
    ASSERT_TRUE(m_source.Init());
    ASSERT_TRUE(m_source.Open(name16(), 0, 0, 60000, false));
    EXPECT_EQ(m_source.GetSourceKind(), 2);
    m_source.Play();
    startSender(6, 40, "grow", 8, 4);
    bool grown = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(4);
    while (!grown && std::chrono::steady_clock::now() < deadline) {
        SpoutSample sample = next(500);
        if (sample && sample->frame() && sample->frame()->width == 16) {
            EXPECT_EQ(sample->frame()->height, 8);
            EXPECT_EQ(sample->frame()->data[0][0] >= 160, true);
            grown = true;
        }
    }
    EXPECT_TRUE(grown);
    int32_t format = 0, w = 0, h = 0;
    float aspect = 0;
    m_source.GetVideoFormat(&format, &w, &h, &aspect);
    EXPECT_EQ(w, 16);
    EXPECT_EQ(h, 8);
}

TEST_F(SpoutSourceTest, PauseHoldsTheWorkerAndSeekSendsAMarker)
{
    startSender(300, 10);
    ASSERT_TRUE(m_source.Init());
    ASSERT_TRUE(m_source.Open(name16(), 8, 4, 60000, true));
    m_source.Pause();
    EXPECT_EQ(m_source.GetPlayStatus(), PS_PAUSED);
    EXPECT_EQ(next(100), nullptr);
    EXPECT_TRUE(m_source.isRunning());
    m_source.Seek(5000);
    m_source.Play();
    SpoutSample marker = next();
    ASSERT_TRUE(marker);
    EXPECT_TRUE(marker->isFlush());
    EXPECT_TRUE(marker->flushClears());
    SpoutSample frame = next();
    ASSERT_TRUE(frame && frame->frame());
    // Abort does not stop this source
    m_source.Abort();
    EXPECT_NE(next(), nullptr);
    m_source.Close();
    EXPECT_EQ(m_source.GetPlayStatus(), PS_CLOSED);
    EXPECT_FALSE(m_source.isRunning());
}

TEST_F(SpoutSourceTest, TheSenderListShowsLiveSendersOnly)
{
    SpoutLibraryPtr library(GetSpout());
    EXPECT_TRUE(library->GetMemoryShareMode());
    EXPECT_FALSE(library->SetDX9(true));
    auto listed = [&library](const std::string &name) {
        const int count = library->GetSenderCount();
        char text[256];
        for (int i = 0; i < count; ++i)
            if (library->GetSender(i, text, sizeof(text)) && name == text)
                return true;
        return false;
    };
    EXPECT_FALSE(listed(m_name));
    startSender(1, 0, "normal", 6, 2);
    ASSERT_TRUE(m_sender.waitForReadyRead(5000));
    EXPECT_TRUE(listed(m_name));
    unsigned int w = 0, h = 0;
    EXPECT_TRUE(library->GetSenderInfo(m_name.c_str(), w, h));
    EXPECT_EQ(w, 6u);
    EXPECT_EQ(h, 2u);
    // A second sender of the same name in another process is refused
    EXPECT_FALSE(library->CreateSender(m_name.c_str(), 4, 4));
    stopSender();
    EXPECT_FALSE(listed(m_name));
    EXPECT_FALSE(library->GetSenderInfo(m_name.c_str(), w, h));
}

TEST_F(SpoutSourceTest, SendAndReceiveInOneProcessConvertAndFlip)
{
    SpoutLibraryPtr sender(GetSpout());
    SpoutLibraryPtr receiver(GetSpout());
    ASSERT_TRUE(sender->CreateSender(m_name.c_str(), 2, 2));
    // BGRA rows, bottom row first
    const unsigned char bgra[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    ASSERT_TRUE(sender->SendImage(bgra, 2, 2, GL_BGRA_EXT, true));
    std::vector<char> name(m_name.begin(), m_name.end());
    name.push_back('\0');
    unsigned int w = 2, h = 2;
    unsigned char rgba[16] = {};
    ASSERT_TRUE(receiver->ReceiveImage(name.data(), w, h, rgba));
    const unsigned char expected[16] = {11, 10, 9, 12, 15, 14, 13, 16, 3, 2, 1, 4, 7, 6, 5, 8};
    EXPECT_EQ(std::memcmp(rgba, expected, 16), 0);
    // The same picture is not given twice
    EXPECT_FALSE(receiver->ReceiveImage(name.data(), w, h, rgba));
    // A larger picture: the size first, then the picture
    std::vector<unsigned char> big(4 * 3 * 4, 7);
    ASSERT_TRUE(sender->SendImage(big.data(), 4, 3));
    EXPECT_TRUE(receiver->ReceiveImage(name.data(), w, h, rgba));
    EXPECT_EQ(w, 4u);
    EXPECT_EQ(h, 3u);
    std::vector<unsigned char> out(4 * 3 * 4, 0);
    EXPECT_TRUE(receiver->ReceiveImage(name.data(), w, h, out.data()));
    EXPECT_EQ(out, big);
    sender->ReleaseSender();
    EXPECT_FALSE(receiver->ReceiveImage(name.data(), w, h, out.data()));
}

TEST_F(SpoutSourceTest, ForeignBlocksWithSizesBeyondThemAreRefused)
{
    const std::string block = ZvSpoutSegment::blockName(m_name);
    struct Case
    {
        uint64_t capacity;
        uint32_t width;
        uint32_t height;
    };
    // The block holds 64 bytes of picture
    const Case cases[] = {
        {1u << 30, 4, 4},     // capacity beyond the block
        {64, 100, 100},       // picture beyond the capacity
        {64, 0, 4},           // no picture
    };
    for (const Case &c : cases) {
        const int fd = shm_open(block.c_str(), O_CREAT | O_RDWR, 0600);
        ASSERT_GE(fd, 0);
        const size_t bytes = sizeof(ZvSpoutSegment::Header) + 64;
        ASSERT_EQ(ftruncate(fd, static_cast<off_t>(bytes)), 0);
        auto *view = static_cast<uint8_t *>(mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0));
        ::close(fd);
        ASSERT_NE(view, MAP_FAILED);
        auto *header = reinterpret_cast<ZvSpoutSegment::Header *>(view);
        std::memset(header, 0, sizeof(*header));
        header->magic = ZvSpoutSegment::kMagic;
        header->version = 1;
        header->pid = static_cast<uint32_t>(::getpid());
        header->capacity = c.capacity;
        header->width = c.width;
        header->height = c.height;
        header->frame = 2;
        std::strncpy(header->name, m_name.c_str(), sizeof(header->name) - 1);

        SpoutLibraryPtr receiver(GetSpout());
        std::vector<char> name(m_name.begin(), m_name.end());
        name.push_back('\0');
        unsigned int w = c.width, h = c.height;
        std::vector<unsigned char> pixels(static_cast<size_t>(c.width) * c.height * 4 + 4);
        EXPECT_FALSE(receiver->ReceiveImage(name.data(), w, h, pixels.data())) << c.capacity << " " << c.width;
        munmap(view, bytes);
        shm_unlink(block.c_str());
    }
}

namespace {
// A live sender's block written by hand in this process: the header and a picture of w x h.
struct SpoutHandBlock
{
    std::string block;
    uint8_t *view = nullptr;
    size_t bytes = 0;

    SpoutHandBlock(const std::string &name, uint32_t w, uint32_t h) : block(ZvSpoutSegment::blockName(name))
    {
        const int fd = shm_open(block.c_str(), O_CREAT | O_RDWR, 0600);
        bytes = sizeof(ZvSpoutSegment::Header) + static_cast<size_t>(w) * h * 4;
        if (fd < 0 || ftruncate(fd, static_cast<off_t>(bytes)) != 0) {
            if (fd >= 0)
                ::close(fd);
            return;
        }
        void *mapped = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        ::close(fd);
        if (mapped == MAP_FAILED)
            return;
        view = static_cast<uint8_t *>(mapped);
        auto *h0 = header();
        std::memset(h0, 0, sizeof(*h0));
        h0->magic = ZvSpoutSegment::kMagic;
        h0->version = 1;
        h0->pid = static_cast<uint32_t>(::getpid());
        h0->capacity = static_cast<uint64_t>(w) * h * 4;
        h0->width = w;
        h0->height = h;
        h0->frame = 2;
        std::strncpy(h0->name, name.c_str(), sizeof(h0->name) - 1);
    }
    ~SpoutHandBlock()
    {
        if (view)
            munmap(view, bytes);
        shm_unlink(block.c_str());
    }
    ZvSpoutSegment::Header *header() { return reinterpret_cast<ZvSpoutSegment::Header *>(view); }
    bool resize(size_t size)
    {
        const int fd = shm_open(block.c_str(), O_RDWR, 0);
        const bool done = fd >= 0 && ftruncate(fd, static_cast<off_t>(size)) == 0;
        if (fd >= 0)
            ::close(fd);
        return done;
    }
    bool giveTo(uid_t uid)
    {
        const int fd = shm_open(block.c_str(), O_RDWR, 0);
        const bool done = fd >= 0 && fchown(fd, uid, uid) == 0;
        if (fd >= 0)
            ::close(fd);
        return done;
    }
};
} // namespace

TEST_F(SpoutSourceTest, BlocksOfAnotherUserAreRefused)
{
    for (bool foreign : {false, true}) {
        SCOPED_TRACE(foreign ? "another user's block" : "this user's block");
        SpoutHandBlock block(m_name, 4, 4);
        ASSERT_NE(block.view, nullptr);
        // The tests run as root, which may hand the block to "nobody"
        if (foreign)
            ASSERT_TRUE(block.giveTo(65534)) << "the test needs to run as root";
        SpoutLibraryPtr receiver(GetSpout());
        std::vector<char> name(m_name.begin(), m_name.end());
        name.push_back('\0');
        unsigned int w = 4, h = 4;
        std::vector<unsigned char> pixels(64);
        EXPECT_EQ(receiver->ReceiveImage(name.data(), w, h, pixels.data()), !foreign);
        EXPECT_EQ(receiver->GetSenderInfo(m_name.c_str(), w, h), !foreign);
        const std::vector<std::string> names = ZvSpoutSegment::senderNames();
        EXPECT_EQ(std::find(names.begin(), names.end(), m_name) != names.end(), !foreign);
    }
}

TEST_F(SpoutSourceTest, ABlockThatShrinksIsDroppedNotReadPastItsEnd)
{
    // 64 x 64 pictures span several pages: a read past the end of a cut block would fault
    SpoutHandBlock block(m_name, 64, 64);
    ASSERT_NE(block.view, nullptr);
    SpoutLibraryPtr receiver(GetSpout());
    std::vector<char> name(m_name.begin(), m_name.end());
    name.push_back('\0');
    unsigned int w = 64, h = 64;
    std::vector<unsigned char> pixels(64 * 64 * 4);
    ASSERT_TRUE(receiver->ReceiveImage(name.data(), w, h, pixels.data()));
    ASSERT_TRUE(block.resize(4096));
    block.header()->frame = 4;
    EXPECT_FALSE(receiver->ReceiveImage(name.data(), w, h, pixels.data())) << "the cut block is dropped";
    EXPECT_FALSE(receiver->GetSenderInfo(m_name.c_str(), w, h)) << "its header claims more than it holds";
}

// A read of a mapped block that another process cut short ends the read, not the process; the
// next guarded access runs normally, on this thread and on another
TEST(BusGuard, AReadPastTheEndOfACutBlockEndsTheReadNotTheProcess)
{
    const std::string name = "/zv-busguard-" + std::to_string(::getpid());
    const int fd = ::shm_open(name.c_str(), O_CREAT | O_RDWR, 0600);
    ASSERT_GE(fd, 0);
    ::shm_unlink(name.c_str());
    const size_t bytes = 4 * 4096;
    ASSERT_EQ(::ftruncate(fd, bytes), 0);
    auto *view = static_cast<unsigned char *>(::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0));
    ASSERT_NE(view, MAP_FAILED);
    std::memset(view, 7, bytes);
    std::vector<unsigned char> copy(bytes);
    EXPECT_TRUE(CBusGuard::run([&] { std::memcpy(copy.data(), view, bytes); }));
    EXPECT_EQ(copy[bytes - 1], 7);

    // Cut to one page, as a producer may at any time
    ASSERT_EQ(::ftruncate(fd, 4096), 0);
    int reached = 0;
    EXPECT_FALSE(CBusGuard::run([&] {
        std::memcpy(copy.data(), view, bytes);
        reached = 1;
    }));
    EXPECT_EQ(reached, 0) << "the access ended at the fault";
    EXPECT_TRUE(CBusGuard::run([&] { std::memcpy(copy.data(), view, 4096); })) << "the part still there reads";
    bool otherThread = false;
    std::thread([&] { otherThread = !CBusGuard::run([&] { std::memcpy(copy.data(), view, bytes); }); }).join();
    EXPECT_TRUE(otherThread) << "another thread's guarded read ends the same way";
    ::munmap(view, bytes);
    ::close(fd);
}
