// Remote-control round trips on loopback: a HeartBeat and a GetMediaLibs of a library of 2,000
// items through the product's server, session check and request table, against a plain
// QWebSocketServer that echoes the same message (the transport alone). Each benchmark reports the
// round trip's 50th and 99th percentile in microseconds, from the request's first byte to the
// reply's last. The tablet is a plain socket on a thread of its own (a tablet is another machine:
// the server's event loop never waits for it); every socket writes without delay (TCP_NODELAY).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDataStream>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QWebSocket>
#include <QWebSocketServer>
#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <memory>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "benchrelease.h"
#include "platform/zconfig/zconfiger.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmediamanager.h"
#include "model/media/st_preplanmediastru.h"
#include "base/core/zsafeobjectregistry.h"
#include "drivers/remote/zremotejson.h"
#include "drivers/remote/zwebsocketmanager.h"
#include "benchwire.h"

namespace {

int itemCount()
{
    return qEnvironmentVariableIsSet("ZV_BENCH_SMOKE") ? 20 : 2000;
}

QString request(const QString &name, const QJsonObject &params)
{
    return QString::fromUtf8(QJsonDocument(QJsonObject{{QStringLiteral("ZorvaneMsg"), name},
                                                       {QStringLiteral("identificationID"), QStringLiteral("b")},
                                                       {QStringLiteral("params"), params}})
                                 .toJson(QJsonDocument::Compact));
}

// Runs the call on a thread of its own while this thread's event loop (the servers') keeps running.
template <typename Call>
auto whileServing(Call call) -> decltype(call())
{
    std::atomic<bool> done{false};
    decltype(call()) result{};
    std::thread worker([&] {
        result = call();
        done = true;
    });
    while (!done)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    worker.join();
    return result;
}

// A tablet on a plain blocking socket driven from a thread of its own: the upgrade, masked text
// frames out, frames in to a message's final one (pings answered). Each round trip is timed from
// the request's first byte sent to the reply's last byte received.
struct Client
{
    int fd = -1;
    QString last;

