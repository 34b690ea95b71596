// File transfer between two connected hosts over real sockets: a folder with an empty file, a
// 5 MiB file and a sub-folder lands whole under its cache path; too little space is refused.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTcpServer>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

#include "hostsfixture.h"
#include "zconfiger.h"
#include "zlauncherclient.h"
#include "zmd5cachemanager.h"
#include "ztransferchannel.h"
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
        for (const Finished &f : probe.all<Finished>(2524)) {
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
    MessageProbe probe{2522, 2523, 2524, 2525, 2526};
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
    const QString master = QStringLiteral("127.0.0.1:Tx");
    const bool met = zvtest::waitUntil([&] { return client.connection(master) != nullptr; }, 20000);
    const bool left = met && zvtest::waitUntil([&] { return client.connection(master) == nullptr; }, 60000);
    return left ? 0 : 1;
}
const zvtest::ChildRole receiverRole("hosts-receiver", &receiverHost);
} // namespace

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
    ASSERT_TRUE(startChild(child, QStringLiteral("hosts-receiver"),
                           {{QStringLiteral("ZV_HOSTS_PORT"), QString::number(port)}, {QStringLiteral("ZV_HOSTS_CACHE"), cache.path()}},
                           elsewhere.path()));

    MessageProbe messages{2522, 2523, 2524, 2525, 2526};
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
    const Finished result = messages.all<Finished>(2524).first();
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
    ASSERT_TRUE(startChild(child, QStringLiteral("hosts-receiver"),
                           {{QStringLiteral("ZV_HOSTS_PORT"), QString::number(port)}, {QStringLiteral("ZV_HOSTS_CACHE"), cache.path()}},
                           elsewhere.path()));
    MessageProbe messages{2523, 2524};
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
    const Finished result = messages.all<Finished>(2524).first();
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
