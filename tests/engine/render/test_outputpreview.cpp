// The preview stream server: one encoding served as MPEG-TS to every client's TCP endpoint.

#include "engine/render/ffoutputtcpstream.h"
#include "outputfixture.h"
#include "engine/render/zpcoutputstream.h"
#include "engine/core/cenginelog.h"
#include "zvtestenv.h"

#include <QElapsedTimer>
#include <QFile>
#include <QStringList>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <vector>
#include <thread>
#include <unistd.h>

using namespace outputtest;

namespace {

// Pushes 640x360 RGB pictures stamped 1000/15 ms apart (the capture clock) until stopped.
class PreviewFeeder
{
public:
    explicit PreviewFeeder(ZPCOutputStream &server) : m_server(server)
    {
        m_thread = std::thread([this] {
            std::vector<uint8_t> rgb(static_cast<size_t>(m_server.inputStride()) * 360);
            while (!m_stop.load()) {
                const int n = m_count.load();
                for (size_t i = 0; i < rgb.size(); ++i)
                    rgb[i] = static_cast<uint8_t>(i / 97 + n * 5);
                m_server.pushFrame(rgb.data(), static_cast<int64_t>(n) * 1000 / 15 + 1);
                ++m_count;
                std::this_thread::sleep_for(std::chrono::milliseconds(4));
            }
        });
    }
    ~PreviewFeeder() { stop(); }
    void stop()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
    }
    int count() const { return m_count.load(); }

private:
    ZPCOutputStream &m_server;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_count{0};
    std::thread m_thread;
};

int endpointPort(const std::string &endpoint)
{
    return QString::fromStdString(endpoint).section(':', 2).section('?', 0, 0).toInt();
}

// Saves what a client read and lists its video packets as "pts,flags".
QStringList packetsOf(const std::vector<uint8_t> &data, const QString &name)
{
    const QString file = tempDir() + QLatin1Char('/') + name + QStringLiteral(".ts");
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return {};
    out.write(reinterpret_cast<const char *>(data.data()), static_cast<qint64>(data.size()));
    out.close();
    return probe(file, QStringLiteral("v:0"), QStringLiteral("packet=pts,flags"))
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Packets come as "pts=N" then "flags=K_" lines: the first is a key frame and time stamps step
// by 6000 (1/15 s in 1/90000).
void expectKeyFrameStartAndSteps(const QStringList &lines)
{
    ASSERT_GE(lines.size(), 8);
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("flags=K"))) << lines[1].toStdString();
    QList<qint64> pts;
    for (const QString &line : lines)
        if (line.startsWith(QStringLiteral("pts=")))
            pts << line.mid(4).toLongLong();
    for (int i = 1; i < pts.size(); ++i)
        EXPECT_EQ(pts[i] - pts[i - 1], 6000) << i;
}

} // namespace

TEST(OutputPreview, TwoClientsGetTheSameStreamStartingOnAKeyFrame)
{
    ZPCOutputStream server;
    ASSERT_EQ(server.init(640, 360, 30), 0);
    EXPECT_EQ(server.inputStride(), 1920);
    std::string first;
    std::string second;
    ASSERT_EQ(server.addClient("127.0.0.1", &first), 0);
    ASSERT_EQ(server.addClient("127.0.0.1", &second), 0);
    EXPECT_NE(first, second);
    EXPECT_TRUE(QString::fromStdString(first).startsWith(QStringLiteral("tcp://127.0.0.1:")));
    EXPECT_TRUE(QString::fromStdString(first).endsWith(QStringLiteral("?listen=1")));
    EXPECT_EQ(server.clientCount(), 2u);
    PreviewFeeder feeder(server);
    const int a = connectTcp(endpointPort(first), 10000);
    ASSERT_GE(a, 0);
    // The second client joins later, in the middle of a group of pictures
    QThread::msleep(150);
    const int b = connectTcp(endpointPort(second), 10000);
    ASSERT_GE(b, 0);
    const std::vector<uint8_t> dataA = readBytes(a, 188 * 150, 15000);
    const std::vector<uint8_t> dataB = readBytes(b, 188 * 150, 15000);
    feeder.stop();
    ::close(a);
    ::close(b);
    ASSERT_GE(dataA.size(), 188u * 10);
    EXPECT_EQ(dataA[0], 0x47);
    EXPECT_EQ(dataB[0], 0x47);
    const QStringList packetsA = packetsOf(dataA, QStringLiteral("previewA"));
    const QStringList packetsB = packetsOf(dataB, QStringLiteral("previewB"));
    expectKeyFrameStartAndSteps(packetsA);
    expectKeyFrameStartAndSteps(packetsB);
    const QString video = probe(tempDir() + QStringLiteral("/previewA.ts"), QStringLiteral("v:0"),
                                QStringLiteral("stream=codec_name,width,height,profile"));
    EXPECT_TRUE(video.contains(QStringLiteral("codec_name=h264"))) << video.toStdString();
    EXPECT_TRUE(video.contains(QStringLiteral("width=640")));
    EXPECT_TRUE(video.contains(QStringLiteral("height=360")));
    EXPECT_TRUE(video.contains(QStringLiteral("profile=Main")));
}

