// The multi-host network on loopback: a request answered by a peer's handler against a plain TCP
// echo of a frame of the same size, and three hosts meeting at a synchronisation point against
// the same number of request round trips.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <memory>

#include "zconnection.h"
#include "zinnerpointer.h"
#include "zlauncherclient.h"
#include "zmsgengine.h"
#include "znetfuture.h"
#include "zsdnetwork.h"

namespace {

constexpr int kAnswerId = 10990;

ZLauncherClient::Options benchOptions(const QString &program, QList<quint16> peers = {})
{
    ZLauncherClient::Options o;
    o.groupKey = "bench-key";
    o.port = 0;
    o.peerPorts = peers;
    o.program = program;
    return o;
}

bool spinUntil(const std::function<bool()> &condition, int timeoutMs = 10000)
{
    QElapsedTimer elapsed;
    elapsed.start();
    while (!condition()) {
        if (elapsed.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    return true;
}

// Two hosts of role 2 and 8, connected and related.
struct Pair
{
    Pair()
    {
        ZSDNetwork::requestHandlers().insert(kAnswerId, [](ZConnection *, const ZDataPack &) { return QVariant(true); });
        slave = std::make_unique<ZLauncherClient>(QStringLiteral("s"), 8, QMap<QString, ZDataPack>(), benchOptions("S"));
        slave->start();
        master = std::make_unique<ZLauncherClient>(QStringLiteral("m"), 2, QMap<QString, ZDataPack>(),
                                                   benchOptions("M", {slave->listeningPort()}));
        master->start();
        master->connectTo(QStringLiteral("127.0.0.1:S"), 8);
        ready = spinUntil([&] { return master->isConnected(QStringLiteral("127.0.0.1:S"), 8); });
    }
    std::unique_ptr<ZLauncherClient> slave, master;
    bool ready = false;
};

void BM_RequestRoundTrip(benchmark::State &state)
{
    Pair pair;
    if (!pair.ready)
        return state.SkipWithError("no connection");
    for (auto _ : state) {
        QSharedPointer<ZNetFuture> future(new ZNetFuture(5000));
        pair.master->sendRequest(future, QStringLiteral("127.0.0.1:S"), kAnswerId, ZDataPack(), false);
        if (!spinUntil([&] { return future->isFinished(); }))
            return state.SkipWithError("no answer");
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RequestRoundTrip)->UseRealTime();

void BM_PlainEchoRoundTrip(benchmark::State &state)
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, server.serverPort());
    spinUntil([&] { return server.hasPendingConnections(); });
    QTcpSocket *echo = server.nextPendingConnection();
    QObject::connect(echo, &QTcpSocket::readyRead, echo, [echo]() { echo->write(echo->readAll()); });
    const QByteArray frame(80, 'x');
    for (auto _ : state) {
        client.write(frame);
        qint64 got = 0;
        spinUntil([&] {
            got += client.readAll().size();
            return got >= frame.size();
        });
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PlainEchoRoundTrip)->UseRealTime();

void BM_ThreeHostsAtAPoint(benchmark::State &state)
{
    auto a = std::make_unique<ZLauncherClient>(QStringLiteral("a"), 8, QMap<QString, ZDataPack>(), benchOptions("A"));
    auto b = std::make_unique<ZLauncherClient>(QStringLiteral("b"), 8, QMap<QString, ZDataPack>(), benchOptions("B"));
    a->start();
    b->start();
    auto root = std::make_unique<ZLauncherClient>(QStringLiteral("r"), 2, QMap<QString, ZDataPack>(),
                                                  benchOptions("R", {a->listeningPort(), b->listeningPort()}));
    root->start();
    root->connectTo(QStringLiteral("127.0.0.1:A"), 8);
    root->connectTo(QStringLiteral("127.0.0.1:B"), 8);
    if (!spinUntil([&] { return root->connectionNames().size() == 2 && !a->upstreamName(8).isEmpty() && !b->upstreamName(8).isEmpty(); }))
        return state.SkipWithError("no connections");
    struct Counter : QObject
    {
        int wakes = 0;
        void customEvent(QEvent *) override { ++wakes; }
    } counter;
    ZMsgEngine::instance()->subscribe(&counter, 2521);
    for (ZLauncherClient *host : {root.get(), a.get(), b.get()})
        host->innerPointer()->beginSync(host == root.get(), 8);
    double schedule = 0;
    for (auto _ : state) {
        const int before = counter.wakes;
        for (ZLauncherClient *host : {root.get(), a.get(), b.get()})
            host->innerPointer()->updateSelf(QStringLiteral("point"), schedule, {});
        if (!spinUntil([&] { return counter.wakes >= before + 3; }))
            return state.SkipWithError("no wake-up");
        schedule += 1;
    }
    ZMsgEngine::instance()->unsubscribe(&counter, 2521);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ThreeHostsAtAPoint)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
