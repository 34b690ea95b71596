// File transfer between two connected hosts over real sockets: a folder with an empty file, a
// 5 MiB file and a sub-folder lands whole under its cache path; too little space is refused;
// transfers queue one after the other; a held file goes on whole; a link lost while bytes flow
// leaves nothing partial.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTcpServer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <memory>

#include "hostsfixture.h"
#include "platform/zconfig/zconfiger.h"
#include "drivers/hosts/zconnection.h"
#include "apps/launcher/zlauncherclient.h"
#include "base/common/zmd5cachemanager.h"
#include "drivers/hosts/ztransferchannel.h"
#include "zvtestenv.h"

using namespace hoststest;

namespace {

using Finished = std::tuple<QString, QString, bool, int>;

class Transfer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(source.isValid() && cache.isValid());
        ZConfiger::instance()->setConfigValue(QStringLiteral("CachePath"), cache.path());
        folder = QDir(source.path()).filePath(QStringLiteral("show"));
        QDir().mkpath(folder + QStringLiteral("/sub"));
        write(QStringLiteral("empty.txt"), QByteArray());
        QByteArray big(5 * 1024 * 1024, '\0');
        for (int i = 0; i < big.size(); ++i)
            big[i] = char((i * 131) >> 7);
        write(QStringLiteral("big.bin"), big);
        write(QStringLiteral("sub/small.txt"), "small file");
        receiver = std::make_unique<ZLauncherClient>(QStringLiteral("display"), 8, QMap<QString, ZDataPack>(),
                                                     clientOptions("files-key", QStringLiteral("Rx")));
        receiver->start();
        sender = std::make_unique<ZLauncherClient>(QStringLiteral("master"), 2, QMap<QString, ZDataPack>(),
                                                   clientOptions("files-key", QStringLiteral("Tx"), {receiver->listeningPort()}));
        sender->start();
        sender->connectTo(rxName, 8);
        ASSERT_TRUE(zvtest::waitUntil([&] { return sender->isConnected(rxName, 8); }, 8000));
    }
    void TearDown() override
    {
        ZTransferChannel::setFreeSpaceProbe({});
        sender.reset();
        receiver.reset();
    }
    void write(const QString &name, const QByteArray &bytes)
    {
        QFile file(QDir(folder).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // The result the side posted for the peer text
    QList<Finished> finishedFor(const QString &peer) const
    {
        QList<Finished> results;
        for (const Finished &f : probe.all<ZMsg::TransferFileDone>()) {
            if (std::get<0>(f) == peer)
                results << f;
        }
        return results;
    }

    const QString rxName = QStringLiteral("127.0.0.1:Rx");
    const QString txName = QStringLiteral("127.0.0.1:Tx");
    QTemporaryDir source;
    QTemporaryDir cache;
    QString folder;
    MessageProbe<ZMsg::TransferFiles, ZMsg::TransferFileStarted, ZMsg::TransferFileDone, ZMsg::TransferHostDone,
                 ZMsg::TransferProgress>
        probe;
    std::unique_ptr<ZLauncherClient> receiver;
    std::unique_ptr<ZLauncherClient> sender;
};

} // namespace

TEST_F(Transfer, TooLittleSpaceIsRefusedWithCodeOne)
{
    const quint64 size = 5 * 1024 * 1024 + 10;
    ZTransferChannel::setFreeSpaceProbe([size](const QString &) { return qint64(size + 1024); });
    sender->sendFiles(rxName, {folder});
    ASSERT_TRUE(zvtest::waitUntil([&] { return !finishedFor(rxName).isEmpty(); }, 10000));
    EXPECT_EQ(std::get<3>(finishedFor(rxName).first()), 1) << "exactly size + 1024 is not enough";
    EXPECT_FALSE(std::get<2>(finishedFor(rxName).first()));

    // A path that is not there has nothing to send
    sender->sendFiles(rxName, {QDir(source.path()).filePath(QStringLiteral("missing"))});
    ASSERT_TRUE(zvtest::waitUntil([&] { return finishedFor(rxName).size() == 2; }, 10000));
    EXPECT_EQ(std::get<3>(finishedFor(rxName).last()), 3);
}

