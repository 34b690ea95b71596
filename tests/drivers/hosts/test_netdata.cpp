// Host records and futures.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QSignalSpy>

#include "hostsfixture.h"
#include "base/core/znetdata.h"
#include "drivers/hosts/znetfuture.h"
#include "drivers/hosts/ztransferrecords.h"
#include "zvtestenv.h"

using namespace hoststest;

TEST(NetData, StreamFormKeepsTheFieldOrderAndStopsAtAWrongMagic)
{
    ZNetData data;
    data.name = QStringLiteral("主机A");
    data.address = QHostAddress(QStringLiteral("10.1.2.3"));
    data.role = 8;
    data.program = QStringLiteral("Vox");
    data.version = QStringLiteral("1.0.0");
    data.port = 57301;
    data.held = true;
    data.holder = QStringLiteral("10.1.2.1:Vox");
    data.secondAddress = QHostAddress(QStringLiteral("192.168.0.3"));
    data.extraText = QStringLiteral("extra");
    data.keepData = false;
    const QByteArray bytes = block([&](QDataStream &s) { s << data; });
    // extraText travels after secondAddress
    const QByteArray expected = block([&](QDataStream &s) {
        s << qint32(1234) << data.name << data.address << qint32(8) << data.program << data.version << quint32(57301)
          << true << data.holder << data.secondAddress << data.extraText << false;
    });
    EXPECT_EQ(bytes, expected);

    ZNetData read;
    read.keepData = true;
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_5_12);
    in >> read;
    EXPECT_EQ(read.toString(), QStringLiteral("10.1.2.3:Vox"));
    EXPECT_EQ(read.port, 57301u);
    EXPECT_EQ(read.holder, data.holder);
    EXPECT_EQ(read.extraText, QStringLiteral("extra"));
    EXPECT_FALSE(read.keepData);

    // A record whose first number is not 1234 is read no further
    ZNetData kept;
    kept.name = QStringLiteral("kept");
    const QByteArray other = block([&](QDataStream &s) { s << qint32(99) << QStringLiteral("other"); });
    QDataStream otherIn(other);
    otherIn >> kept;
    EXPECT_EQ(kept.name, QStringLiteral("kept"));
    EXPECT_EQ(kept.magic, 1234);
}

TEST(NetData, IdentityRolesAndAssignment)
{
    ZNetData data;
    EXPECT_EQ(data.role, 2) << "a fresh record";
    EXPECT_TRUE(data.keepData);
    data.address = QHostAddress(QStringLiteral("10.0.0.7"));
    data.program = QStringLiteral("Vox");
    EXPECT_EQ(data.toString(), QStringLiteral("10.0.0.7:Vox"));
    data.role = 16;
    EXPECT_EQ(data.toString(), QStringLiteral("10.0.0.7")) << "a display host is its address alone";

    const struct
    {
        int role;
        int mask;
    } roles[] = {{0, 0xFFFF}, {1, 0xFFFE}, {2, 0xFFFC}, {4, 0xFFF8}, {16, 0xFFE0}, {3, 0xFFFC}};
    for (const auto &r : roles)
        EXPECT_EQ(ZNetData::higherRoles(r.role), r.mask) << r.role;

    // data goes with an assignment only when the source does not keep the target's
    ZNetData target;
    target.data.insert(QStringLiteral("own"), ZDataPack());
    ZNetData source;
    source.name = QStringLiteral("source");
    source.data.insert(QStringLiteral("theirs"), ZDataPack());
    target = source;
    EXPECT_EQ(target.name, QStringLiteral("source"));
    EXPECT_EQ(target.data.keys(), QStringList{QStringLiteral("own")});
    source.keepData = false;
    target = source;
    EXPECT_EQ(target.data.keys(), QStringList{QStringLiteral("theirs")});
    source.magic = 5;
    target = source;
    EXPECT_EQ(target.magic, 1234) << "magic is never copied";
}

TEST(NetData, ANamesAddressIsReadBackForBothFamiliesAndDisplayHosts)
{
    // Each record's name, read back to the address it was made from
    struct Case
    {
        const char *address;
        int role;
        const char *program;
    };
    const Case cases[] = {
        {"127.0.0.1", 2, "Vox"}, {"::1", 8, "Vox"}, {"fe80::1:2", 2, "Vox"},
        {"2001:db8::7", 16, ""}, {"192.168.0.5", 16, ""}, {"::ffff:10.0.0.1", 4, "Vox"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.address);
        ZNetData data;
        data.address = QHostAddress(QLatin1String(c.address));
        data.role = c.role;
        data.program = QLatin1String(c.program);
        EXPECT_EQ(ZNetData::addressOfName(data.toString()), data.address) << data.toString().toStdString();
    }
    for (const char *bad : {"", "Vox", ":Vox", "host:Vox"})
        EXPECT_TRUE(ZNetData::addressOfName(QLatin1String(bad)).isNull()) << bad;
}

