// Remote-control round trips on loopback: a HeartBeat and a GetMediaLibs of a library of 2,000
// items through the product's server, session check and request table, against a plain
// QWebSocketServer that echoes the same message (the transport alone). Each benchmark reports the
// round trip's 50th and 99th percentile in microseconds.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDataStream>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QWebSocket>
#include <QWebSocketServer>
#include <algorithm>
#include <memory>
#include <vector>

#include "benchrelease.h"
#include "zconfiger.h"
#include "zmediagroup.h"
#include "zmediamanager.h"
#include "st_preplanmediastru.h"
#include "zsafeobjectregistry.h"
#include "zwebsocketmanager.h"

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

// One connected client; each round trip sends a text and waits for the next reply.
struct Client
{
    QWebSocket socket;
    QString last;
    bool answered = false;

    bool open(quint16 port)
    {
        QObject::connect(&socket, &QWebSocket::textMessageReceived, [this](const QString &text) {
            last = text;
            answered = true;
        });
        socket.open(QUrl(QStringLiteral("ws://127.0.0.1:%1").arg(port)));
        QElapsedTimer clock;
        clock.start();
        while (socket.state() != QAbstractSocket::ConnectedState && clock.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        return socket.state() == QAbstractSocket::ConnectedState;
    }
    // Microseconds from the send to the reply; -1 when none came within 10 s.
    double roundTrip(const QString &text)
    {
        answered = false;
        QElapsedTimer clock;
        clock.start();
        socket.sendTextMessage(text);
        while (!answered && clock.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        return answered ? clock.nsecsElapsed() / 1000.0 : -1;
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
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int status = 0;
    {
        QApplication app(argc, argv);
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        product().tablet.socket.abort();
        echo().client.socket.abort();
        benchrelease::releaseProduct();
    }
    return status;
}
