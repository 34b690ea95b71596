// Play states of media file objects through the engine, frame by frame on the manual clock: play
// counts on their own and inside programs, forced synchronisation from another host (soft
// re-timing or a real seek, read back from the picture shown), and a live stream on 127.0.0.1
// that runs dry and resumes once enough bytes are buffered.

#include "../core/enginehost.h"
#include "engine/playback/caudiodecoder.h"
#include "engine/playback/cbaseinputsource.h"
#include "engine/core/cfilerender.h"
#include "engine/playback/cmediasample.h"
#include "engine/playback/cqueue.h"
#include "engine/playback/cvideodecoder.h"
#include "mediafileclips.h"
#include "playbackmedia.h"

#include "engine/core/izorvanefile.h"
#include "engine/core/izorvaneprogram.h"
#include "engine/core/izorvanerenderitem.h"
#include "engine/core/izorvanerendertarget.h"
#include "engine/playback/playbacktypes.h"
#include "zvtestenv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

extern "C" {
#include <libavformat/avformat.h>
}

namespace mfstates {

PointRect mfstatesBox(double w, double h)
{
    return PointRect{{{0, 0}, {w, 0}, {0, h}, {w, h}}};
}

PLAY_PROPERTY mfstatesCount(int64_t count, int64_t start = 0)
{
    PLAY_PROPERTY p{};
    p.llStartTime = start;
    p.llDuration = -1;
    p.iPlayTimeType = 2;
    p.llPlayCount = count;
    return p;
}

std::u16string mfstatesWide(const std::string &text)
{
    return std::u16string(text.begin(), text.end());
}

size_t mfstatesCountOf(const std::vector<int32_t> &all, int32_t state)
{
    return static_cast<size_t>(std::count(all.begin(), all.end(), state));
}

// The states after the first occurrence of from (inclusive)
std::vector<int32_t> mfstatesFrom(const std::vector<int32_t> &all, int32_t from)
{
    auto it = std::find(all.begin(), all.end(), from);
    return std::vector<int32_t>(it, all.end());
}

std::string mfstatesText(const std::vector<int32_t> &states)
{
    std::string text;
    for (int32_t s : states)
        text += std::to_string(s) + " ";
    return text;
}

// MPEG-TS of noise pictures, 160x120 at 25 fps, lossless H.264 (about 28 KB a picture), 12 s
std::string mfstatesLiveClip()
{
    const QString dir = zvtest::binaryPath(QStringLiteral(ZV_PLAYBACK_MEDIA_DIR));
    QDir().mkpath(dir);
    const QString path = dir + QStringLiteral("/mediafilestates_live12.ts");
    if (QFileInfo::exists(path))
        return path.toStdString();
    const QString part = path + QStringLiteral(".%1.part.ts").arg(::getpid());
    const bool ok = playbackmedia::runFfmpeg({"-f", "lavfi", "-i",
                                              "nullsrc=s=160x120:r=25:d=12,geq=lum='random(1)*255':cb=128:cr=128",
                                              "-c:v", "libx264", "-qp", "0", "-g", "1", "-bf", "0", "-pix_fmt",
                                              "yuv420p", "-f", "mpegts", part.toStdString()});
    if (!ok || !QFile::rename(part, path)) {
        QFile::remove(part);
        if (!QFileInfo::exists(path))
            return std::string();
    }
    return path.toStdString();
}

// Serves the bytes of a file to one TCP client on 127.0.0.1, never more than the budget allows:
// a live sender that the test pauses and resumes.
class MfStatesSender
{
public:
    ~MfStatesSender()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        if (m_listen >= 0)
            ::close(m_listen);
    }

    bool start(const std::string &path)
    {
        QFile in(QString::fromStdString(path));
        if (in.open(QIODevice::ReadOnly)) {
            const QByteArray bytes = in.readAll();
            m_data.assign(bytes.constData(), bytes.constData() + bytes.size());
        }
        m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        if (m_data.empty() || m_listen < 0 || ::bind(m_listen, reinterpret_cast<sockaddr *>(&address), length) != 0 ||
            ::listen(m_listen, 4) != 0 || ::getsockname(m_listen, reinterpret_cast<sockaddr *>(&address), &length) != 0)
            return false;
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { run(); });
        return true;
    }

    int port() const { return m_port; }
    int64_t size() const { return static_cast<int64_t>(m_data.size()); }
    // Total bytes the client may have had so far
    void allow(int64_t bytes) { m_allowed = std::min<int64_t>(bytes, size()); }
    int64_t sent() const { return m_sent.load(); }
    int connections() const { return m_connections.load(); }

private:
    void run()
    {
        int client = -1;
        while (!m_stop.load()) {
            pollfd wait{client < 0 ? m_listen : client, static_cast<short>(client < 0 ? POLLIN : POLLOUT), 0};
            if (client >= 0 && m_sent.load() >= m_allowed.load()) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                continue;
            }
            if (::poll(&wait, 1, 20) <= 0)
                continue;
            if (client < 0) {
                client = ::accept(m_listen, nullptr, nullptr);
                if (client >= 0) {
                    ++m_connections;
                    const int on = 1;
                    ::setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
                }
                continue;
            }
            const int64_t from = m_sent.load();
            const size_t chunk = static_cast<size_t>(std::min<int64_t>(65536, m_allowed.load() - from));
            const ssize_t written = ::send(client, m_data.data() + from, chunk, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (written > 0)
                m_sent += written;
        }
        if (client >= 0)
            ::close(client);
    }

    std::vector<char> m_data;
    int m_listen = -1;
    int m_port = 0;
    std::atomic<int64_t> m_allowed{0};
    std::atomic<int64_t> m_sent{0};
    std::atomic<int> m_connections{0};
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

} // namespace mfstates