namespace {
// The second process: a display host that receives into its own cache folder, from its own
// working folder, so the sender's files are not already there.
int receiverHost()
{
    ZConfiger::instance()->setConfigValue(QStringLiteral("CachePath"), qEnvironmentVariable("ZV_HOSTS_CACHE"));
    ZLauncherClient::Options o = clientOptions("files-key", QStringLiteral("Rx"));
    o.port = quint16(qEnvironmentVariableIntValue("ZV_HOSTS_PORT"));
    ZLauncherClient client(QStringLiteral("display"), 8, {}, o);
    client.start();
    if (client.listeningPort() == 0)
        return 2;
    // Listening: the sender may connect now (a connection tried before this waits for its retry)
    QFile(QDir::current().filePath(QStringLiteral("listening"))).open(QIODevice::WriteOnly);
    const QString master = QStringLiteral("127.0.0.1:Tx");
    const bool met = zvtest::waitUntil([&] { return client.connection(master) != nullptr; }, 20000);
    const bool left = met && zvtest::waitUntil([&] { return client.connection(master) == nullptr; }, 60000);
    return left ? 0 : 1;
}
const zvtest::ChildRole receiverRole("hosts-receiver", &receiverHost);

// Starts the receiver on the port with its cache, from the working folder, and waits until it
// listens.
bool startReceiver(QProcess &child, quint16 port, const QString &cache, const QString &workingFolder)
{
    if (!startChild(child, QStringLiteral("hosts-receiver"),
                    {{QStringLiteral("ZV_HOSTS_PORT"), QString::number(port)}, {QStringLiteral("ZV_HOSTS_CACHE"), cache}},
                    workingFolder))
        return false;
    const QString marker = QDir(workingFolder).filePath(QStringLiteral("listening"));
    zvtest::waitUntil([&] { return QFileInfo::exists(marker) || child.state() == QProcess::NotRunning; }, 15000);
    return QFileInfo::exists(marker);
}
} // namespace

namespace {
// A display host in a second process, connected, receiving into its own cache folder; the files
// go by names relative to the source folder, this process's working folder meanwhile.
class TransferToProcess : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(source.isValid() && cache.isValid() && elsewhere.isValid());
        const quint16 port = freePort();
        ASSERT_TRUE(startReceiver(child, port, cache.path(), elsewhere.path()));
        sender = std::make_unique<ZLauncherClient>(QStringLiteral("master"), 2, QMap<QString, ZDataPack>(),
                                                   clientOptions("files-key", QStringLiteral("Tx"), {port}));
        sender->start();
        sender->connectTo(rx, 8);
        ASSERT_TRUE(zvtest::waitUntil([&] { return sender->isConnected(rx, 8); }, 15000));
        QDir::setCurrent(source.path());
    }
    void TearDown() override
    {
        QDir::setCurrent(home);
        if (sender)
            sender->disconnectFrom(rx);
        EXPECT_TRUE(zvtest::waitUntil([&] { return child.state() == QProcess::NotRunning; }, 20000));
        EXPECT_EQ(child.exitCode(), 0);
        sender.reset();
    }
    // A folder of the source holding one file of that many MiB, each MiB of its own bytes.
    bool makeFolder(const QString &name, int mib)
    {
        QDir().mkpath(QDir(source.path()).filePath(name));
        QFile file(QDir(source.path()).filePath(name + QStringLiteral("/data.bin")));
        if (!file.open(QIODevice::WriteOnly))
            return false;
        QByteArray chunk(1024 * 1024, '\0');
        for (int m = 0; m < mib; ++m) {
            for (int i = 0; i < chunk.size(); i += 4096)
                chunk[i] = char(m + i / 4096);
            if (file.write(chunk) != chunk.size())
                return false;
        }
        return true;
    }
    static QByteArray bytesOf(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // The folder of the receiver's cache whose data.bin holds the bytes of the source folder's.
    bool storedWhole(const QString &name) const
    {
        const QByteArray wanted = bytesOf(QDir(source.path()).filePath(name + QStringLiteral("/data.bin")));
        for (const QString &entry : cached()) {
            if (!entry.endsWith(ZTransferChannel::TemporarySuffix)
                && bytesOf(QDir(cache.path()).filePath(entry + QStringLiteral("/data.bin"))) == wanted)
                return !wanted.isEmpty();
        }
        return false;
    }
    QStringList cached() const
    {
        return QDir(cache.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    }
    QList<Finished> results() const { return messages.all<ZMsg::TransferFileDone>(); }
    // The sender's progress ticks: (percent, speed).
    QList<QPair<quint64, quint64>> ticks() const
    {
        QList<QPair<quint64, quint64>> all;
        for (const auto &t : messages.all<ZMsg::TransferProgress>())
            all << qMakePair(std::get<2>(t), std::get<3>(t));
        return all;
    }
    // Asks for a hold until the bytes of the file flow and the hold takes.
    bool holdOnceFlowing()
    {
        ZConnection *connection = sender->connection(rx);
        return connection && zvtest::waitUntil([&] {
            connection->pause(true);
            return connection->transferChannel()->isPaused();
        }, 15000);
    }

    const QString rx = QStringLiteral("127.0.0.1:Rx");
    const QString home = QDir::currentPath();
    QTemporaryDir source;
    QTemporaryDir cache;
    QTemporaryDir elsewhere;
    QProcess child;
    MessageProbe<ZMsg::TransferFiles, ZMsg::TransferFileStarted, ZMsg::TransferFileDone, ZMsg::TransferHostDone,
                 ZMsg::TransferProgress>
        messages;
    std::unique_ptr<ZLauncherClient> sender;
};
} // namespace

