// NDI: the loopback transport's frames, the NDI output publishing captured pictures to a receiver
// in another process, and "NDI:" sources read as an input.

#include "zvtestenv.h"
#include "engine/playback/cinputformatregistry.h"
#include "engine/render/cndiinput.h"
#include "engine/core/cndioutput.h"
#include "engine/core/crendertargetcapture.h"
#include "engine/playback/ffplayer.h"
#include "outputfixture.h"
#include "renderfixture.h"

#include "platform/ndi/Processing.NDI.Lib.h"
#include "platform/ndi/zvndiannouncedir.h"
#include "platform/ndi/zvndiframewire.h"
#include "platform/ndi/zvndiloopbackreceiver.h"
#include "platform/ndi/zvndiruntime.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <arpa/inet.h>
#include <functional>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
}

using namespace outputtest;

namespace {

NDIlib_video_frame_v2_t bgrxFrame(int w, int h, std::vector<uint8_t> &pixels, uint8_t shade)
{
    pixels.assign(static_cast<size_t>(w) * h * 4, shade);
    NDIlib_video_frame_v2_t frame{};
    frame.xres = w;
    frame.yres = h;
    frame.FourCC = NDIlib_FourCC_video_type_BGRX;
    frame.frame_rate_N = 30000;
    frame.frame_rate_D = 1001;
    frame.frame_format_type = NDIlib_frame_format_type_progressive;
    frame.p_data = pixels.data();
    return frame;
}

// A loopback sender sending pictures of one shade from its own thread until stopped.
class SenderThread
{
public:
    SenderThread(const char *name, int w, int h)
    {
        NDIlib_send_create_t settings{name, nullptr, false, false};
        sender = NDIlib_send_create(&settings);
        thread = std::thread([this, w, h] {
            std::vector<uint8_t> pixels;
            for (uint8_t shade = 0; !stop.load(); ++shade) {
                NDIlib_video_frame_v2_t frame = bgrxFrame(w, h, pixels, shade);
                NDIlib_send_send_video_v2(sender, &frame);
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        });
    }
    ~SenderThread()
    {
        stop = true;
        thread.join();
        NDIlib_send_destroy(sender);
    }
    std::string name() const { return NDIlib_send_get_source_name(sender)->p_ndi_name; }
    std::string url() const { return NDIlib_send_get_source_name(sender)->p_url_address; }

    NDIlib_send_instance_t sender = nullptr;
    std::atomic<bool> stop{false};
    std::thread thread;
};

// A listening TCP socket on 127.0.0.1 and its "127.0.0.1:port".
int ndiTestListener(std::string *url)
{
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    if (::bind(listener, reinterpret_cast<sockaddr *>(&address), sizeof(address)) != 0 || ::listen(listener, 4) != 0)
        return -1;
    ::getsockname(listener, reinterpret_cast<sockaddr *>(&address), &length);
    *url = "127.0.0.1:" + std::to_string(ntohs(address.sin_port));
    return listener;
}

// A plain TCP connection to "127.0.0.1:port"; -1 when it fails.
int ndiTestConnect(const std::string &url)
{
    sockaddr_in address{};
    if (!ZvNdiLoopbackReceiver::loopbackAddress(url, &address))
        return -1;
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Exactly size bytes, blocking; false at the end of the stream.
bool ndiTestRead(int fd, uint8_t *out, size_t size)
{
    while (size > 0) {
        const ssize_t n = ::recv(fd, out, size, 0);
        if (n <= 0)
            return false;
        out += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// An announcement of a hand-made source, withdrawn at destruction.
struct NdiTestAnnouncement
{
    std::string file;
    int fd = -1;
    NdiTestAnnouncement(const std::string &name, const std::string &url)
    {
        ZvNdiAnnouncement announcement;
        announcement.name = name;
        announcement.url = url;
        fd = ZvNdiAnnounceDir::publish(announcement, &file);
    }
    ~NdiTestAnnouncement()
    {
        ::unlink(file.c_str());
        ::close(fd);
    }
};

} // namespace

TEST(OutputNdiTransport, ReceiverGetsTheSendersPictures)
{
    ASSERT_TRUE(NDIlib_initialize());
    SenderThread source("Transport", 32, 16);
    NDIlib_recv_create_v3_t settings{};
    const std::string name = source.name();
    settings.source_to_connect_to.p_ndi_name = name.c_str();
    settings.color_format = NDIlib_recv_color_format_BGRX_BGRA;
    NDIlib_recv_instance_t receiver = NDIlib_recv_create_v3(&settings);
    ASSERT_NE(receiver, nullptr);
    int pictures = 0;
    QElapsedTimer timer;
    timer.start();
    while (pictures < 3 && timer.elapsed() < 10000) {
        NDIlib_video_frame_v2_t frame{};
        if (NDIlib_recv_capture_v2(receiver, &frame, nullptr, nullptr, 200) != NDIlib_frame_type_video)
            continue;
        EXPECT_EQ(frame.xres, 32);
        EXPECT_EQ(frame.yres, 16);
        EXPECT_EQ(frame.FourCC, NDIlib_FourCC_video_type_BGRX);
        EXPECT_EQ(frame.line_stride_in_bytes, 128);
        EXPECT_EQ(frame.frame_rate_N, 30000);
        // Every byte of a picture has the picture's shade
        EXPECT_EQ(frame.p_data[0], frame.p_data[32 * 16 * 4 - 1]);
        NDIlib_recv_free_video_v2(receiver, &frame);
        ++pictures;
    }
    EXPECT_EQ(pictures, 3);
    EXPECT_GE(NDIlib_send_get_no_connections(source.sender, 0), 1);
    NDIlib_recv_destroy(receiver);
    NDIlib_destroy();
}

TEST(OutputNdiTransport, ImplausiblePictureHeaderIsRefused)
{
    // A fake source that announces a 100000 x 100000 picture
    std::string url;
    const int listener = ndiTestListener(&url);
    ASSERT_GE(listener, 0);
    NdiTestAnnouncement announced("Implausible", url);
    ASSERT_GE(announced.fd, 0);
    std::thread fake([listener] {
        const int fd = ::accept(listener, nullptr, nullptr);
        const uint32_t words[9] = {0x464e565au, 1, 100000, 100000, NDIlib_FourCC_video_type_BGRX, 400000, 30, 1,
                                   0xffffffffu};
        ::send(fd, words, sizeof(words), MSG_NOSIGNAL);
        QThread::msleep(200);
        ::close(fd);
    });
    NDIlib_recv_create_v3_t settings{};
    settings.source_to_connect_to.p_url_address = url.c_str();
    NDIlib_recv_instance_t receiver = NDIlib_recv_create_v3(&settings);
    NDIlib_video_frame_v2_t frame{};
    EXPECT_EQ(NDIlib_recv_capture_v2(receiver, &frame, nullptr, nullptr, 2000), NDIlib_frame_type_error);
    EXPECT_EQ(frame.p_data, nullptr);
    NDIlib_recv_destroy(receiver);
    fake.join();
    ::close(listener);
}

TEST(OutputNdiTransport, PictureHeadersBeyondTheEnginesLargestPictureAreRefused)
{
    struct Case
    {
        uint32_t xres;
        uint32_t yres;
        uint32_t fourcc;
        bool plausible;
    };
    const Case cases[] = {{16384, 16384, NDIlib_FourCC_video_type_BGRX, true},
                          {16384, 16384, NDIlib_FourCC_video_type_UYVY, true},
                          {16385, 8, NDIlib_FourCC_video_type_BGRX, false},
                          {8, 16385, NDIlib_FourCC_video_type_UYVY, false},
                          {0, 8, NDIlib_FourCC_video_type_BGRX, false}};
    for (const Case &c : cases) {
        ZvNdiFrameWire wire;
        wire.xres = c.xres;
        wire.yres = c.yres;
        wire.fourcc = c.fourcc;
        wire.stride = c.xres * static_cast<uint32_t>(ZvNdiFrameWire::bytesPerPixel(c.fourcc));
        wire.dataSize = wire.stride * c.yres;
        wire.rateN = 30;
        wire.rateD = 1;
        EXPECT_EQ(wire.plausible(), c.plausible) << c.xres << "x" << c.yres;
    }
}

TEST(OutputNdiTransport, ReceiverConnectsOnlyToLoopbackSourcesAnnouncedInThePrivateFolder)
{
    struct Case
    {
        const char *url;
        bool taken;
    };
    const Case urls[] = {{"127.0.0.1:5960", true},  {"127.200.3.4:1", true},     {"127.0.0.1:65535", true},
                         {"10.0.0.1:5960", false},  {"0.0.0.0:5960", false},     {"192.168.1.2:5960", false},
                         {"127.0.0.1:0", false},    {"127.0.0.1:65536", false},  {"localhost:5960", false},
                         {"127.0.0.1:", false},     {"127.0.0.1:59x", false},    {"127.0.0.1", false}};
    for (const Case &c : urls) {
        sockaddr_in address{};
        EXPECT_EQ(ZvNdiLoopbackReceiver::loopbackAddress(c.url, &address), c.taken) << c.url;
    }

    ASSERT_TRUE(NDIlib_initialize());
    std::string url;
    const int listener = ndiTestListener(&url);
    ASSERT_GE(listener, 0);
    auto pendingConnection = [listener](int timeoutMs) {
        pollfd p{listener, POLLIN, 0};
        return ::poll(&p, 1, timeoutMs) > 0;
    };
    NDIlib_recv_create_v3_t settings{};
    settings.source_to_connect_to.p_ndi_name = "Unannounced";
    settings.source_to_connect_to.p_url_address = url.c_str();
    NDIlib_recv_instance_t receiver = NDIlib_recv_create_v3(&settings);
    NDIlib_video_frame_v2_t frame{};
    EXPECT_EQ(NDIlib_recv_capture_v2(receiver, &frame, nullptr, nullptr, 50), NDIlib_frame_type_none);
    // A connect on loopback is queued at once: nothing queued means nothing was tried
    EXPECT_FALSE(pendingConnection(0)) << "an address nobody announced is not connected to";
    {
        NdiTestAnnouncement other("Someone else", url);
        ASSERT_GE(other.fd, 0);
        EXPECT_EQ(NDIlib_recv_capture_v2(receiver, &frame, nullptr, nullptr, 50), NDIlib_frame_type_none);
        EXPECT_FALSE(pendingConnection(0)) << "an announcement of another name does not count";
    }
    NdiTestAnnouncement announced("Unannounced", url);
    ASSERT_GE(announced.fd, 0);
    EXPECT_EQ(NDIlib_recv_capture_v2(receiver, &frame, nullptr, nullptr, 50), NDIlib_frame_type_none);
    EXPECT_TRUE(pendingConnection(5000)) << "the announced source is connected to";
    NDIlib_recv_destroy(receiver);
    ::close(listener);
    NDIlib_destroy();
}

TEST(OutputNdiTransport, SenderTakesAtMostEightReceiversAndOnlyOfItsOwnUser)
{
    ASSERT_TRUE(NDIlib_initialize());
    NDIlib_send_create_t create{"Bounded", nullptr, false, false};
    NDIlib_send_instance_t sender = NDIlib_send_create(&create);
    ASSERT_NE(sender, nullptr);
    const std::string url = NDIlib_send_get_source_name(sender)->p_url_address;
    std::vector<int> clients;
    for (int i = 0; i < 9; ++i) {
        clients.push_back(ndiTestConnect(url));
        ASSERT_GE(clients.back(), 0);
    }
    EXPECT_EQ(NDIlib_send_get_no_connections(sender, 0), 8);
    int closed = 0;
    for (int fd : clients) {
        char byte;
        closed += ::recv(fd, &byte, 1, MSG_DONTWAIT) == 0 ? 1 : 0;
    }
    EXPECT_EQ(closed, 1) << "the ninth receiver is sent away";
    for (int fd : clients)
        ::close(fd);
    std::vector<uint8_t> pixels;
    NDIlib_video_frame_v2_t frame = bgrxFrame(8, 8, pixels, 1);
    // A closed receiver shows at the first or second write to it
    for (int i = 0; i < 3; ++i)
        NDIlib_send_send_video_v2(sender, &frame);
    EXPECT_EQ(NDIlib_send_get_no_connections(sender, 0), 0) << "closed receivers are dropped";

    // A receiver of another user (the tests run as root, which can become "nobody")
    sockaddr_in address{};
    ASSERT_TRUE(ZvNdiLoopbackReceiver::loopbackAddress(url, &address));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::setresgid(65534, 65534, 65534) != 0 || ::setresuid(65534, 65534, 65534) != 0)
            ::_exit(3);
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        if (::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) != 0)
            ::_exit(4);
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 10000) <= 0)
            ::_exit(2);
        char byte;
        // 0: sent away without a picture; 1: given pictures
        ::_exit(::recv(fd, &byte, 1, 0) > 0 ? 1 : 0);
    }
    int status = -1;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (::waitpid(child, &status, WNOHANG) == 0 && std::chrono::steady_clock::now() < deadline) {
        NDIlib_send_get_no_connections(sender, 20);
        NDIlib_send_send_video_v2(sender, &frame);
    }
    ASSERT_TRUE(WIFEXITED(status)) << "the child did not finish";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "3 or 4: the child could not become another user or connect";
    EXPECT_EQ(NDIlib_send_get_no_connections(sender, 0), 0);
    NDIlib_send_destroy(sender);
    NDIlib_destroy();
}