TEST(NetFuture, FinishesOnceByResultCountOrTimeOut)
{
    // The time-out marker equals only itself
    EXPECT_TRUE(ZNetFuture::Timeout == QVariant(ZNetFuture::Timeout));
    EXPECT_FALSE(ZNetFuture::Timeout == QVariant(false));
    EXPECT_FALSE(ZNetFuture::Timeout == QVariant());

    ZNetFuture silent(300);
    QSignalSpy finished(&silent, &ZNetFuture::finished);
    QElapsedTimer elapsed;
    elapsed.start();
    ASSERT_TRUE(zvtest::waitUntil([&] { return silent.isFinished(); }, 3000));
    EXPECT_GE(elapsed.elapsed(), 280);
    EXPECT_TRUE(silent.result() == ZNetFuture::Timeout);
    silent.setResult(true);
    EXPECT_TRUE(silent.result() == ZNetFuture::Timeout) << "a result after the time-out changes nothing";
    EXPECT_EQ(finished.count(), 1);

    ZNetFuture counted(10000);
    counted.setCount(2);
    EXPECT_FALSE(counted.countDown());
    EXPECT_TRUE(counted.countDown());
    EXPECT_FALSE(counted.countDown());
    EXPECT_EQ(counted.result(), QVariant(true));

    ZNetFuture uncounted(10000);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(uncounted.countDown());
    EXPECT_FALSE(uncounted.isFinished());

    // The wait's own limit, not the future's ten minutes
    ZNetFuture never(600000);
    elapsed.restart();
    never.waitForFinished(100);
    EXPECT_GE(elapsed.elapsed(), 95);
    EXPECT_FALSE(never.isFinished());
    EXPECT_EQ(never.waitTime(), 600000);
}

// The older transfer channel's records: the command's length comes from its payload, the file's
// texts travel second, third, first; a stream that lies about its payload reads as corrupt.
TEST(NetData, TransferRecordsStreamInTheirOrderAndRefuseAWrongLength)
{
    ZTransferCommandStru command;
    command.command = 90;
    command.status = 2;
    command.extra = 7;
    command.length = 999; // ignored: the writer takes the payload's size
    command.payload = QByteArray("abc\0d", 5);
    const QByteArray bytes = block([&](QDataStream &s) { s << command; });
    EXPECT_EQ(bytes, block([&](QDataStream &s) { s << qint32(90) << qint32(2) << qint32(7) << qint64(5) << command.payload; }));
    ZTransferCommandStru read;
    QDataStream in(bytes);
    in >> read;
    EXPECT_EQ(in.status(), QDataStream::Ok);
    EXPECT_EQ(std::make_tuple(read.command, read.status, read.extra, read.length, read.payload),
              std::make_tuple(90, 2, 7, qint64(5), command.payload));

    struct Case
    {
        const char *name;
        QByteArray bytes;
    };
    const Case bad[] = {
        {"length unlike the payload", block([](QDataStream &s) { s << qint32(1) << qint32(0) << qint32(0) << qint64(4) << QByteArray("ab"); })},
        {"cut short", bytes.left(bytes.size() - 2)},
        {"a huge announced array", block([](QDataStream &s) { s << qint32(1) << qint32(0) << qint32(0) << qint64(0x7fffffff) << quint32(0x7ffffff0); })},
    };
    for (const Case &c : bad) {
        ZTransferCommandStru kept;
        kept.command = 5;
        QDataStream stream(c.bytes);
        stream >> kept;
        EXPECT_NE(stream.status(), QDataStream::Ok) << c.name;
        EXPECT_EQ(kept.command, 5) << c.name << ": a failed read leaves the record as it was";
    }

    ZTransferFileStru file{QStringLiteral("第一"), QStringLiteral("second"), QStringLiteral("third"), 1234567890123};
    const QByteArray fileBytes = block([&](QDataStream &s) { s << file; });
    EXPECT_EQ(fileBytes, block([&](QDataStream &s) { s << file.second << file.third << file.first << file.size; }));
    ZTransferFileStru back;
    QDataStream fileIn(fileBytes);
    fileIn >> back;
    EXPECT_EQ(std::make_tuple(back.first, back.second, back.third, back.size),
              std::make_tuple(file.first, file.second, file.third, file.size));
}
