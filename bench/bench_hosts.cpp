// The multi-host network on loopback: a request answered by a peer's handler against a plain TCP
// echo of a frame of the same size, three hosts meeting at a synchronisation point against the
// same number of request round trips, and a 1 GiB file sent to a peer's cache against a plain
// socket copy of the same file into a file; both receivers are a second process.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTcpServer>
#include <QTcpSocket>
#include <memory>

#include "base/core/zanydataevent.h"
#include "platform/zconfig/zconfiger.h"
#include "drivers/hosts/zconnection.h"
#include "drivers/hosts/zinnerpointer.h"
#include "apps/launcher/zlauncherclient.h"
#include "base/core/zmsgengine.h"
#include "drivers/hosts/znetfuture.h"
#include "drivers/hosts/zsdnetwork.h"
#include "benchwire.h"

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

// Two ends of a plain TCP connection on loopback: client writes, far answers.
struct PlainPair
{
    PlainPair()
    {
        server.listen(QHostAddress::LocalHost, 0);
        client.connectToHost(QHostAddress::LocalHost, server.serverPort());
        spinUntil([&] { return server.hasPendingConnections(); });
        far = server.nextPendingConnection();
    }
    QTcpServer server;
    QTcpSocket client;
    QTcpSocket *far = nullptr;
};

void BM_PlainEchoRoundTrip(benchmark::State &state)
{
    PlainPair pair;
    QTcpSocket &client = pair.client;
    QTcpSocket *echo = pair.far;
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

// The file both copies carry: 1 GiB, a few MiB in the smoke run.
qint64 fileBytes()
{
    return qEnvironmentVariableIsSet("ZV_BENCH_SMOKE") ? qint64(8) << 20 : qint64(1) << 30;
}

// A file of patterned bytes in its own temporary folder.
struct SourceFile
{
    SourceFile()
    {
        path = folder.filePath(QStringLiteral("show.bin"));
        QFile file(path);
        if (!folder.isValid() || !file.open(QIODevice::WriteOnly))
            return;
        QByteArray block(1 << 20, '\0');
        for (int i = 0; i < block.size(); ++i)
            block[i] = char((i * 131) >> 7);
        for (qint64 written = 0; written < fileBytes(); written += block.size())
            file.write(block);
        ok = file.size() == fileBytes();
    }
    QTemporaryDir folder;
    QString path;
    bool ok = false;
};

// The receiving host: another process with its own cache and working folder (a host on this
// machine would find the sender's file at its path and keep it), listening on the port it is
// given. Each file it received is removed once whole, so every run sends the whole file again.
int receiverHost()
{
    QDir::setCurrent(qEnvironmentVariable("ZV_BENCH_RECEIVER"));
    ZConfiger::instance()->setConfigValue(QStringLiteral("CachePath"), qEnvironmentVariable("ZV_BENCH_RECEIVER"));
    ZLauncherClient::Options options = benchOptions("S");
    options.port = quint16(qEnvironmentVariableIntValue("ZV_BENCH_PORT"));
    ZLauncherClient client(QStringLiteral("s"), 8, QMap<QString, ZDataPack>(), options);
    client.start();
    if (client.listeningPort() == 0)
        return 2;
    struct Cleaner : QObject
    {
        void customEvent(QEvent *event) override
        {
            auto *message = dynamic_cast<ZAnyDataEvent *>(event);
            if (message && message->holds<std::tuple<QString, QString, bool, int>>())
                QFile::remove(std::get<1>(message->value<std::tuple<QString, QString, bool, int>>()));
        }
    } cleaner;
    ZMsgEngine::instance()->subscribe(&cleaner, 2524);
    const QString master = QStringLiteral("127.0.0.1:M");
    spinUntil([&] { return client.connection(master) != nullptr; }, 20000);
    spinUntil([&] { return client.connection(master) == nullptr; }, 24 * 3600 * 1000);
    ZMsgEngine::instance()->unsubscribe(&cleaner, 2524);
    return 0;
}

// The plain copy's receiving end in another process, like the host's: each file's bytes into a
// file, one byte back once the whole file arrived.
int plainReceiver()
{
    QTcpServer server;
    if (!server.listen(QHostAddress::LocalHost, quint16(qEnvironmentVariableIntValue("ZV_BENCH_PORT"))))
        return 2;
    if (!spinUntil([&] { return server.hasPendingConnections(); }, 20000))
        return 1;
    QTcpSocket *socket = server.nextPendingConnection();
    QFile out(QDir(qEnvironmentVariable("ZV_BENCH_RECEIVER")).filePath(QStringLiteral("copy.bin")));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 2;
    qint64 received = 0;
    QObject::connect(socket, &QTcpSocket::readyRead, socket, [&]() {
        const QByteArray bytes = socket->readAll();
        out.write(bytes);
        received += bytes.size();
        if (received < fileBytes())
            return;
        out.close();
        out.open(QIODevice::WriteOnly | QIODevice::Truncate);
        received = 0;
        socket->write("k", 1);
    });
    spinUntil([&] { return socket->state() != QAbstractSocket::ConnectedState; }, 24 * 3600 * 1000);
    return 0;
}

// Starts this program again as a receiver ("host" or "plain") into the folder, on a free port.
bool startReceiver(QProcess &receiver, const QString &mode, const QString &folder, quint16 *port)
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    *port = probe.serverPort();
    probe.close();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("ZV_BENCH_RECEIVER"), folder);
    environment.insert(QStringLiteral("ZV_BENCH_MODE"), mode);
    environment.insert(QStringLiteral("ZV_BENCH_PORT"), QString::number(*port));
    receiver.setProcessEnvironment(environment);
    receiver.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    receiver.start(QCoreApplication::applicationFilePath(), QStringList());
    return receiver.waitForStarted(10000);
}