TEST(OutputNdiTransport, ASlowReceiverLosesWholePicturesAndNeverHoldsTheSender)
{
    ASSERT_TRUE(NDIlib_initialize());
    NDIlib_send_create_t create{"Slow", nullptr, false, false};
    NDIlib_send_instance_t sender = NDIlib_send_create(&create);
    ASSERT_NE(sender, nullptr);
    const int slow = ndiTestConnect(NDIlib_send_get_source_name(sender)->p_url_address);
    ASSERT_GE(slow, 0);
    ASSERT_EQ(NDIlib_send_get_no_connections(sender, 1000), 1);
    // 2000 pictures of 16 KiB, numbered by their rate: far more than the socket buffers hold
    // while nobody reads
    constexpr int pictures = 2000;
    std::vector<uint8_t> pixels;
    for (int i = 1; i <= pictures; ++i) {
        NDIlib_video_frame_v2_t frame = bgrxFrame(64, 64, pixels, static_cast<uint8_t>(i));
        frame.frame_rate_N = i;
        frame.frame_rate_D = 1;
        NDIlib_send_send_video_v2(sender, &frame);
    }
    EXPECT_EQ(NDIlib_send_get_no_connections(sender, 0), 1) << "the slow receiver is kept, not waited for";
    NDIlib_send_destroy(sender);

    // What arrived: whole pictures in order, pictures missing between them, perhaps a cut last one
    std::vector<int> numbers;
    std::vector<uint8_t> header(ZvNdiFrameWire::kHeaderWords * 4);
    std::vector<uint8_t> data;
    while (ndiTestRead(slow, header.data(), header.size())) {
        const ZvNdiFrameWire wire = ZvNdiFrameWire::fromBytes(header.data());
        ASSERT_TRUE(wire.plausible()) << "a picture header after " << numbers.size() << " pictures";
        data.resize(wire.dataSize);
        if (!ndiTestRead(slow, data.data(), data.size()))
            break;
        EXPECT_EQ(data.front(), static_cast<uint8_t>(wire.rateN));
        EXPECT_EQ(data.back(), static_cast<uint8_t>(wire.rateN));
        numbers.push_back(static_cast<int>(wire.rateN));
    }
    ::close(slow);
    ASSERT_FALSE(numbers.empty());
    EXPECT_LT(numbers.size(), size_t(pictures)) << "pictures were lost";
    EXPECT_EQ(numbers.front(), 1);
    EXPECT_TRUE(std::adjacent_find(numbers.begin(), numbers.end(), std::greater_equal<int>()) == numbers.end())
        << "in order, none twice";
    NDIlib_destroy();
}

