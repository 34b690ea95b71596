#include <gtest/gtest.h>

#include <QDataStream>
#include <QImage>
#include <QImageWriter>
#include <QTemporaryDir>

#include "base/core/zexcelpagecache.h"
#include "base/core/zexcelpagesetting.h"
#include "packtestsupport.h"
#include "base/core/zlotterydata.h"
#include "base/core/zlotterywinner.h"
#include "base/core/zpackargument.h"

namespace {

QImage recordsPicture(QRgb colour)
{
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

} // namespace

class LotteryRecords : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    LotteryData data;

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        const bool jpeg = QImageWriter::supportedImageFormats().contains("jpg");
        ASSERT_TRUE(recordsPicture(qRgb(255, 0, 0)).save(dir.filePath("anna.jpg"), jpeg ? "JPG" : "PNG"));
        ASSERT_TRUE(recordsPicture(qRgb(0, 0, 255)).save(dir.filePath("bob.smith.png"), "PNG"));
        data.name = QStringLiteral("年会抽奖");
        data.personFolder = dir.path();
        data.awards = {{"一等奖", 1, 0}, {"二等奖", 3, 1}};
    }

    QImage defaultPicture() const { return QImage(LotteryData::defaultPersonPicture()); }
};

TEST_F(LotteryRecords, PersonFilesGiveDisplayNamesAndPictures)
{
    data.setPersonFiles({"anna.jpg", "bob.smith.png", "missing.png", ".hidden.png", "plain"});
    EXPECT_EQ(data.personFiles(), QStringList({"anna.jpg", "bob.smith.png", "missing.png", ".hidden.png", "plain"}));
    EXPECT_EQ(data.persons.value("anna.jpg").displayName, QStringLiteral("anna"));
    EXPECT_EQ(data.persons.value("bob.smith.png").displayName, QStringLiteral("bob"));
    EXPECT_EQ(data.persons.value(".hidden.png").displayName, QString());
    EXPECT_EQ(data.persons.value("plain").displayName, QStringLiteral("plain"));
    EXPECT_EQ(data.persons.value("bob.smith.png").picture.size(), QSize(8, 6));
    EXPECT_EQ(data.persons.value("bob.smith.png").picture.pixel(0, 0), qRgb(0, 0, 255));
    ASSERT_FALSE(defaultPicture().isNull());
    EXPECT_EQ(data.persons.value("missing.png").picture, defaultPicture());
}

TEST_F(LotteryRecords, NamesThatLeaveTheFolderAreRefused)
{
    data.setPersonFiles({"../anna.jpg", "/etc/passwd", "sub/anna.jpg", "a\\b.png", "..", ".", "", "anna.jpg"});
    EXPECT_EQ(data.personFiles(), QStringList({"anna.jpg"}));
    for (const char *name : {"../x", "/abs", "a/b", "a\\b", "..", "."})
        EXPECT_FALSE(LotteryData::isPlainFileName(name)) << name;
    EXPECT_TRUE(LotteryData::isPlainFileName("bob..png"));
}

TEST_F(LotteryRecords, NameListedTwiceKeepsItsFirstPlace)
{
    data.setPersonFiles({"anna.jpg", "bob.smith.png", "anna.jpg"});
    EXPECT_EQ(data.personFiles(), QStringList({"anna.jpg", "bob.smith.png"}));
    data.setPersonFiles({"bob.smith.png"});
    EXPECT_EQ(data.personFiles(), QStringList({"bob.smith.png"}));
}

TEST_F(LotteryRecords, ArgumentPackFormRoundTripsAndReloadsPictures)
{
    data.setPersonFiles({"bob.smith.png", "anna.jpg"});
    ZDataPack command;
    packArgument<0>(command, QStringLiteral("item-guid"));
    packArgument<1>(command, data);
    ASSERT_EQ(command.childCount(), 1);
    const ZDataPack record = command.child(command.indexedValue(1).toInt());
    EXPECT_EQ(record.indexedValue(0).toString(), data.name);
    EXPECT_EQ(record.indexedValue(1).toString(), dir.path());
    EXPECT_EQ(record.indexedValue(2).toStringList(), QStringList({"bob.smith.png", "anna.jpg"}));
    EXPECT_EQ(record.child(record.indexedValue(3).toInt()).childCount(), 2);

    LotteryData back;
    back.awards = {{"kept", 1, 1}};
    unpackArgument<1>(ZDataPack::fromByteArray(command.toByteArray()), back);
    EXPECT_EQ(back.name, data.name);
    EXPECT_EQ(back.personFolder, data.personFolder);
    EXPECT_EQ(back.personFiles(), QStringList({"bob.smith.png", "anna.jpg"}));
    EXPECT_EQ(back.persons.value("bob.smith.png").picture.pixel(0, 0), qRgb(0, 0, 255));
    EXPECT_EQ(back.awards, (QVector<LotteryAward>{{"kept", 1, 1}, {"一等奖", 1, 0}, {"二等奖", 3, 1}}));
}