using namespace mfstates;

// Engine on the recording null renderer with a canvas; helpers for file objects and programs.
class MediaFileStates : public EngineHostTest
{
protected:
    void SetUp() override
    {
        EngineHostTest::SetUp();
        startStepped(1700000000000LL);
        ASSERT_EQ(com->CreateRenderTarget(&canvas), S_OK);
        canvas->BindCanvas();
        canvas->SetSize(320, 240);
        runFrames(1);
    }

    void TearDown() override
    {
        for (IZorvaneRenderItem *item : items)
            item->Release();
        for (IZorvaneFile *file : files) {
            callWithFrames([this, file] { return com->RemoveFile(file); });
            file->Release();
        }
        if (program) {
            callWithFrames([this] { return com->RemoveProgram(program); });
            program->Release();
        }
        if (canvas)
            canvas->Release();
        EngineHostTest::TearDown();
    }

    IZorvaneFile *newFile(const std::string &path)
    {
        EXPECT_FALSE(path.empty());
        IZorvaneFile *file = nullptr;
        EXPECT_EQ(com->CreateFileW(&file), S_OK);
        EXPECT_EQ(file->OpenFile(mfstatesWide(path).c_str()), S_OK);
        files.push_back(file);
        return file;
    }

    IZorvaneRenderItem *newItem(IZorvaneRenderObject *source, const PLAY_PROPERTY &property)
    {
        IZorvaneRenderItem *item = nullptr;
        EXPECT_EQ(com->CreateRenderItem(&item), S_OK);
        const PointRect box = mfstatesBox(320, 240);
        item->SetMedia(source, &box, canvas, &box);
        item->SetPlayProperty(&property);
        items.push_back(item);
        return item;
    }

    static CFileRender *objectOf(IZorvaneFile *file)
    {
        return dynamic_cast<CFileRender *>(static_cast<IZorvaneRenderObject *>(file));
    }

    // States posted for the object since the last mark (a freed object's address can come again)
    std::vector<int32_t> statesOf(const void *object, int32_t category)
    {
        std::vector<int32_t> out;
        const std::vector<EnginePlayStatus> all = callback.statuses();
        for (size_t i = statusMark; i < all.size(); ++i)
            if (all[i].category == category && all[i].object == reinterpret_cast<intptr_t>(object))
                out.push_back(all[i].kind);
        return out;
    }

    void markStates() { statusMark = callback.statuses().size(); }

    static int32_t statusOf(IZorvaneFile *file)
    {
        int32_t status = -1;
        file->GetPlayStatus(&status);
        return status;
    }

    int64_t clockNow()
    {
        int64_t now = 0;
        com->GetClockTime(&now);
        return now;
    }

    // Runs frames (each giving the other threads a moment) until the condition holds; bounded.
    // The manual clock runs faster than real time: frames wait (a little) for the decoders of the
    // paced files so that a busy machine does not make the media late on the engine clock.
    bool framesUntil(const std::function<bool()> &condition, int limit = 3000)
    {
        return EngineHostTest::framesUntil(condition, limit, [this] {
            for (IZorvaneFile *file : paced)
                waitForDecoded(file);
        });
    }

    // Up to 20 ms for a decoded picture (or marker) of an opened, playing file
    static void waitForDecoded(IZorvaneFile *file)
    {
        CFileRender *object = objectOf(file);
        if (!object || object->openState() != 2 || object->asyncRefCount() != 0 || statusOf(file) != PS_PLAYING)
            return;
        CBaseInputSource *source = object->source();
        CQueue *queue = source ? source->GetVideoQueue() : nullptr;
        for (int i = 0; queue && i < 10 && queue->count() == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }

    // Lets the play-status thread deliver what has been posted: every file's last record is its
    // state and the records hold still a moment.
    void settle()
    {
        runFrames(2);
        size_t count = callback.statuses().size();
        int still = 0;
        for (int i = 0; i < 300 && still < 4; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(15));
            bool delivered = true;
            for (IZorvaneFile *file : files) {
                const std::vector<int32_t> mine = statesOf(file, PSC_FILE);
                delivered = delivered && (mine.empty() || mine.back() == statusOf(file));
            }
            const size_t now = callback.statuses().size();
            still = (now == count && delivered) ? still + 1 : 0;
            count = now;
        }
    }

    bool loaded(IZorvaneFile *file)
    {
        return framesUntil([file] {
            int32_t flag = 0;
            file->IsLoaded(&flag);
            return flag == 1;
        });
    }

    IZorvaneRenderTarget *canvas = nullptr;
    IZorvaneProgram *program = nullptr;
    std::vector<IZorvaneRenderItem *> items;
    std::vector<IZorvaneFile *> files;
    std::vector<IZorvaneFile *> paced;
    size_t statusMark = 0;
};

// ---------------------------------------------------------------------------------------------
// Play counts