TEST(OutputNdiSettings, VideoParametersReachTheCapture)
{
    auto *capture = new CRenderTargetCapture;
    CNdiOutput output;
    output.attachCapture(capture);
    EXPECT_EQ(output.SetVideoEncodeParam(0, 1280, 720, 29.97, 0), S_OK);
    ASSERT_TRUE(capture->ApplyPending());
    EXPECT_EQ(capture->CurrentSettings().captureFps, 29);
    EXPECT_EQ(capture->CurrentSettings().textureWidth, 1280);
    // Refused values leave the capture as it was
    EXPECT_EQ(output.SetVideoEncodeParam(0, 1920, 1080, -1, 0), E_FAIL);
    EXPECT_EQ(output.SetVideoEncodeParam(0, 1920, 1080, 0.5, 0), E_FAIL);
    EXPECT_EQ(output.SetVideoEncodeParam(0, 0, 1080, 25, 0), E_FAIL);
    EXPECT_EQ(output.SetVideoEncodeParamEx(0, 1920, 0, 25, 0, 3), E_FAIL);
    EXPECT_FALSE(capture->ApplyPending());
    EXPECT_EQ(capture->CurrentSettings().textureHeight, 720);
    IZorvaneRenderObject *inputs[33] = {};
    PointRect placements[33] = {};
    EXPECT_EQ(output.SetVideoInput(inputs, placements, placements, 33), E_FAIL);
    EXPECT_EQ(output.SetVideoInput(inputs, placements, placements, 0), S_OK);
    EXPECT_EQ(output.SetReferFile(nullptr), E_FAIL);
    EXPECT_EQ(output.SetAudioEncodeParam(0, 2, 16, 48000, 128), S_OK);
    EXPECT_EQ(output.GetTcpUrl(u"127.0.0.1", nullptr), S_OK);
}