TEST(OutputPreview, RemovedClientsStopReceivingAndTheLastOneStopsEncoding)
{
    ZPCOutputStream server;
    ASSERT_EQ(server.init(640, 360, 15), 0);
    std::vector<uint8_t> rgb(static_cast<size_t>(server.inputStride()) * 360, 128);
    // Without clients nothing is encoded
    EXPECT_EQ(server.pushFrame(rgb.data(), 0), 0);
    std::string old;
    ASSERT_EQ(server.addClient("127.0.0.1", &old), 0);
    EXPECT_EQ(server.pushFrame(nullptr, 10), -1);
    PreviewFeeder feeder(server);
    const int a = connectTcp(endpointPort(old), 10000);
    ASSERT_GE(a, 0);
    ASSERT_GE(readBytes(a, 188 * 20, 10000).size(), 188u * 20);
    server.removeClient("tcp://127.0.0.1:1?listen=1");
    EXPECT_EQ(server.clientCount(), 1u);
    server.removeClient(old);
    EXPECT_EQ(server.clientCount(), 0u);
    // The removed client's connection ends
    std::vector<uint8_t> rest = readBytes(a, 1 << 22, 3000);
    EXPECT_LT(rest.size(), static_cast<size_t>(1 << 22));
    ::close(a);
    std::string next;
    ASSERT_EQ(server.addClient("127.0.0.1", &next), 0);
    const int b = connectTcp(endpointPort(next), 10000);
    ASSERT_GE(b, 0);
    const std::vector<uint8_t> data = readBytes(b, 188 * 50, 10000);
    feeder.stop();
    ::close(b);
    ASSERT_GE(data.size(), 188u * 50);
    EXPECT_EQ(data[0], 0x47);
    // The old endpoint no longer listens
    EXPECT_LT(connectTcp(endpointPort(old), 200), 0);
}

TEST(OutputPreview, ClientThatLeavesIsReplacedOnTheSameEndpoint)
{
    ZPCOutputStream server;
    ASSERT_EQ(server.init(640, 360, 15), 0);
    std::string endpoint;
    ASSERT_EQ(server.addClient("127.0.0.1", &endpoint), 0);
    PreviewFeeder feeder(server);
    for (int round = 0; round < 2; ++round) {
        const int fd = connectTcp(endpointPort(endpoint), 10000);
        ASSERT_GE(fd, 0) << round;
        const std::vector<uint8_t> data = readBytes(fd, 188 * 40, 10000);
        ASSERT_GE(data.size(), 188u * 40) << round;
        EXPECT_EQ(data[0], 0x47);
        const int pid = ((data[1] & 0x1f) << 8) | data[2];
        EXPECT_TRUE(pid == 0 || pid == 0x11) << pid;
        ::close(fd);
    }
    feeder.stop();
    EXPECT_EQ(server.clientCount(), 1u);
}

// An endpoint whose address this host does not have cannot listen: the failure is logged once
// and the listen is tried again after waits that double, not every few milliseconds; removing the
// client ends the waiting at once.
TEST(OutputPreview, AListenThatFailsIsLoggedOnceAndTriedAgainLessOften)
{
    const std::pair<int, int> delays[] = {{1, 10}, {2, 20}, {3, 40}, {4, 80}, {9, 2560}, {10, 5000}, {40, 5000}};
    for (const auto &[failures, ms] : delays)
        EXPECT_EQ(FFOutputTcpStream::retryDelayMs(failures), ms) << failures;

    struct Capture
    {
        std::mutex lock;
        std::vector<std::u16string> lines;
        static void sink(const char16_t *line, void *context)
        {
            auto *self = static_cast<Capture *>(context);
            std::lock_guard<std::mutex> guard(self->lock);
            self->lines.emplace_back(line);
        }
        int count(const std::u16string &part)
        {
            std::lock_guard<std::mutex> guard(lock);
            int n = 0;
            for (const std::u16string &line : lines)
                n += line.find(part) != std::u16string::npos ? 1 : 0;
            return n;
        }
    } log;
    CEngineLog::setDebugSink(&Capture::sink, &log);
    ZPCOutputStream server;
    ASSERT_EQ(server.init(640, 360, 15), 0);
    std::string endpoint;
    // TEST-NET-1: no host has it
    ASSERT_EQ(server.addClient("192.0.2.1", &endpoint), 0);
    FFOutputTcpStream *stream = server.client(endpoint);
    ASSERT_NE(stream, nullptr);
    QElapsedTimer timer;
    timer.start();
    ASSERT_TRUE(zvtest::waitUntil([&] { return stream->openFailures() >= 5; }, 20000)) << stream->openFailures();
    const qint64 elapsed = timer.elapsed();
    EXPECT_GE(elapsed, 10 + 20 + 40 + 80) << "five failed listens came within " << elapsed << " ms";
    EXPECT_EQ(log.count(u"FFOutputTcpStream: cannot open tcp://192.0.2.1:"), 1);
    EXPECT_TRUE(stream->isOpening());
    timer.restart();
    server.removeClient(endpoint);
    EXPECT_LT(timer.elapsed(), 1000) << "the removal waited out the retry";
    EXPECT_EQ(server.clientCount(), 0u);
    CEngineLog::setDebugSink(nullptr, nullptr);
}