TEST_F(LotteryRecords, StreamFormHasTheFixedOrderAndReadsBack)
{
    data.setPersonFiles({"anna.jpg", "bob.smith.png"});
    const QByteArray bytes = packtest::streamBytes([&](QDataStream &s) { s << data; });
    const QByteArray expected = packtest::streamBytes([&](QDataStream &s) {
        s << data.name << data.personFolder << QStringList({"anna.jpg", "bob.smith.png"}) << quint32(2);
        s << QStringLiteral("一等奖") << qint32(1) << qint32(0) << QStringLiteral("二等奖") << qint32(3) << qint32(1);
    });
    EXPECT_EQ(bytes.toHex(), expected.toHex());

    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_5_12);
    LotteryData back;
    back.awards = {{"dropped", 1, 1}};
    in >> back;
    EXPECT_EQ(in.status(), QDataStream::Ok);
    EXPECT_EQ(back.name, data.name);
    EXPECT_EQ(back.awards, data.awards);
    EXPECT_EQ(back.personFiles(), data.personFiles());
    EXPECT_EQ(back.persons.value("anna.jpg").displayName, QStringLiteral("anna"));
    EXPECT_FALSE(back.persons.value("anna.jpg").picture.isNull());
}

TEST_F(LotteryRecords, DamagedStreamsAreBoundedAndRefused)
{
    struct Case
    {
        const char *what;
        QByteArray bytes;
    } cases[] = {
        {"person list of two billion", packtest::streamBytes([](QDataStream &s) {
             s << QString("n") << QString("/f") << quint32(0x7FFFFFFF);
         })},
        {"award count of four billion", packtest::streamBytes([](QDataStream &s) {
             s << QString("n") << QString("/f") << QStringList() << quint32(0xFFFFFFFF);
         })},
        {"award cut short", packtest::streamBytes([](QDataStream &s) {
             s << QString("n") << QString("/f") << QStringList() << quint32(2) << QString("a") << qint32(1) << qint32(0)
               << QString("b");
         })},
        {"unsafe picture names", packtest::streamBytes([](QDataStream &s) {
             s << QString("n") << QString("/f") << QStringList({"../../etc/passwd", "ok.png"}) << quint32(0);
         })},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QDataStream in(c.bytes);
        in.setVersion(QDataStream::Qt_5_12);
        LotteryData back;
        in >> back;
        EXPECT_TRUE(back.awards.isEmpty());
        EXPECT_FALSE(back.persons.contains("../../etc/passwd"));
    }
}

TEST(LotteryWinners, StreamFormAndBoundedListReading)
{
    const QVector<LotteryWinner> winners{{"anna.jpg", "一等奖", false}, {"bob.png", "二等奖", true}};
    const QByteArray bytes = packtest::streamBytes([&](QDataStream &s) { LotteryWinner::writeList(s, winners); });
    const QByteArray expected = packtest::streamBytes([](QDataStream &s) {
        s << quint32(2) << QString("anna.jpg") << QString("一等奖") << false << QString("bob.png")
          << QString("二等奖") << true;
    });
    EXPECT_EQ(bytes.toHex(), expected.toHex());

    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_5_12);
    QVector<LotteryWinner> back{{"old", "old", false}};
    LotteryWinner::readList(in, back);
    EXPECT_EQ(in.status(), QDataStream::Ok);
    EXPECT_EQ(back, winners);

    const QByteArray huge = packtest::streamBytes([](QDataStream &s) { s << quint32(0xFFFFFFFF) << QString("a"); });
    QDataStream hugeIn(huge);
    LotteryWinner::readList(hugeIn, back);
    EXPECT_NE(hugeIn.status(), QDataStream::Ok);
    EXPECT_TRUE(back.isEmpty());

    const QByteArray cut = bytes.left(bytes.size() - 1);
    QDataStream cutIn(cut);
    cutIn.setVersion(QDataStream::Qt_5_12);
    LotteryWinner::readList(cutIn, back);
    EXPECT_TRUE(back.isEmpty()); // a bad element empties the list
}