TEST(OutputNdiSettings, StartNeedsACaptureAndKeepsOneSender)
{
    CNdiOutput bare;
    EXPECT_EQ(bare.Start(), E_FAIL);
    EXPECT_FALSE(bare.isSending());

    CNdiOutput output;
    output.attachCapture(new CRenderTargetCapture);
    output.SetOutputUrl(u"Stage A");
    ASSERT_EQ(output.Start(), S_OK);
    const std::string first = output.announcedName();
    EXPECT_NE(first.find("(Stage A)"), std::string::npos) << first;
    ASSERT_EQ(output.Start(), S_OK);
    EXPECT_EQ(output.announcedName(), first);
    EXPECT_TRUE(output.isSending());
    // A new name is used from the next start
    output.SetOutputUrl(u"Stage B");
    EXPECT_EQ(output.announcedName(), first);
    EXPECT_EQ(output.Stop(), S_OK);
    EXPECT_FALSE(output.hasSender());
    EXPECT_FALSE(output.isSending());
    ASSERT_EQ(output.Start(), S_OK);
    EXPECT_NE(output.announcedName().find("(Stage B)"), std::string::npos);
    output.Stop();
    output.Stop();
}

// An NDI output removed while it sends: its thread ends before the capture goes back.
TEST(OutputNdiSettings, DetachingTheCaptureStopsTheSendingThreadFirst)
{
    CNdiOutput output;
    output.attachCapture(new CRenderTargetCapture);
    ASSERT_EQ(output.SetVideoEncodeParam(0, 48, 32, 30, 0), S_OK);
    ASSERT_EQ(output.Start(), S_OK);
    ASSERT_TRUE(output.isSending());
    CRenderTargetCapture *capture = output.detachCapture();
    ASSERT_NE(capture, nullptr);
    EXPECT_FALSE(output.isSending()) << "the thread ended before the capture was handed back";
    EXPECT_FALSE(output.hasSender());
    capture->Release();
    EXPECT_EQ(output.capture(), nullptr);
}