    ~Client() { close(); }
    void close()
    {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
    bool writeAll(const char *data, size_t size)
    {
        while (size > 0) {
            const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
            if (n <= 0)
                return false;
            data += n;
            size -= size_t(n);
        }
        return true;
    }
    bool readAll(char *data, size_t size)
    {
        while (size > 0) {
            const ssize_t n = ::recv(fd, data, size, 0);
            if (n <= 0)
                return false;
            data += n;
            size -= size_t(n);
        }
        return true;
    }
    bool sendFrame(int opcode, const QByteArray &payload)
    {
        std::string frame;
        frame += char(0x80 | opcode);
        const quint64 size = quint64(payload.size());
        if (size < 126) {
            frame += char(0x80 | size);
        } else if (size < 65536) {
            frame += char(0x80 | 126);
            frame += char(size >> 8);
            frame += char(size & 0xff);
        } else {
            frame += char(0x80 | 127);
            for (int shift = 56; shift >= 0; shift -= 8)
                frame += char((size >> shift) & 0xff);
        }
        const char key[4] = {0x12, 0x34, 0x56, 0x78};
        frame.append(key, 4);
        const size_t start = frame.size();
        frame.append(payload.constData(), size_t(payload.size()));
        for (size_t i = 0; i < size_t(payload.size()); ++i)
            frame[start + i] = char(frame[start + i] ^ key[i % 4]);
        return writeAll(frame.data(), frame.size());
    }
    // The next whole text message; false on a closed or failed connection.
    bool receiveText(QByteArray *message)
    {
        message->clear();
        for (;;) {
            unsigned char head[2];
            if (!readAll(reinterpret_cast<char *>(head), 2))
                return false;
            quint64 size = head[1] & 0x7f;
            if (size == 126 || size == 127) {
                unsigned char extended[8];
                const int bytes = size == 126 ? 2 : 8;
                if (!readAll(reinterpret_cast<char *>(extended), size_t(bytes)))
                    return false;
                size = 0;
                for (int i = 0; i < bytes; ++i)
                    size = (size << 8) | extended[i];
            }
            if (size > (quint64(1) << 30))
                return false;
            QByteArray payload(int(size), Qt::Uninitialized);
            if (!readAll(payload.data(), size_t(size)))
                return false;
            const int opcode = head[0] & 0x0f;
            if (opcode == 0x9) {
                if (!sendFrame(0xA, payload))
                    return false;
                continue;
            }
            if (opcode == 0x8)
                return false;
            if (opcode == 0x1 || opcode == 0x0)
                message->append(payload);
            if ((head[0] & 0x80) && (opcode == 0x1 || opcode == 0x0))
                return true;
        }
    }

    bool open(quint16 port)
    {
        return whileServing([this, port] {
            fd = ::socket(AF_INET, SOCK_STREAM, 0);
            if (fd < 0)
                return false;
            const int on = 1;
            setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
            // Room for a whole reply: loopback's 64 KiB segments against the default buffer would
            // hold the window's opening back to the delayed acknowledgement (40 ms)
            const int buffer = 8 << 20;
            if (setsockopt(fd, SOL_SOCKET, SO_RCVBUFFORCE, &buffer, sizeof buffer) != 0)
                setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &buffer, sizeof buffer);
            timeval timeout{10, 0};
            setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_port = htons(port);
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            if (::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0)
                return false;
            const char upgrade[] = "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                                   "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n";
            if (!writeAll(upgrade, sizeof upgrade - 1))
                return false;
            std::string answer;
            char c = 0;
            while (answer.size() < 4096 && (answer.size() < 4 || answer.compare(answer.size() - 4, 4, "\r\n\r\n") != 0)) {
                if (!readAll(&c, 1))
                    return false;
                answer += c;
            }
            return answer.rfind("HTTP/1.1 101", 0) == 0;
        });
    }
    // Microseconds from the send to the reply's last byte; -1 when none came.
    double roundTrip(const QString &text)
    {
        const QByteArray request = text.toUtf8();
        QByteArray reply;
        const double us = whileServing([&] {
            const auto start = std::chrono::steady_clock::now();
            if (!sendFrame(0x1, request) || !receiveText(&reply))
                return -1.0;
            return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
        });
        last = QString::fromUtf8(reply);
        return us;
    }
};

// The product's server with a logged-in tablet and a library of the item count.
struct Product
{
    Client tablet;
    bool ready = false;

    Product()
    {
        ZConfiger *config = ZConfiger::instance();
        // A free port, never the product's own
        {
            QTcpServer probe;
            if (probe.listen(QHostAddress::LocalHost, 0))
                config->setConfigValue(QStringLiteral("RemoteControlPort"), int(probe.serverPort()));
        }
        QByteArray users;
        {
            QDataStream stream(&users, QIODevice::WriteOnly);
            stream << quint32(1) << QStringLiteral("pad") << ZConfiger::passwordHash(QStringLiteral("secret")) << qint32(0);
        }
        config->setConfigValue(QStringLiteral("CloudControlUserData"), users);
        config->setConfigValue(QStringLiteral("ZorvaneDeviceRole"), 2);
        config->setConfigValue(QStringLiteral("CouldControlEnable"), true);
        ZMediaManager *media = ZMediaManager::instance();
        media->createDefaultGroups(false);
        ZMediaGroup *group = media->topGroup(ZMediaManager::MediaGroupType);
        const int folders = std::max(1, itemCount() / 100);
        for (int f = 0; f < folders; ++f) {
            ZMediaGroup *folder = media->createGroup(ZSafeObjectRegistry::createGuid(), QStringLiteral("f%1").arg(f),
                                                     group->groupType(), group, -1, true, true);
            for (int i = 0; i < itemCount() / folders; ++i) {
                st_PreplanMediaStru record;
                record.resourceid = ZSafeObjectRegistry::createGuid();
                record.name = QStringLiteral("item %1-%2").arg(f).arg(i);
                media->createItemFromInfo(folder, record);
            }
        }
        ZWebSocketManager *manager = ZWebSocketManager::instance();
        // The bench's tablet reads (and answers pings) only during its round trips: pings far
        // apart keep it from being dropped while the echo's benchmarks run
        manager->setHeartBeatInterval(3600 * 1000);
        ready = manager->isListening() && tablet.open(manager->serverPort())
                && tablet.roundTrip(request(QStringLiteral("ZorvaneMsg_Authentication"),
                                            QJsonObject{{QStringLiteral("username"), QStringLiteral("pad")},
                                                        {QStringLiteral("password"), QStringLiteral("secret")},
                                                        {QStringLiteral("deviceid"), QStringLiteral("bench")}}))
                       > 0
                && tablet.last.contains(QLatin1String("\"code\": 1"));

    }
};

// A plain server that sends every text back.
struct Echo
{
    QWebSocketServer server{QStringLiteral("echo"), QWebSocketServer::NonSecureMode};
    std::vector<std::unique_ptr<QWebSocket>> sockets;
    Client client;
    bool ready = false;