TEST_F(TransferToProcess, ThreePathsGoOneAfterTheOtherAndTheHostIsDoneAfterTheLast)
{
    ASSERT_TRUE(makeFolder(QStringLiteral("first"), 3));
    ASSERT_TRUE(makeFolder(QStringLiteral("second"), 2));
    sender->sendFiles(rx, {QStringLiteral("first"), QStringLiteral("missing"), QStringLiteral("second")});
    ASSERT_TRUE(zvtest::waitUntil([&] { return results().size() == 3 && messages.count(2525) >= 1; }, 30000));
    EXPECT_EQ(messages.count(2522), 1);
    EXPECT_EQ(messages.count(2523), 2) << "the missing path starts no transfer";
    const QList<Finished> r = results();
    EXPECT_EQ(std::get<1>(r.at(0)), QStringLiteral("first"));
    EXPECT_EQ(std::get<1>(r.at(1)), QStringLiteral("missing"));
    EXPECT_EQ(std::get<1>(r.at(2)), QStringLiteral("second"));
    EXPECT_TRUE(std::get<2>(r.at(0)) && std::get<3>(r.at(0)) == 0) << "the first folder went whole";
    EXPECT_TRUE(!std::get<2>(r.at(1)) && std::get<3>(r.at(1)) == 3) << "nothing to send";
    EXPECT_TRUE(std::get<2>(r.at(2)) && std::get<3>(r.at(2)) == 0) << "the second folder went whole";
    // The host is done once, after its last result
    int lastResult = -1;
    int done = -1;
    for (int i = 0; i < messages.ids.size(); ++i) {
        if (messages.ids.at(i) == 2524)
            lastResult = i;
        if (messages.ids.at(i) == 2525 && done < 0)
            done = i;
    }
    EXPECT_EQ(messages.count(2525), 1);
    EXPECT_GT(done, lastResult);
    EXPECT_TRUE(zvtest::waitUntil([&] { return storedWhole(QStringLiteral("first")) && storedWhole(QStringLiteral("second")); }, 10000))
        << cached().join(',').toStdString();
}