// The receiving process of the test below: receives pictures from the URL in the environment and
// writes what it saw.
int receiveNdiPictures()
{
    const char *url = std::getenv("ZV_NDI_CHILD_URL");
    const char *out = std::getenv("ZV_NDI_CHILD_OUT");
    if (!url || !out || !NDIlib_initialize())
        return 2;
    // The sender's announcements are in its private folder, which this process shares
    if (const char *runtime = std::getenv("ZV_NDI_CHILD_RUNTIME"))
        ::setenv("XDG_RUNTIME_DIR", runtime, 1);
    NDIlib_recv_create_v3_t settings{};
    settings.source_to_connect_to.p_url_address = url;
    settings.color_format = NDIlib_recv_color_format_BGRX_BGRA;
    NDIlib_recv_instance_t receiver = NDIlib_recv_create_v3(&settings);
    int pictures = 0;
    QString report;
    QElapsedTimer timer;
    timer.start();
    qint64 firstAt = -1;
    qint64 lastAt = -1;
    while (pictures < 12 && timer.elapsed() < 15000) {
        NDIlib_video_frame_v2_t frame{};
        if (NDIlib_recv_capture_v2(receiver, &frame, nullptr, nullptr, 200) != NDIlib_frame_type_video)
            continue;
        lastAt = timer.elapsed();
        if (firstAt < 0) {
            firstAt = lastAt;
            report += QStringLiteral("size=%1x%2 fourcc=%3 rate=%4/%5 pixel=%6,%7,%8\n")
                          .arg(frame.xres)
                          .arg(frame.yres)
                          .arg(frame.FourCC == NDIlib_FourCC_video_type_BGRX ? "BGRX" : "other")
                          .arg(frame.frame_rate_N)
                          .arg(frame.frame_rate_D)
                          .arg(frame.p_data[0])
                          .arg(frame.p_data[1])
                          .arg(frame.p_data[2]);
        }
        NDIlib_recv_free_video_v2(receiver, &frame);
        ++pictures;
    }
    report += QStringLiteral("pictures=%1 span=%2\n").arg(pictures).arg(lastAt - firstAt);
    NDIlib_recv_destroy(receiver);
    QFile file(QString::fromLocal8Bit(out));
    if (!file.open(QIODevice::WriteOnly))
        return 3;
    file.write(report.toUtf8());
    return 0;
}