TEST(ExcelRecords, MarginsTravelAsM1M3M2M4)
{
    ExcelPageSetting setting;
    setting.m1 = 1;
    setting.m2 = 2;
    setting.m3 = 3;
    setting.m4 = 4;
    setting.pageSize = QSize(1920, 1080);
    setting.turnInterval = 5;
    setting.scrollSpeed = 2;
    setting.turnPages = true;
    setting.colour = QColor(10, 20, 30);

    const QByteArray bytes = packtest::streamBytes([&](QDataStream &s) { s << setting; });
    const QByteArray expected = packtest::streamBytes([&](QDataStream &s) {
        s << qint32(1) << qint32(3) << qint32(2) << qint32(4) << QSize(1920, 1080) << qint32(5) << qint32(2) << true
          << QColor(10, 20, 30);
    });
    EXPECT_EQ(bytes.toHex(), expected.toHex());
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_5_12);
    ExcelPageSetting back;
    in >> back;
    EXPECT_TRUE(back == setting);

    ZDataPack command;
    packArgument<4>(command, setting);
    const ZDataPack record = command.child(command.indexedValue(4).toInt());
    const ZDataPack margins = record.child(record.indexedValue(0).toInt());
    EXPECT_EQ(margins.indexedValue(0).toInt(), 1);
    EXPECT_EQ(margins.indexedValue(1).toInt(), 3);
    EXPECT_EQ(margins.indexedValue(2).toInt(), 2);
    EXPECT_EQ(margins.indexedValue(3).toInt(), 4);
    EXPECT_EQ(record.indexedValue(1).toSize(), QSize(1920, 1080));
    EXPECT_EQ(record.indexedValue(5).value<QColor>(), QColor(10, 20, 30));

    ExcelPageSetting fromPack;
    unpackArgument<4>(ZDataPack::fromByteArray(command.toByteArray()), fromPack);
    EXPECT_TRUE(fromPack == setting);
}

// A sheet picture beyond 4096 x 16384 pixels is refused from its header, before it is decoded;
// one at the limit is read.
TEST(ExcelRecords, PageCacheRefusesPicturesBeyondTheLimits)
{
    const struct
    {
        int width;
        int height;
        bool read;
    } cases[] = {{4097, 1, false}, {1, 16385, false}, {4096, 1, true}, {1, 16384, true}};
    for (const auto &c : cases) {
        QImage picture(c.width, c.height, QImage::Format_RGB32);
        picture.fill(qRgb(4, 5, 6));
        const QByteArray bytes = packtest::streamBytes(
            [&](QDataStream &s) { s << picture << quint32(1) << 2.5 << quint32(1) << 3.5; });
        packtest::WarningLog log;
        QDataStream in(bytes);
        in.setVersion(QDataStream::Qt_5_12);
        ExcelPageCache cache;
        in >> cache;
        EXPECT_EQ(cache.image.size() == picture.size(), c.read) << c.width << "x" << c.height;
        EXPECT_EQ(log.contains("refused a sheet picture"), !c.read) << c.width << "x" << c.height;
        if (!c.read) {
            EXPECT_NE(in.status(), QDataStream::Ok);
            EXPECT_TRUE(cache.columns.isEmpty());
            EXPECT_TRUE(cache.rows.isEmpty());
        } else {
            EXPECT_EQ(cache.rows, QList<double>({3.5}));
        }
    }
}

// The record as the document player writes it: the picture, then two lists of doubles, each a
// quint32 count and 64-bit values. Read back as written; a count beyond the bytes left is refused
// before anything is read.
TEST(ExcelRecords, PageCacheKeepsFractionalEdgesAndRefusesCountsTheBytesCannotHold)
{
    ExcelPageCache written;
    written.image = recordsPicture(qRgb(1, 2, 3));
    written.columns = {63.984, 128.5, 192};
    written.rows = {19.9976, 40, 60.25};
    const QByteArray bytes = packtest::streamBytes([&](QDataStream &s) { s << written; });
    // picture marker, PNG, then 4 + 3 x 8 bytes per list
    EXPECT_EQ(bytes.right(2 * (4 + 3 * 8)).left(4), QByteArray::fromHex("00000003"));
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_5_12);
    ExcelPageCache cache;
    in >> cache;
    EXPECT_EQ(in.status(), QDataStream::Ok);
    EXPECT_TRUE(in.atEnd());
    EXPECT_EQ(cache.image.pixel(0, 0), qRgb(1, 2, 3));
    EXPECT_EQ(cache.columns, written.columns);
    EXPECT_EQ(cache.rows, written.rows);

    // Lists of texts (the form once misread) are no edges.
    const QByteArray texts = packtest::streamBytes([&](QDataStream &s) {
        s << written.image << QStringList({"a", "b"}) << QStringList({"c"});
    });
    QDataStream wrong(texts);
    wrong.setVersion(QDataStream::Qt_5_12);
    wrong >> cache;
    EXPECT_NE(wrong.status(), QDataStream::Ok);
    EXPECT_TRUE(cache.columns.isEmpty() && cache.rows.isEmpty());

    const QByteArray damaged =
        packtest::streamBytes([&](QDataStream &s) { s << written.image << quint32(0x7FFFFFFF) << 1.0; });
    QDataStream bad(damaged);
    bad.setVersion(QDataStream::Qt_5_12);
    packtest::WarningLog log;
    bad >> cache;
    EXPECT_NE(bad.status(), QDataStream::Ok);
    EXPECT_TRUE(log.contains("refused a list"));
    EXPECT_TRUE(cache.columns.isEmpty());
}