// Files in the folder and its sub-folders.
int fileCount(const QString &folder)
{
    int count = 0;
    for (const QFileInfo &entry : QDir(folder).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot))
        count += entry.isDir() ? fileCount(entry.filePath()) : 1;
    return count;
}

void BM_TransferFile(benchmark::State &state)
{
    SourceFile source;
    QTemporaryDir receiving;
    if (!source.ok || !receiving.isValid())
        return state.SkipWithError("no source file");
    // The file goes by its name from the source folder, which the receiver's folder lacks
    const QString home = QDir::currentPath();
    QDir::setCurrent(source.folder.path());
    QProcess receiver;
    quint16 port = 0;
    const bool started = startReceiver(receiver, QStringLiteral("host"), receiving.path(), &port);
    ZLauncherClient master(QStringLiteral("m"), 2, QMap<QString, ZDataPack>(), benchOptions("M", {port}));
    master.start();
    const QString name = QStringLiteral("127.0.0.1:S");
    const bool ready = started && spinUntil([&] {
        if (!master.isConnected(name, 8))
            master.connectTo(name, 8);
        return master.isConnected(name, 8);
    }, 30000);
    struct Results : QObject
    {
        QList<std::tuple<QString, QString, bool, int>> finished;
        void customEvent(QEvent *event) override
        {
            auto *message = dynamic_cast<ZAnyDataEvent *>(event);
            if (message && message->holds<std::tuple<QString, QString, bool, int>>())
                finished << message->value<std::tuple<QString, QString, bool, int>>();
        }
    } results;
    ZMsgEngine::instance()->subscribe(&results, 2524);
    QString error = ready ? QString() : QStringLiteral("no connection");
    for (auto _ : state) {
        if (!error.isEmpty())
            break;
        results.finished.clear();
        master.sendFiles(name, {QStringLiteral("show.bin")});
        if (!spinUntil([&] { return !results.finished.isEmpty(); }, 600000)) {
            error = QStringLiteral("no result");
            break;
        }
        const auto &result = results.finished.first();
        if (!std::get<2>(result) || std::get<3>(result) != 0) {
            error = QStringLiteral("transfer failed with code %1").arg(std::get<3>(result));
            break;
        }
        state.PauseTiming();
        spinUntil([&] { return fileCount(receiving.path()) == 0; }, 10000);
        state.ResumeTiming();
    }
    ZMsgEngine::instance()->unsubscribe(&results, 2524);
    master.disconnectFrom(name);
    receiver.waitForFinished(30000);
    QDir::setCurrent(home);
    if (!error.isEmpty())
        return state.SkipWithError(qPrintable(error));
    state.SetBytesProcessed(state.iterations() * fileBytes());
}
BENCHMARK(BM_TransferFile)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_PlainSocketFileCopy(benchmark::State &state)
{
    SourceFile source;
    QTemporaryDir target;
    if (!source.ok || !target.isValid())
        return state.SkipWithError("no source file");
    QProcess receiver;
    quint16 port = 0;
    QTcpSocket sender;
    const bool ready = startReceiver(receiver, QStringLiteral("plain"), target.path(), &port) && spinUntil([&] {
        if (sender.state() == QAbstractSocket::UnconnectedState)
            sender.connectToHost(QHostAddress::LocalHost, port);
        return sender.state() == QAbstractSocket::ConnectedState;
    }, 30000);
    QString error = ready ? QString() : QStringLiteral("no connection");
    const qint64 step = 0x200000;
    for (auto _ : state) {
        if (!error.isEmpty())
            break;
        QFile in(source.path);
        if (!in.open(QIODevice::ReadOnly)) {
            error = QStringLiteral("no source file");
            break;
        }
        const auto pump = [&]() {
            while (!in.atEnd() && sender.bytesToWrite() < step)
                sender.write(in.read(step));
        };
        const auto drained = QObject::connect(&sender, &QTcpSocket::bytesWritten, &sender, pump);
        pump();
        const bool whole = spinUntil([&] { return sender.read(1) == "k"; }, 600000);
        QObject::disconnect(drained);
        if (!whole) {
            error = QStringLiteral("copy stalled");
            break;
        }
    }
    sender.disconnectFromHost();
    receiver.waitForFinished(30000);
    if (!error.isEmpty())
        return state.SkipWithError(qPrintable(error));
    state.SetBytesProcessed(state.iterations() * fileBytes());
}
BENCHMARK(BM_PlainSocketFileCopy)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    benchWireModules();
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsSet("ZV_BENCH_RECEIVER"))
        return qEnvironmentVariable("ZV_BENCH_MODE") == QLatin1String("plain") ? plainReceiver() : receiverHost();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