const zvtest::ChildRole ndiReceiverRole("ndi-receiver", receiveNdiPictures);

TEST_F(RenderTest, NdiOutputPublishesCapturedPicturesToAnotherProcess)
{
    std::shared_ptr<IVideoRender> renderer(render(), [](IVideoRender *) {});
    auto *capture = new CRenderTargetCapture(renderer);
    CNdiOutput output;
    output.attachCapture(capture);
    output.SetOutputUrl(u"Published");
    ASSERT_EQ(output.SetVideoEncodeParam(0, 48, 32, 30, 0), S_OK);
    ASSERT_EQ(output.Start(), S_OK);

    // Blue pictures (BGRA bytes 255,0,0) read back from the renderer
    const int64_t texture = makeSolid(48, 32, 0xff0000ffu);
    ASSERT_TRUE(render()->PrepareRead(texture));
    const QString out = tempDir() + QStringLiteral("/ndichild.txt");
    QFile::remove(out);
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("ZV_NDI_CHILD_URL"), QString::fromStdString(output.announcedUrl()));
    environment.insert(QStringLiteral("ZV_NDI_CHILD_OUT"), out);
    environment.insert(QStringLiteral("ZV_NDI_CHILD_RUNTIME"), qEnvironmentVariable("XDG_RUNTIME_DIR"));
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    environment.insert(QStringLiteral("ZV_TEST_CHILD"), QStringLiteral("ndi-receiver"));
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), QStringList());
    ASSERT_TRUE(child.waitForStarted(10000));
    QElapsedTimer timer;
    timer.start();
    while (child.state() != QProcess::NotRunning && timer.elapsed() < 30000) {
        if (capture->QueuedFrameCount() < 2)
            capture->PushFrame(texture, timer.elapsed());
        while (capture->PopFreeTexture()) {
        }
        child.waitForFinished(5);
    }
    output.Stop();
    ASSERT_EQ(child.exitCode(), 0);
    QFile file(out);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString report = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(report.contains(QStringLiteral("size=48x32 fourcc=BGRX rate=30000/1001 pixel=255,0,0"))) << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("pictures=12"))) << report.toStdString();
    // Sent at 30000/1001 per second: eleven intervals take at least about 330 ms
    const int span = report.section(QStringLiteral("span="), 1).trimmed().toInt();
    EXPECT_GE(span, 300) << report.toStdString();
    EXPECT_GE(output.framesSent(), 12);
}