TEST_F(MediaFileStates, PlayCountRepeatsTheMediaThenPausesAndCompletesAtItsEnd)
{
    struct Case
    {
        int64_t count;
        int64_t in;  // with out: in and out points in force
        int64_t out;
    };
    const std::string clip = mediafileclips::videoOneSecond();
    for (const Case c : {Case{1, 0, 0}, Case{3, 0, 0}, Case{3, 200, 600}}) {
        SCOPED_TRACE(testing::Message() << c.count << " plays of " << c.in << ".." << c.out);
        markStates();
        const bool trimmed = c.out > 0;
        const int64_t one = trimmed ? c.out - c.in : 1000;
        PLAY_PROPERTY property = mfstatesCount(c.count);
        property.bUseInOut = trimmed ? 1 : 0;
        property.llInPoint = c.in;
        property.llOutPoint = c.out;
        IZorvaneFile *file = newFile(clip);
        newItem(file, property);
        paced = {file};
        // Opened is passed at once when the open positions a trimmed file (a seek follows)
        ASSERT_TRUE(framesUntil([&] { return mfstatesCountOf(statesOf(file, PSC_FILE), PS_OPENED) > 0; }));
        ASSERT_TRUE(loaded(file));
        CFileRender *object = objectOf(file);
        ASSERT_NE(object, nullptr);
        EXPECT_FALSE(object->seekLoop()) << "a whole file and one trimmed by in and out points loop inside the source";

        file->Play(0);
        ASSERT_TRUE(framesUntil([file] { return statusOf(file) == PS_PLAYING; }));
        const int64_t started = clockNow();
        std::vector<int32_t> loopsSeen{object->loopIndex()};
        int64_t completedAt = -1;
        int64_t highest = 0;
        ASSERT_TRUE(framesUntil([&] {
            if (object->loopIndex() != loopsSeen.back())
                loopsSeen.push_back(object->loopIndex());
            int64_t position = 0;
            file->GetCurrentPosition(&position);
            highest = std::max(highest, position);
            if (statusOf(file) == PS_PLAY_COMPLETE) {
                completedAt = clockNow();
                return true;
            }
            return false;
        }));
        settle();
        // Each completed play is counted once; completion sets the count itself
        std::vector<int32_t> expectedLoops;
        for (int32_t i = 0; i < c.count; ++i)
            expectedLoops.push_back(i);
        expectedLoops.push_back(static_cast<int32_t>(c.count));
        EXPECT_EQ(loopsSeen, expectedLoops);
        EXPECT_NEAR(completedAt - started, c.count * one, 120) << "completes at the end of the last play";
        EXPECT_LE(highest, c.count * one) << "positions count on over the plays";
        EXPECT_GT(highest, (c.count - 1) * one);

        // Every new play: Looped, Seeking, Seek Complete, Playing; then Paused, Play Complete
        std::vector<int32_t> expected{PS_PLAYING};
        for (int64_t i = 1; i < c.count; ++i)
            expected.insert(expected.end(), {PS_LOOPED, PS_SEEKING, PS_SEEK_COMPLETE, PS_PLAYING});
        expected.insert(expected.end(), {PS_PAUSED, PS_PLAY_COMPLETE});
        EXPECT_EQ(mfstatesFrom(statesOf(file, PSC_FILE), PS_PLAYING), expected);

        int64_t position = -1;
        file->GetCurrentPosition(&position);
        EXPECT_EQ(position, c.count * one) << "a completed file reports its play length";
        // Nothing runs on after completion
        runFrames(60);
        settle();
        EXPECT_EQ(statusOf(file), PS_PLAY_COMPLETE);
        EXPECT_EQ(mfstatesCountOf(statesOf(file, PSC_FILE), PS_PLAY_COMPLETE), 1u);
    }
}

TEST_F(MediaFileStates, ProgramCompletesOnlyWhenEveryTimedItemCompleted)
{
    struct Case
    {
        int32_t otherType;
        bool completes;
    };
    for (const Case c : {Case{1, true}, Case{0, false}}) {
        SCOPED_TRACE(c.otherType);
        markStates();
        ASSERT_EQ(com->CreateProgram(&program), S_OK);
        runFrames(1);
        IZorvaneFile *counted = newFile(mediafileclips::videoOneSecond());
        paced = {counted};
        IZorvaneFile *still = newFile(mediafileclips::picture());
        PLAY_PROPERTY stillProperty{};
        stillProperty.iPlayTimeType = c.otherType;
        stillProperty.llDuration = 500;
        ASSERT_EQ(program->AddRenderItem(newItem(counted, mfstatesCount(2))), S_OK);
        ASSERT_EQ(program->AddRenderItem(newItem(still, stillProperty)), S_OK);
        ASSERT_TRUE(framesUntil([&] { return statusOf(counted) == PS_OPENED && statusOf(still) == PS_OPENED; }));
        ASSERT_EQ(program->Play(0), S_OK);
        ASSERT_TRUE(framesUntil([&] { return statusOf(counted) == PS_PLAYING; }));
        const int64_t started = clockNow();
        // The picture completes first; the program waits for the counted file
        int64_t fileDone = -1;
        bool programDoneEarly = false;
        framesUntil(
            [&] {
                const std::vector<int32_t> mine = statesOf(program, PSC_PROGRAM);
                if (fileDone < 0 && mfstatesCountOf(mine, PS_PLAY_COMPLETE) > 0)
                    programDoneEarly = true;
                if (fileDone < 0 && statusOf(counted) == PS_PLAY_COMPLETE)
                    fileDone = clockNow();
                return fileDone >= 0 && clockNow() - fileDone > 500;
            },
            600);
        settle();
        EXPECT_FALSE(programDoneEarly);
        EXPECT_NEAR(fileDone - started, 2000, 120);
        int64_t duration = 0;
        EXPECT_EQ(program->GetDuration(&duration), S_OK);
        const std::vector<int32_t> mine = statesOf(program, PSC_PROGRAM);
        if (c.completes) {
            EXPECT_EQ(duration, 2000) << "the counted file is the longest item";
            EXPECT_EQ(mfstatesCountOf(mine, PS_PLAY_COMPLETE), 1u);
        } else {
            EXPECT_EQ(duration, INT64_MAX) << "an endless item gives the program no end";
            EXPECT_EQ(mfstatesCountOf(mine, PS_PLAY_COMPLETE), 0u);
        }
        for (IZorvaneRenderItem *item : items)
            callWithFrames([this, item] { return program->DeleteRenderItem(item); });
        callWithFrames([this] { return com->RemoveProgram(program); });
        program->Release();
        program = nullptr;
    }
}