    Echo()
    {
        QObject::connect(&server, &QWebSocketServer::newConnection, [this] {
            while (QWebSocket *socket = server.nextPendingConnection()) {
                if (QAbstractSocket *tcp = zremote::transportOf(socket, &server)) {
                    tcp->setSocketOption(QAbstractSocket::LowDelayOption, 1);
                    tcp->setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, 8 << 20);
                }
                QObject::connect(socket, &QWebSocket::textMessageReceived, socket,
                                 [socket](const QString &text) { socket->sendTextMessage(text); });
                sockets.emplace_back(socket);
            }
        });
        ready = server.listen(QHostAddress::LocalHost, 0) && client.open(server.serverPort());
    }
};

Product &product()
{
    static Product made;
    return made;
}

Echo &echo()
{
    static Echo made;
    return made;
}

void measure(benchmark::State &state, Client &client, const QString &text)
{
    std::vector<double> times;
    for (auto _ : state) {
        const double us = client.roundTrip(text);
        if (us < 0) {
            state.SkipWithError("no reply");
            return;
        }
        times.push_back(us);
        state.SetIterationTime(us / 1e6);
    }
    std::sort(times.begin(), times.end());
    if (!times.empty()) {
        state.counters["p50_us"] = times[times.size() / 2];
        state.counters["p99_us"] = times[std::min(times.size() - 1, times.size() * 99 / 100)];
    }
}

const QString &heartBeat()
{
    static const QString text =
        request(QStringLiteral("ZorvaneMsg_HeartBeat"), QJsonObject{{QStringLiteral("deviceid"), QStringLiteral("bench")}});
    return text;
}

const QString &mediaLibs()
{
    static const QString text = request(QStringLiteral("ZorvaneMsg_GetMediaLibs"), QJsonObject());
    return text;
}

void BM_RemoteHeartBeat(benchmark::State &state)
{
    if (!product().ready) {
        state.SkipWithError("the remote-control server did not take the login");
        return;
    }
    measure(state, product().tablet, heartBeat());
}

void BM_EchoHeartBeat(benchmark::State &state)
{
    if (!echo().ready) {
        state.SkipWithError("the echo server did not start");
        return;
    }
    measure(state, echo().client, heartBeat());
}

void BM_RemoteMediaLibs(benchmark::State &state)
{
    if (!product().ready) {
        state.SkipWithError("the remote-control server did not take the login");
        return;
    }
    measure(state, product().tablet, mediaLibs());
}

// The echo carries a reply of the same size both ways: the transport of the library's tree.
void BM_EchoMediaLibs(benchmark::State &state)
{
    if (!product().ready || !echo().ready || product().tablet.roundTrip(mediaLibs()) < 0) {
        state.SkipWithError("no library reply to echo");
        return;
    }
    const QString reply = product().tablet.last;
    measure(state, echo().client, reply);
}

} // namespace

BENCHMARK(BM_RemoteHeartBeat)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EchoHeartBeat)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RemoteMediaLibs)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EchoMediaLibs)->UseManualTime()->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    benchWireModules();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int status = 0;
    {
        QApplication app(argc, argv);
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        product().tablet.close();
        echo().client.close();
        benchrelease::releaseProduct();
    }
    return status;
}