// Eight receivers that never read: the sending thread goes on and keeps them, and Stop ends it.
TEST_F(RenderTest, NdiOutputSendsOnWhateverItsReceiversDo)
{
    std::shared_ptr<IVideoRender> renderer(render(), [](IVideoRender *) {});
    auto *capture = new CRenderTargetCapture(renderer);
    CNdiOutput output;
    output.attachCapture(capture);
    output.SetOutputUrl(u"Stalled");
    ASSERT_EQ(output.SetVideoEncodeParam(0, 1280, 720, 30, 0), S_OK);
    ASSERT_EQ(output.Start(), S_OK);
    std::vector<int> stalled;
    for (int i = 0; i < 8; ++i) {
        stalled.push_back(ndiTestConnect(output.announcedUrl()));
        ASSERT_GE(stalled.back(), 0);
    }
    // 3.5 MiB pictures: the receivers' buffers are full after the first few
    const int64_t texture = makeSolid(1280, 720, 0xff0000ffu);
    ASSERT_TRUE(render()->PrepareRead(texture));
    QElapsedTimer timer;
    timer.start();
    while (output.framesSent() < 12 && timer.elapsed() < 60000) {
        if (capture->QueuedFrameCount() < 2)
            capture->PushFrame(texture, timer.elapsed());
        while (capture->PopFreeTexture()) {
        }
        QThread::msleep(5);
    }
    EXPECT_GE(output.framesSent(), 12) << "the sending thread went on";
    // Nobody was sent away for being slow: what each holds is read without meeting the end
    std::vector<char> sink(1 << 20);
    for (int fd : stalled) {
        bool ended = false;
        for (int reads = 0; reads < 64 && !ended; ++reads) {
            const ssize_t n = ::recv(fd, sink.data(), sink.size(), MSG_DONTWAIT);
            ended = n == 0;
            if (n < 0)
                break;
        }
        EXPECT_FALSE(ended) << "a slow receiver was dropped";
    }
    // Nothing in the sending thread waits on a receiver, so Stop only waits out one picture
    output.Stop();
    EXPECT_FALSE(output.isSending());
    for (int fd : stalled)
        ::close(fd);
}