TEST_F(MediaFileStates, ProgramClockEndsAPlayCountAndTheFileClosesBehindIt)
{
    ASSERT_EQ(com->CreateProgram(&program), S_OK);
    runFrames(1);
    // Two plays of the 1 s clip from 500 ms; a picture keeps the program running to 3000 ms
    IZorvaneFile *file = newFile(mediafileclips::videoOneSecond());
    IZorvaneFile *still = newFile(mediafileclips::picture());
    PLAY_PROPERTY stillProperty{};
    stillProperty.iPlayTimeType = 1;
    stillProperty.llDuration = 3000;
    ASSERT_EQ(program->SetSyncMode(1), S_OK);
    ASSERT_EQ(program->AddRenderItem(newItem(file, mfstatesCount(2, 500))), S_OK);
    ASSERT_EQ(program->AddRenderItem(newItem(still, stillProperty)), S_OK);
    ASSERT_TRUE(framesUntil([file] { return statusOf(file) == PS_OPENED; })) << "opened ahead of its start";
    settle();
    EXPECT_EQ(mfstatesCountOf(statesOf(program, PSC_PROGRAM), PS_PLAY_COMPLETE), 0u)
        << "a program whose media are not measured yet has not ended";
    ASSERT_EQ(program->Play(0), S_OK);
    int64_t playingAt = -1;
    int64_t fileDoneAt = -1;
    ASSERT_TRUE(framesUntil([&] {
        const int32_t status = statusOf(file);
        if (playingAt < 0 && status == PS_PLAYING)
            program->GetProgressInfo(&playingAt);
        // Completion and the close behind it come in one frame
        if (fileDoneAt < 0 && status >= PS_PLAY_COMPLETE)
            program->GetProgressInfo(&fileDoneAt);
        return mfstatesCountOf(statesOf(program, PSC_PROGRAM), PS_PLAY_COMPLETE) > 0;
    })) << mfstatesText(statesOf(file, PSC_FILE)) << " / " << mfstatesText(statesOf(program, PSC_PROGRAM));
    settle();
    // The close behind the completion is reported from the file's own thread: wait for it
    EXPECT_TRUE(framesUntil([this, file] { return mfstatesCountOf(statesOf(file, PSC_FILE), PS_CLOSED) > 0; }))
        << mfstatesText(statesOf(file, PSC_FILE));
    EXPECT_GE(playingAt, 500);
    EXPECT_LE(playingAt, 550) << "plays from its start time";
    // The program time ends the count: one restart of the source between the two plays
    const std::vector<int32_t> fileStates = mfstatesFrom(statesOf(file, PSC_FILE), PS_PLAYING);
    EXPECT_EQ(mfstatesCountOf(fileStates, PS_LOOPED), 1u) << mfstatesText(fileStates);
    const std::vector<int32_t> ending{PS_PAUSED, PS_PLAY_COMPLETE, PS_CLOSING, PS_CLOSED};
    EXPECT_NE(std::search(fileStates.begin(), fileStates.end(), ending.begin(), ending.end()), fileStates.end())
        << "a completed file of a program is closed: " << mfstatesText(fileStates);
    EXPECT_GE(fileDoneAt, 2500);
    EXPECT_LE(fileDoneAt, 2550);
    int64_t progress = 0;
    program->GetProgressInfo(&progress);
    EXPECT_GE(progress, 3000);
    EXPECT_LE(progress, 3050) << "the program pauses at its end";
    const std::vector<int32_t> mine = statesOf(program, PSC_PROGRAM);
    EXPECT_EQ(mine, (std::vector<int32_t>{PS_PLAYING, PS_PLAY_COMPLETE, PS_PAUSED}));
    runFrames(30);
    program->GetProgressInfo(&progress);
    EXPECT_LE(progress, 3050);
}

// ---------------------------------------------------------------------------------------------
// Live streams

TEST(MediaFileStreamAddresses, StreamAddressesAreNoLocalFiles)
{
    for (const char16_t *path : {u"udp://@239.1.1.1:1234", u"tcp://127.0.0.1:9000", u"rtp://10.0.0.5:5004"})
        EXPECT_FALSE(CFileRender::isLocalPath(path));
    EXPECT_TRUE(CFileRender::isLocalPath(u"/media/udp_clip.ts"));
}

// A live stream on 127.0.0.1 whose sender pauses and resumes, with the host's expected state
class MediaFileLiveStream : public MediaFileStates
{
protected:
    void runDry(int32_t expected)
    {
        MfStatesSender sender;
        ASSERT_TRUE(sender.start(mfstatesLiveClip()));
        // The sender has the first 6.4 s ready (the open reads 5 s ahead), then stops
        const int64_t picture = sender.size() / 300;
        sender.allow(picture * 160 / 188 * 188);
        const std::string address = "tcp://127.0.0.1:" + std::to_string(sender.port());
        IZorvaneFile *file = newFile(address);
        newItem(file, PLAY_PROPERTY{});
        ASSERT_TRUE(framesUntil([file] { return statusOf(file) == PS_OPENED; }, 2000))
            << "a live input opens by itself";
        CFileRender *object = objectOf(file);
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->sourceType(), 3);
        if (expected == PS_PLAYING)
            file->Play(0);
        else
            file->Pause(0);
        ASSERT_TRUE(framesUntil([file, expected] { return statusOf(file) == expected; }));
        const int64_t playing = clockNow();