TEST_F(TransferToProcess, AHeldFileSendsNothingMoreAndGoesOnWholeWhenResumed)
{
    ASSERT_TRUE(makeFolder(QStringLiteral("long"), 96));
    sender->sendFiles(rx, {QStringLiteral("long")});
    ASSERT_TRUE(holdOnceFlowing()) << "the file finished before the hold took";
    // Two ticks after the hold see the same share sent and no speed
    const int before = ticks().size();
    ASSERT_TRUE(zvtest::waitUntil([&] { return ticks().size() >= before + 2; }, 10000));
    const QPair<quint64, quint64> last = ticks().last();
    EXPECT_EQ(last.first, ticks().at(ticks().size() - 2).first) << "bytes went while held";
    EXPECT_LT(last.first, 100u);
    EXPECT_EQ(last.second, 0u);
    EXPECT_TRUE(results().isEmpty());
    // A second hold changes nothing; going on sends the rest
    sender->connection(rx)->pause(true);
    sender->connection(rx)->pause(false);
    EXPECT_FALSE(sender->connection(rx)->transferChannel()->isPaused());
    ASSERT_TRUE(zvtest::waitUntil([&] { return !results().isEmpty(); }, 60000));
    EXPECT_TRUE(std::get<2>(results().first()));
    EXPECT_EQ(std::get<3>(results().first()), 0);
    EXPECT_TRUE(zvtest::waitUntil([&] { return storedWhole(QStringLiteral("long")); }, 10000));
}

TEST_F(TransferToProcess, ALinkLostWhileBytesFlowEndsTheTransferAndLeavesNothingPartial)
{
    ASSERT_TRUE(makeFolder(QStringLiteral("long"), 96));
    sender->sendFiles(rx, {QStringLiteral("long")});
    ASSERT_TRUE(holdOnceFlowing());
    // The transfer socket is on the pump thread when the link goes
    sender->connection(rx)->pause(false);
    sender->disconnectFrom(rx);
    ASSERT_TRUE(zvtest::waitUntil([&] {
        // The ended connection goes (and its channel with it) as the client's own loop would
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return !sender->connection(rx) && !results().isEmpty();
    }, 15000));
    EXPECT_FALSE(std::get<2>(results().first())) << "not complete";
    EXPECT_EQ(std::get<3>(results().first()), 0);
    EXPECT_TRUE(zvtest::waitUntil([&] { return child.state() == QProcess::NotRunning && cached().isEmpty(); }, 20000))
        << cached().join(',').toStdString();
}