TEST(OutputNdiInput, NdiUrlsOpenAnnouncedSourcesAsRawVideo)
{
    CNdiInput::registerFormat();
    ASSERT_NE(CInputFormatRegistry::find("libndi_newtek"), nullptr);
    ASSERT_TRUE(NDIlib_initialize());
    SenderThread source("Camera", 64, 48);
    for (int byAddress = 0; byAddress < 2; ++byAddress) {
        AVFormatContext *input = nullptr;
        AVDictionary *options = nullptr;
        if (byAddress) {
            av_dict_set(&options, "ndi_name", source.name().c_str(), 0);
            av_dict_set(&options, "ndi_ip_address", source.url().c_str(), 0);
        }
        ASSERT_EQ(avformat_open_input(&input, byAddress ? "ignored" : source.name().c_str(),
                                      CInputFormatRegistry::find("libndi_newtek"), &options),
                  0);
        av_dict_free(&options);
        ASSERT_EQ(input->nb_streams, 1u);
        const AVCodecParameters *parameters = input->streams[0]->codecpar;
        EXPECT_EQ(parameters->codec_id, AV_CODEC_ID_RAWVIDEO);
        EXPECT_EQ(parameters->format, AV_PIX_FMT_BGR0);
        EXPECT_EQ(parameters->width, 64);
        EXPECT_EQ(parameters->height, 48);
        AVPacket *packet = av_packet_alloc();
        int64_t lastPts = -1;
        for (int i = 0; i < 3; ++i) {
            ASSERT_EQ(av_read_frame(input, packet), 0);
            EXPECT_EQ(packet->size, 64 * 48 * 4);
            EXPECT_GT(packet->pts, lastPts);
            lastPts = packet->pts;
            av_packet_unref(packet);
        }
        av_packet_free(&packet);
        avformat_close_input(&input);
    }
    // The engine's reader opens it from an "NDI:" URL
    FFPlayer player;
    const std::u16string url = QStringLiteral("NDI:%1").arg(QString::fromStdString(source.name())).toStdU16String();
    EXPECT_TRUE(player.Open(url.c_str()));
    EXPECT_NE(player.GetVideoQueue(), nullptr);
    player.Close();
    NDIlib_destroy();
}

// A source that sends nothing fails the open after the wait for its first picture; the input's
// receiver and its runtime initialisation end with it.
TEST(OutputNdiInput, ASourceWithoutPicturesFailsTheOpenAndLeavesNothingOpen)
{
    CNdiInput::registerFormat();
    ASSERT_TRUE(NDIlib_initialize());
    const int initialised = ZvNdiRuntime::instance().initCount();
    NDIlib_send_create_t create{"Silent", nullptr, false, false};
    NDIlib_send_instance_t sender = NDIlib_send_create(&create);
    ASSERT_NE(sender, nullptr);
    AVFormatContext *input = nullptr;
    AVDictionary *options = nullptr;
    av_dict_set(&options, "ndi_name", NDIlib_send_get_source_name(sender)->p_ndi_name, 0);
    av_dict_set(&options, "ndi_ip_address", NDIlib_send_get_source_name(sender)->p_url_address, 0);
    EXPECT_LT(avformat_open_input(&input, "ignored", CInputFormatRegistry::find("libndi_newtek"), &options), 0);
    av_dict_free(&options);
    EXPECT_EQ(input, nullptr);
    EXPECT_EQ(ZvNdiRuntime::instance().initCount(), initialised) << "the input's initialisation is undone";
    // The receiver connected while it waited; once it is gone the sender drops it at its next pictures
    std::vector<uint8_t> pixels;
    NDIlib_video_frame_v2_t frame = bgrxFrame(8, 8, pixels, 1);
    for (int i = 0; i < 3; ++i)
        NDIlib_send_send_video_v2(sender, &frame);
    EXPECT_EQ(NDIlib_send_get_no_connections(sender, 0), 0) << "the failed input's receiver is still connected";
    NDIlib_send_destroy(sender);
    NDIlib_destroy();
}

TEST(OutputNdiInput, UnknownSourceFailsAfterTheWait)
{
    CNdiInput::registerFormat();
    AVFormatContext *input = nullptr;
    AVDictionary *options = nullptr;
    av_dict_set(&options, "wait_sources", "0.2", 0);
    EXPECT_LT(avformat_open_input(&input, "NOBODY (Nothing)", CInputFormatRegistry::find("libndi_newtek"), &options),
              0);
    av_dict_free(&options);
    EXPECT_EQ(input, nullptr);
}