        // Dry: the packet queues empty and the pictures fall a second behind the clock
        ASSERT_TRUE(framesUntil([file] { return statusOf(file) == PS_BUFFERING; }, 1000));
        EXPECT_GT(clockNow() - playing, 1000) << "played what had come first";
        settle();
        EXPECT_EQ(mfstatesFrom(statesOf(file, PSC_FILE), expected), (std::vector<int32_t>{expected, PS_BUFFERING}));

        // The sender resumes a little at a time; the object waits for 512000 queued bytes
        auto queued = [object] {
            int64_t video = 0, audio = 0;
            object->source()->GetQueueBytes(&video, &audio);
            return video + audio;
        };
        int64_t budget = sender.sent();
        int64_t lastWhileBuffering = 0;
        int64_t atResume = -1;
        for (int step = 0; step < 200 && atResume < 0; ++step) {
            const bool near = queued() >= 380000;
            budget += (near ? 1 : 4) * picture / 2 / 188 * 188;
            sender.allow(budget);
            // Wait until the reader has taken what was sent and the queue holds still (longer near
            // the threshold, where the figure decides)
            int64_t before = -1;
            int still = 0;
            for (int i = 0; i < 400 && still < (near ? 20 : 8); ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
                const int64_t now = queued();
                still = (now == before && sender.sent() == budget) ? still + 1 : 0;
                before = now;
            }
            runFrames(3);
            if (statusOf(file) == expected) {
                atResume = before;
            } else {
                ASSERT_EQ(statusOf(file), PS_BUFFERING) << "step " << step << ", " << before << " bytes queued";
                lastWhileBuffering = before;
            }
        }
        ASSERT_GE(atResume, 0) << "resumed with " << lastWhileBuffering << " bytes queued";
        EXPECT_GE(atResume, 512000);
        EXPECT_LT(lastWhileBuffering, 512000);
        EXPECT_GT(lastWhileBuffering, 512000 - picture) << "it did not resume well below the threshold";
        EXPECT_FALSE(object->source()->IsBufferFull()) << "the bytes decided, not the packet count";
        settle();
        EXPECT_EQ(mfstatesFrom(statesOf(file, PSC_FILE), expected),
                  (std::vector<int32_t>{expected, PS_BUFFERING, expected}))
            << "resumes in the state the host asked for";
        EXPECT_EQ(sender.connections(), 1);

        // The rest of the stream plays on
        sender.allow(sender.size());
        runFrames(30);
        EXPECT_EQ(statusOf(file), expected);
    }
};

TEST_F(MediaFileLiveStream, PlayingStreamRunningDryBuffersAndPlaysOnOnceEnoughIsQueued)
{
    runDry(PS_PLAYING);
}

TEST_F(MediaFileLiveStream, PausedStreamRunningDryBuffersAndReturnsToPaused)
{
    runDry(PS_PAUSED);
}

// ---------------------------------------------------------------------------------------------
// Forced synchronisation, on the real renderer: the picture read back from the canvas tells the
// frame shown (frame n of the numbered clip carries its number as a colour)

namespace vrtest {
std::string vrNumberedClip();
int vrNumberOf(uint32_t argb);
} // namespace vrtest

class MediaFileForcedSync : public EngineHostTest
{
protected:
    void SetUp() override
    {
        EngineHostTest::SetUp();
        hooks->UseDefaultRenderer();
        hooks->UseManualClock(1700000000000LL);
        hooks->SetFrameStepping(true);
        ASSERT_NE(facade(), nullptr);
        int32_t adapters = 0;
        com->GetAdapterCount(&adapters);
        if (adapters == 0)
            GTEST_SKIP() << "no renderer in this engine";
        ASSERT_EQ(com->SetAdapter(0), S_OK);
        ASSERT_EQ(com->CreateRenderTarget(&canvas), S_OK);
        canvas->BindCanvas();
        canvas->SetSize(32, 24);
        // A canvas is drawn through an output: a real texture shows it whole
        ASSERT_EQ(com->CreateRenderTarget(&output), S_OK);
        output->BindRealTexture();
        output->SetSize(32, 24);
        ASSERT_EQ(com->CreateRenderItem(&outputItem), S_OK);
        const PointRect whole = mfstatesBox(32, 24);
        outputItem->SetMedia(canvas, &whole, output, &whole);
        com->SetPresentOnlyOnChange(0);
        const std::string clip = vrtest::vrNumberedClip();
        ASSERT_FALSE(clip.empty());
        ASSERT_EQ(com->CreateFileW(&file), S_OK);
        ASSERT_EQ(file->OpenFile(mfstatesWide(clip).c_str()), S_OK);
        ASSERT_EQ(com->CreateRenderItem(&item), S_OK);
        const PointRect box = mfstatesBox(32, 24);
        item->SetMedia(file, &box, canvas, &box);
        PLAY_PROPERTY endless{};
        item->SetPlayProperty(&endless);
        ASSERT_TRUE(framesUntil([this] { return status() == PS_OPENED; }));
        ASSERT_TRUE(framesUntil([this] {
            int32_t loaded = 0;
            file->IsLoaded(&loaded);
            return loaded == 1;
        }));
    }

    void TearDown() override
    {
        if (item)
            item->Release();
        if (file) {
            callWithFrames([this] { return com->RemoveFile(file); });
            file->Release();
        }
        if (outputItem)
            outputItem->Release();
        if (output)
            output->Release();
        if (canvas)
            canvas->Release();
        EngineHostTest::TearDown();
    }