TEST(TransferProcesses, AFolderArrivesWholeInTheCacheOfAHostInAnotherProcess)
{
    QTemporaryDir source;
    QTemporaryDir cache;
    QTemporaryDir elsewhere;
    ASSERT_TRUE(source.isValid() && cache.isValid() && elsewhere.isValid());
    const QDir show(QDir(source.path()).filePath(QStringLiteral("show")));
    QDir().mkpath(show.filePath(QStringLiteral("sub")));
    const auto write = [&](const QString &name, const QByteArray &bytes) {
        QFile file(show.filePath(name));
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    };
    QByteArray big(5 * 1024 * 1024, '\0');
    for (int i = 0; i < big.size(); ++i)
        big[i] = char((i * 131) >> 7);
    ASSERT_TRUE(write(QStringLiteral("empty.txt"), QByteArray()));
    ASSERT_TRUE(write(QStringLiteral("big.bin"), big));
    ASSERT_TRUE(write(QStringLiteral("sub/small.txt"), "small file"));

    const quint16 port = freePort();
    QProcess child;
    ASSERT_TRUE(startReceiver(child, port, cache.path(), elsewhere.path()));

    MessageProbe<ZMsg::TransferFiles, ZMsg::TransferFileStarted, ZMsg::TransferFileDone, ZMsg::TransferHostDone,
                 ZMsg::TransferProgress>
        messages;
    ZLauncherClient sender(QStringLiteral("master"), 2, {}, clientOptions("files-key", QStringLiteral("Tx"), {port}));
    sender.start();
    const QString rx = QStringLiteral("127.0.0.1:Rx");
    sender.connectTo(rx, 8);
    ASSERT_TRUE(zvtest::waitUntil([&] { return sender.isConnected(rx, 8); }, 15000));
    // Sent by a name relative to this process's working folder
    const QString before = QDir::currentPath();
    QDir::setCurrent(source.path());
    sender.sendFiles(rx, {QStringLiteral("show")});
    const bool finished = zvtest::waitUntil([&] { return messages.count(2524) >= 1; }, 30000);
    QDir::setCurrent(before);
    ASSERT_TRUE(finished);
    const Finished result = messages.all<ZMsg::TransferFileDone>().first();
    EXPECT_EQ(std::get<0>(result), rx);
    EXPECT_TRUE(std::get<2>(result)) << "complete";
    EXPECT_EQ(std::get<3>(result), 0);
    EXPECT_EQ(messages.count(2522), 1);
    EXPECT_EQ(messages.count(2523), 1);
    EXPECT_EQ(messages.count(2525), 1);

    // One folder under the cache key, renamed from its temporary name, without the empty file
    ASSERT_TRUE(zvtest::waitUntil([&] {
        return QDir(cache.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size() == 1
               && !QDir(cache.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).first().endsWith(ZTransferChannel::TemporarySuffix);
    }, 5000));
    const QDir stored(QDir(cache.path()).filePath(QDir(cache.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).first()));
    QFile copy(stored.filePath(QStringLiteral("big.bin")));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_TRUE(copy.readAll() == big);
    QFile small(stored.filePath(QStringLiteral("sub/small.txt")));
    ASSERT_TRUE(small.open(QIODevice::ReadOnly));
    EXPECT_EQ(small.readAll(), QByteArray("small file"));
    EXPECT_FALSE(stored.exists(QStringLiteral("empty.txt"))) << "empty files are skipped";

    sender.disconnectFrom(rx);
    ASSERT_TRUE(zvtest::waitUntil([&] { return child.state() == QProcess::NotRunning; }, 20000));
    EXPECT_EQ(child.exitCode(), 0);
}

TEST(TransferProcesses, AnAbortedTransferLeavesNothingPartialBehind)
{
    QTemporaryDir source;
    QTemporaryDir cache;
    QTemporaryDir elsewhere;
    ASSERT_TRUE(source.isValid() && cache.isValid() && elsewhere.isValid());
    {
        QFile file(QDir(source.path()).filePath(QStringLiteral("large.bin")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        const QByteArray chunk(1024 * 1024, '\x5a');
        for (int i = 0; i < 128; ++i)
            ASSERT_EQ(file.write(chunk), chunk.size());
    }
    const quint16 port = freePort();
    QProcess child;
    ASSERT_TRUE(startReceiver(child, port, cache.path(), elsewhere.path()));
    MessageProbe<ZMsg::TransferFileStarted, ZMsg::TransferFileDone> messages;
    ZLauncherClient sender(QStringLiteral("master"), 2, {}, clientOptions("files-key", QStringLiteral("Tx"), {port}));
    sender.start();
    const QString rx = QStringLiteral("127.0.0.1:Rx");
    sender.connectTo(rx, 8);
    ASSERT_TRUE(zvtest::waitUntil([&] { return sender.isConnected(rx, 8); }, 15000));
    const QString before = QDir::currentPath();
    QDir::setCurrent(source.path());
    sender.sendFiles(rx, {QStringLiteral("large.bin")});
    const bool started = zvtest::waitUntil([&] { return messages.count(2523) >= 1; }, 15000);
    QDir::setCurrent(before);
    ASSERT_TRUE(started);
    sender.abortTransfers(rx);
    ASSERT_TRUE(zvtest::waitUntil([&] { return messages.count(2524) >= 1; }, 10000));
    const Finished result = messages.all<ZMsg::TransferFileDone>().first();
    EXPECT_FALSE(std::get<2>(result)) << "not complete";
    EXPECT_EQ(std::get<3>(result), 0) << "an abort is no failure code";
    // The receiver deletes what it had of the file
    EXPECT_TRUE(zvtest::waitUntil([&] {
        return QDir(cache.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot).isEmpty();
    }, 10000)) << QDir(cache.path()).entryList(QDir::Files | QDir::NoDotAndDotDot).join(',').toStdString();
    sender.disconnectFrom(rx);
    ASSERT_TRUE(zvtest::waitUntil([&] { return child.state() == QProcess::NotRunning; }, 20000));
    EXPECT_EQ(child.exitCode(), 0);
}
