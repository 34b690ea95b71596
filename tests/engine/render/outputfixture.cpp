#include "outputfixture.h"

#include "zvfreeport.h"
#include "zvtestenv.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include <arpa/inet.h>
#include <cmath>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/frame.h>
#include <libavutil/samplefmt.h>
}

namespace outputtest {

std::vector<uint8_t> movingPicture(int32_t w, int32_t h, int index)
{
    std::vector<uint8_t> pixels(static_cast<size_t>(w) * h * 4);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            uint8_t *p = &pixels[(static_cast<size_t>(y) * w + x) * 4];
            p[0] = static_cast<uint8_t>(x * 2 + index * 5);
            p[1] = static_cast<uint8_t>(y * 2 + index * 3);
            p[2] = static_cast<uint8_t>((x + y + index * 7) & 0xff);
            p[3] = 255;
        }
    return pixels;
}

AVFrame *sineFrame(int format, int channels, int rate, int samples, int64_t firstSample)
{
    AVFrame *frame = av_frame_alloc();
    frame->format = format;
    frame->sample_rate = rate;
    frame->nb_samples = samples;
    av_channel_layout_default(&frame->ch_layout, channels);
    if (av_frame_get_buffer(frame, 0) < 0) {
        av_frame_free(&frame);
        return nullptr;
    }
    for (int i = 0; i < samples; ++i) {
        const double value = 0.3 * std::sin(2.0 * M_PI * 440.0 * static_cast<double>(firstSample + i) / rate);
        for (int c = 0; c < channels; ++c) {
            if (format == AV_SAMPLE_FMT_S16)
                reinterpret_cast<int16_t *>(frame->data[0])[i * channels + c] = static_cast<int16_t>(value * 32767);
            else
                reinterpret_cast<float *>(frame->extended_data[c])[i] = static_cast<float>(value);
        }
    }
    return frame;
}

QString probe(const QString &file, const QString &selection, const QString &entries)
{
    QProcess process;
    process.start(QStringLiteral("/usr/bin/ffprobe"),
                  {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-select_streams"), selection,
                   QStringLiteral("-show_entries"), entries, QStringLiteral("-of"), QStringLiteral("default=nw=1"),
                   file});
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

int countFrames(const QString &file)
{
    QProcess process;
    process.start(QStringLiteral("/usr/bin/ffprobe"),
                  {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-select_streams"),
                   QStringLiteral("v:0"), QStringLiteral("-count_packets"), QStringLiteral("-show_entries"),
                   QStringLiteral("stream=nb_read_packets"), QStringLiteral("-of"), QStringLiteral("csv=p=0"), file});
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed().toInt();
}

QString tempDir()
{
    const QString path = zvtest::privateRoot() + QStringLiteral("/outputs");
    QDir().mkpath(path);
    return path;
}

int freePort()
{
    return zvtest::freeLoopbackPort(SOCK_STREAM);
}

Receiver::Receiver(const QStringList &arguments) : m_process(new QProcess)
{
    m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process->start(QStringLiteral("/usr/bin/ffmpeg"),
                     QStringList{QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"), QStringLiteral("error"),
                                 QStringLiteral("-nostdin"), QStringLiteral("-y")} +
                         arguments);
    m_process->waitForStarted(10000);
}

Receiver::~Receiver()
{
    kill();
}

bool Receiver::waitForExit(int ms)
{
    if (m_process->state() == QProcess::NotRunning)
        return true;
    return m_process->waitForFinished(ms);
}

void Receiver::kill()
{
    if (m_process->state() != QProcess::NotRunning) {
        m_process->kill();
        m_process->waitForFinished(5000);
    }
}

std::unique_ptr<Receiver> rtmpReceiver(int port, const QString &file)
{
    return std::unique_ptr<Receiver>(new Receiver(
        {QStringLiteral("-listen"), QStringLiteral("1"), QStringLiteral("-f"), QStringLiteral("flv"),
         QStringLiteral("-i"), QStringLiteral("rtmp://127.0.0.1:%1/app/key").arg(port), QStringLiteral("-c"),
         QStringLiteral("copy"), file}));
}

int connectTcp(int port, int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<uint16_t>(port));
        if (::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) == 0)
            return fd;
        ::close(fd);
        QThread::msleep(20);
    }
    return -1;
}

std::vector<uint8_t> readBytes(int fd, size_t bytes, int ms)
{
    std::vector<uint8_t> data;
    QElapsedTimer timer;
    timer.start();
    uint8_t buffer[4096];
    while (data.size() < bytes && timer.elapsed() < ms) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0)
            continue;
        const ssize_t n = ::read(fd, buffer, std::min(sizeof(buffer), bytes - data.size()));
        if (n <= 0)
            break;
        data.insert(data.end(), buffer, buffer + n);
    }
    return data;
}

} // namespace outputtest