    int32_t status()
    {
        int32_t s = -1;
        file->GetPlayStatus(&s);
        return s;
    }

    int64_t position()
    {
        int64_t p = -1;
        file->GetCurrentPosition(&p);
        return p;
    }

    int64_t renderClock()
    {
        int64_t clock = 0, pos = 0;
        int32_t state = 0;
        file->GetSyncInfo(&clock, &pos, &state);
        return clock;
    }

    // Number of the frame the canvas shows (read after the last frame), -1 when none fits
    int shownFrame()
    {
        std::vector<uint8_t> bytes(32 * 24 * 4);
        int32_t w = 0, h = 0;
        if (callWithFrames([&] {
                return hooks->ReadTargetPixels(output, bytes.data(), static_cast<int32_t>(bytes.size()), &w, &h)
                           ? S_OK
                           : E_FAIL;
            }) != S_OK)
            return -2;
        const size_t i = (static_cast<size_t>(h / 2) * static_cast<size_t>(w) + static_cast<size_t>(w / 2)) * 4;
        const uint32_t argb = static_cast<uint32_t>(bytes[i + 3]) << 24 | static_cast<uint32_t>(bytes[i + 2]) << 16 |
                              static_cast<uint32_t>(bytes[i + 1]) << 8 | bytes[i];
        return vrtest::vrNumberOf(argb);
    }

    // States posted for the file since the mark
    std::vector<int32_t> statesSince(size_t mark)
    {
        std::vector<int32_t> out;
        const std::vector<EnginePlayStatus> all = callback.statuses();
        for (size_t i = mark; i < all.size(); ++i)
            if (all[i].category == PSC_FILE && all[i].object == reinterpret_cast<intptr_t>(file))
                out.push_back(all[i].kind);
        return out;
    }

    // Lets the play-status thread deliver what has been posted: the file's last record is its
    // state and the records hold still a moment.
    void settle()
    {
        runFrames(2);
        size_t count = callback.statuses().size();
        int still = 0;
        for (int i = 0; i < 300 && still < 4; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(15));
            const std::vector<int32_t> mine = statesSince(0);
            const size_t now = callback.statuses().size();
            still = (now == count && (mine.empty() || mine.back() == status())) ? still + 1 : 0;
            count = now;
        }
    }

    void playing()
    {
        file->Play(0);
        ASSERT_TRUE(framesUntil([this] { return status() == PS_PLAYING; }));
        runFrames(10);
    }

    void becomeClockMaster()
    {
        // A master's network clock counts as synchronised
        ASSERT_EQ(com->SetClockRunMode(0, "127.0.0.1", 0), S_OK);
        ASSERT_TRUE(framesUntil([this] {
            int32_t synced = 0;
            com->IsClockSynced(&synced);
            return synced == 1;
        }));
    }

    IZorvaneRenderTarget *canvas = nullptr;
    IZorvaneRenderTarget *output = nullptr;
    IZorvaneRenderItem *outputItem = nullptr;
    IZorvaneFile *file = nullptr;
    IZorvaneRenderItem *item = nullptr;
};

TEST_F(MediaFileForcedSync, WithoutASynchronisedClockNothingChanges)
{
    playing();
    int32_t synced = -1;
    com->IsClockSynced(&synced);
    ASSERT_EQ(synced, 0);
    settle();
    const size_t mark = callback.statuses().size();
    const int before = shownFrame();
    ASSERT_GE(before, 0);
    EXPECT_EQ(file->SetForceSyncInfo(renderClock(), 1500, PS_PAUSED), S_OK);
    runFrames(5);
    settle();
    const std::vector<int32_t> seen = statesSince(mark);
    // Only the clip's own loop restarts may pass (a slow machine runs many frames)
    EXPECT_EQ(mfstatesCountOf(seen, PS_SEEKING), mfstatesCountOf(seen, PS_LOOPED)) << mfstatesText(seen);
    EXPECT_EQ(mfstatesCountOf(seen, PS_PAUSED), 0u) << mfstatesText(seen);
    EXPECT_EQ(status(), PS_PLAYING);
    auto *object = dynamic_cast<CFileRender *>(static_cast<IZorvaneRenderObject *>(file));
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->expectedPlayStatus(), PS_PLAYING) << "the forced state is not taken";
    EXPECT_NE(shownFrame(), before) << "plays on";
}

TEST_F(MediaFileForcedSync, ASmallDifferenceWhilePlayingRetimesTheClocksWithoutASeek)
{
    becomeClockMaster();
    playing();
    settle();
    const size_t mark = callback.statuses().size();
    const int64_t from = position();
    // The other host is 480 ms ahead: the same frame time, a later position
    const int64_t target = from + 480;
    EXPECT_EQ(file->SetForceSyncInfo(renderClock(), target, PS_PLAYING), S_OK);
    const int64_t clockAt = renderClock();
    runFrames(12);
    settle();
    const std::vector<int32_t> seen = statesSince(mark);
    // Only the clip's own loop restarts may pass (a slow machine runs many frames)
    EXPECT_EQ(mfstatesCountOf(seen, PS_SEEKING), mfstatesCountOf(seen, PS_LOOPED)) << "no seek: " << mfstatesText(seen);
    EXPECT_EQ(status(), PS_PLAYING);
    // The picture follows the re-timed clock (once the decoder has caught up); the 2 s clip
    // loops, so distances are taken round the loop
    auto apart = [](int64_t a, int64_t b) {
        const int64_t d = std::llabs(a % 2000 - b % 2000);
        return std::min<int64_t>(d, 2000 - d);
    };
    int64_t expected = 0;
    int shown = -1;
    framesUntil(
        [&] {
            shown = shownFrame();
            expected = target + (renderClock() - clockAt);
            return shown >= 0 && apart(shown * 40, expected) <= 80;
        },
        60);
    EXPECT_LE(apart(shown * 40, expected), 80) << "frame " << shown << ", expected position " << expected;
    EXPECT_LE(apart(position(), target + (renderClock() - clockAt)), 120);
}

