// The console protocol's costs next to plain baselines: a status request (2/255) answered over UDP
// by the console channel against a plain UDP echo on loopback, and 1 MiB of console frames reassembled
// and checked by the protocol against a loop that only sums the same frames.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QHostAddress>
#include <QNetworkDatagram>
#include <QUdpSocket>

#include "benchrelease.h"
#include "platform/zconfig/zconfiger.h"
#include "drivers/devices/znetcontroldev.h"
#include "drivers/devices/znetdevmanager.h"
#include "model/stage/zstageitem.h"
#include "model/stage/zstagemanager.h"
#include "model/stage/zstageobjects.h"
#include "drivers/devices/zvideoprotocol.h"
#include "benchwire.h"

namespace {

QByteArray consoleFrame(int group, int code)
{
    QByteArray f;
    f.append(char(0x14)).append(char(group)).append(char(code)).append(char(13)).append(char(0));
    f.append(QByteArray(5, '\0'));
    f.append(char(ZVideoProtocol::byteSum(f.constData(), 0, f.size())));
    f.append("\r\n");
    return f;
}

// Waits (running the event loop) for one datagram on the socket.
QByteArray receive(QUdpSocket &socket)
{
    while (!socket.hasPendingDatagrams())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return socket.receiveDatagram().data();
}

void BM_ConsoleRoundTrip(benchmark::State &state)
{
    ZNetControlDev *console = ZNetDevManager::instance()->consoleDevice();
    // A Lyra console's status: answered with the output and pre-edit stages present, no project
    // needed
    ZStageItem output(ZStageIds::OutputStage, QStringLiteral("output"));
    ZStageItem preedit(ZStageIds::PreeditStage, QStringLiteral("preedit"));
    ZStageManager::instance()->addStage(&output);
    ZStageManager::instance()->addStage(&preedit);
    console->setDeviceType(5, false);
    QUdpSocket client;
    client.bind(QHostAddress(QStringLiteral("127.0.0.2")), quint16(console->port()),
                QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint);
    console->setPeer(QHostAddress(QStringLiteral("127.0.0.2")));
    const QByteArray request = consoleFrame(2, 255);
    const QByteArray beacon = ZNetControlDev::announcement();
    for (auto _ : state) {
        client.writeDatagram(request, QHostAddress(QStringLiteral("127.0.0.1")), quint16(console->port()));
        QByteArray answer;
        do
            answer = receive(client);
        while (answer == beacon);
        if (answer.size() < 6 || quint8(answer.at(1)) != 0x02 || quint8(answer.at(2)) != 0xFF) {
            state.SkipWithError("no status reply");
            break;
        }
        benchmark::DoNotOptimize(answer);
    }
    console->setPeer(QHostAddress());
    console->setDeviceType(0, false);
    ZStageManager::instance()->removeStage(&preedit);
    ZStageManager::instance()->removeStage(&output);
}
BENCHMARK(BM_ConsoleRoundTrip)->UseRealTime();

void BM_PlainUdpEcho(benchmark::State &state)
{
    QUdpSocket echo;
    echo.bind(QHostAddress(QHostAddress::LocalHost), 0);
    QObject::connect(&echo, &QUdpSocket::readyRead, &echo, [&echo] {
        while (echo.hasPendingDatagrams()) {
            const QNetworkDatagram d = echo.receiveDatagram();
            echo.writeDatagram(d.data(), d.senderAddress(), quint16(d.senderPort()));
        }
    });
    QUdpSocket client;
    client.bind(QHostAddress(QHostAddress::LocalHost), 0);
    const QByteArray request = consoleFrame(2, 255);
    for (auto _ : state) {
        client.writeDatagram(request, QHostAddress(QHostAddress::LocalHost), echo.localPort());
        benchmark::DoNotOptimize(receive(client));
    }
}
BENCHMARK(BM_PlainUdpEcho)->UseRealTime();

QByteArray mebibyteOfFrames()
{
    const QByteArray one = consoleFrame(0, 13); // answered by nothing
    QByteArray bytes;
    while (bytes.size() + one.size() <= (1 << 20))
        bytes += one;
    return bytes;
}

void BM_ConsoleReassembly(benchmark::State &state)
{
    const QByteArray bytes = mebibyteOfFrames();
    ZVideoProtocol protocol(nullptr);
    for (auto _ : state) {
        // In pieces of a serial chunk's size
        for (int at = 0; at < bytes.size(); at += 4096)
            protocol.parseData(bytes.mid(at, 4096), QByteArray());
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_ConsoleReassembly);

void BM_PlainFrameSums(benchmark::State &state)
{
    const QByteArray bytes = mebibyteOfFrames();
    for (auto _ : state) {
        int good = 0;
        for (int at = 0; at + 13 <= bytes.size(); at += 13)
            good += ZVideoProtocol::byteSum(bytes.constData(), at, 10) == quint8(bytes.at(at + 10));
        benchmark::DoNotOptimize(good);
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_PlainFrameSums);

} // namespace

int main(int argc, char **argv)
{
    benchWireModules();
    QCoreApplication app(argc, argv);
    // The console and text channels on free ports: a program on this machine may hold the fixed ones
    ZConfiger::instance()->setConfigValue(QStringLiteral("ConsoleUdpPort"), 0);
    ZConfiger::instance()->setConfigValue(QStringLiteral("TextCommandUdpPort"), 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    ZNetDevManager::instance()->closeAll();
    benchrelease::releaseProduct();
    return 0;
}