TEST_F(MediaFileForcedSync, ALargeDifferenceWhilePlayingSeeksAndPlaysOn)
{
    becomeClockMaster();
    playing();
    settle();
    const size_t mark = callback.statuses().size();
    const int64_t target = position() + 1100;
    const int64_t at = renderClock();
    EXPECT_EQ(file->SetForceSyncInfo(at, target, PS_PLAYING), S_OK);
    ASSERT_TRUE(framesUntil([&] {
        const std::vector<int32_t> seen = statesSince(mark);
        return !seen.empty() && seen.back() == PS_PLAYING;
    }));
    EXPECT_EQ(statesSince(mark), (std::vector<int32_t>{PS_SEEKING, PS_SEEK_COMPLETE, PS_PLAYING}));
    int shown = -1;
    EXPECT_TRUE(framesUntil([&] { return (shown = shownFrame()) >= static_cast<int>(target / 40); }, 60));
    EXPECT_LE(shown, static_cast<int>((target + renderClock() - at) / 40) + 2) << "from the target on";
}

TEST_F(MediaFileForcedSync, TheStateGivenIsTheOneTheSeekSettlesIn)
{
    becomeClockMaster();
    struct Case
    {
        int32_t before;
        int64_t target;
        int32_t state;
    };
    for (const Case c : {Case{PS_PLAYING, 1200, PS_PAUSED}, Case{PS_PAUSED, 400, PS_PLAYING}}) {
        SCOPED_TRACE(c.target);
        if (c.before == PS_PLAYING) {
            playing();
        } else {
            file->Pause(0);
            ASSERT_TRUE(framesUntil([this] { return status() == PS_PAUSED; }));
        }
        settle();
        const size_t mark = callback.statuses().size();
        // The forced state is taken even for a small difference unless both are Playing
        const int64_t at = renderClock();
        EXPECT_EQ(file->SetForceSyncInfo(at, c.target, c.state), S_OK);
        ASSERT_TRUE(framesUntil([&] {
            const std::vector<int32_t> seen = statesSince(mark);
            return !seen.empty() && seen.back() == c.state;
        }));
        settle();
        const std::vector<int32_t> seen = statesSince(mark);
        EXPECT_EQ(mfstatesFrom(seen, PS_SEEKING), (std::vector<int32_t>{PS_SEEKING, PS_SEEK_COMPLETE, c.state}))
            << mfstatesText(seen);
        const int frame = static_cast<int>(c.target / 40);
        int shown = -1;
        if (c.state == PS_PAUSED) {
            EXPECT_TRUE(framesUntil([&] { return (shown = shownFrame()) == frame; }, 60))
                << "the frame at the position: " << shown;
            runFrames(20);
            EXPECT_EQ(shownFrame(), frame) << "held";
        } else {
            EXPECT_TRUE(framesUntil([&] { return (shown = shownFrame()) >= frame; }, 60));
            EXPECT_LE(shown, static_cast<int>((c.target + renderClock() - at) / 40) + 2);
            // A picture's read steps frames until the render thread answers: on a slow machine
            // the stepped clock can take the 2 s clip past its end, round its loop to an earlier
            // picture. The seamless loop is told when the decoder passes the seam, which runs
            // ahead of the picture shown, so the loop may be told before that picture
            runFrames(20);
            const int after = shownFrame();
            settle();
            const bool looped = mfstatesCountOf(statesSince(mark), PS_LOOPED) > 0;
            EXPECT_TRUE(after > shown || (looped && after >= 0))
                << "plays on: picture " << shown << ", then " << after << (looped ? " after a loop" : "");
        }
    }
}

TEST_F(MediaFileForcedSync, AFailedObjectIgnoresIt)
{
    becomeClockMaster();
    IZorvaneFile *failed = nullptr;
    ASSERT_EQ(com->CreateFileW(&failed), S_OK);
    // Shared memory that no producer created
    ASSERT_EQ(failed->OpenMapImage(u"map", u"zv-mfstates-no-semaphore", u"zv-mfstates-no-mapping", 0), S_OK);
    EXPECT_EQ(failed->Open(1), S_OK);
    int32_t state = 0;
    ASSERT_TRUE(framesUntil([&] { return failed->GetPlayStatus(&state) == S_OK && state == PS_OPEN_FAILED; }));
    settle();
    const size_t mark = callback.statuses().size();
    EXPECT_EQ(failed->SetForceSyncInfo(renderClock(), 500, PS_PLAYING), S_OK);
    runFrames(5);
    settle();
    failed->GetPlayStatus(&state);
    EXPECT_EQ(state, PS_OPEN_FAILED);
    auto *object = dynamic_cast<CFileRender *>(static_cast<IZorvaneRenderObject *>(failed));
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->expectedPlayStatus(), 0) << "the forced state is not taken";
    size_t after = 0;
    const std::vector<EnginePlayStatus> all = callback.statuses();
    for (size_t i = mark; i < all.size(); ++i)
        after += all[i].object == reinterpret_cast<intptr_t>(failed) ? 1 : 0;
    EXPECT_EQ(after, 0u);
    callWithFrames([&] { return com->RemoveFile(failed); });
    failed->Release();
}

namespace {

// Every packet of one stream of the input, in file order.
std::vector<AVPacket *> mfStatesPackets(AVFormatContext *input, int streamIndex)
{
    std::vector<AVPacket *> packets;
    AVPacket *packet = av_packet_alloc();
    while (av_read_frame(input, packet) >= 0) {
        if (packet->stream_index == streamIndex)
            packets.push_back(av_packet_clone(packet));
        av_packet_unref(packet);
    }
    av_packet_free(&packet);
    return packets;
}

// Takes a decoder's output up to its end marker (bounded wait), handing every frame to take;
// true when the end arrived.
bool mfStatesDrain(CQueue *output, const std::function<void(const CMediaSample *)> &take)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    bool ended = false;
    while (!ended && std::chrono::steady_clock::now() < deadline) {
        CMediaSample *sample = nullptr;
        if (!output->tryPop(&sample)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            continue;
        }
        ended = sample->isEndOfStream();
        if (sample->frame())
            take(sample);
        delete sample;
    }
    return ended;
}

// Queues packets [0, 5) and the source's loop restart, then a seek to target (its flush marker and
// packets [from, to)) and the end, and plays the decoder.
template <class Decoder>
void mfStatesRestartThenSeek(Decoder &decoder, const std::vector<AVPacket *> &packets, CMediaSample::MediaKind kind,
                             int64_t target, size_t from, size_t to)
{
    auto push = [&](size_t first, size_t last) {
        for (size_t i = first; i < last; ++i) {
            AVPacket *copy = av_packet_clone(packets[i]);
            decoder.GetInputQueue()->push(new CMediaSample(copy, kind));
            av_packet_free(&copy);
        }
    };
    push(0, 5);
    auto *restart = new CMediaSample;
    restart->setFlush(true, false, 1);
    decoder.GetInputQueue()->push(restart);
    decoder.Seek(target);
    auto *seek = new CMediaSample;
    seek->setFlush(true, true, 0);
    decoder.GetInputQueue()->push(seek);
    push(from, to);
    auto *end = new CMediaSample(static_cast<AVPacket *>(nullptr), kind);
    end->setEndOfStream(true);
    decoder.GetInputQueue()->push(end);
    decoder.Play();
}

} // namespace

// A self-looping source keeps a loop restart queued ahead of the decoder; a seek made meanwhile
// keeps its target through it, so the first picture after the seek covers the target
TEST(MediaFileSeekDecoder, ALoopRestartQueuedBeforeASeekKeepsTheSeekTarget)
{
    const std::string clip = vrtest::vrNumberedClip();
    ASSERT_FALSE(clip.empty());
    AVFormatContext *input = nullptr;
    ASSERT_EQ(avformat_open_input(&input, clip.c_str(), nullptr, nullptr), 0);
    ASSERT_GE(avformat_find_stream_info(input, nullptr), 0);
    const int videoIndex = av_find_best_stream(input, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    std::vector<AVPacket *> packets = mfStatesPackets(input, videoIndex);
    ASSERT_EQ(packets.size(), 50u);

    CQueue output;
    output.open("VideoRenderInput", CQueue::kUnlimited);
    CVideoDecoder decoder;
    decoder.SetOutputQueue(&output);
    ASSERT_TRUE(decoder.Open(input, videoIndex, nullptr));
    // The seek to 1200 ms: the demultiplexer flushes and goes on from an earlier picture (960)
    mfStatesRestartThenSeek(decoder, packets, CMediaSample::KindVideo, 1200, 24, 35);

    std::vector<int64_t> pictures;
    EXPECT_TRUE(mfStatesDrain(&output, [&](const CMediaSample *sample) { pictures.push_back(sample->pts()); }));
    EXPECT_EQ(pictures, (std::vector<int64_t>{1200, 1240, 1280, 1320, 1360}))
        << "pictures before the target are dropped, the one ending at it too";
    decoder.Close();
    output.stop();
    for (AVPacket *p : packets)
        av_packet_free(&p);
    avformat_close_input(&input);
}

TEST(MediaFileSeekDecoder, ALoopRestartQueuedBeforeASeekKeepsTheSoundsSeekTarget)
{
    AVFormatContext *input = nullptr;
    ASSERT_EQ(avformat_open_input(&input, playbackmedia::h264Aac().c_str(), nullptr, nullptr), 0);
    ASSERT_GE(avformat_find_stream_info(input, nullptr), 0);
    const int audioIndex = av_find_best_stream(input, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    ASSERT_GE(audioIndex, 0);
    std::vector<AVPacket *> packets = mfStatesPackets(input, audioIndex);
    // 1024 samples at 48 kHz a packet: 21.3 ms
    ASSERT_GT(packets.size(), 70u);
    CQueue output;
    output.open("AudioRenderInput", CQueue::kUnlimited);
    CAudioDecoder decoder;
    decoder.SetOutputQueue(&output);
    ASSERT_TRUE(decoder.Open(input, audioIndex, nullptr));
    // The seek to 1000 ms goes on from about 850 ms
    mfStatesRestartThenSeek(decoder, packets, CMediaSample::KindAudio, 1000, 40, 60);

    std::vector<int64_t> ends;
    EXPECT_TRUE(mfStatesDrain(&output, [&](const CMediaSample *sample) {
        ends.push_back(sample->pts() + sample->duration());
    }));
    ASSERT_FALSE(ends.empty());
    EXPECT_GE(ends.front(), 1000) << "sound that ends before the target is dropped";
    EXPECT_LT(ends.front(), 1000 + 50);
    decoder.Close();
    output.stop();
    for (AVPacket *p : packets)
        av_packet_free(&p);
    avformat_close_input(&input);
}
