#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <sys/time.h>
#include <unistd.h>

#include "platform/zconfig/zconfiger.h"
#include "base/common/zmd5cachemanager.h"
#include "base/core/zservicehooks.h"
#include "zvtestenv.h"

class Md5CacheTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        dataPath = tmp.path() + QStringLiteral("/data");
        mediaPath = tmp.path() + QStringLiteral("/media");
        QDir().mkpath(dataPath);
        QDir().mkpath(mediaPath);
        now = QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9));
        ZServiceHooks::showTip = [this](ZServiceHooks::TipKind kind, const QString &title, const QString &text) {
            tips << QString::number(kind) + QLatin1Char('|') + title + QLatin1Char('|') + text;
            return int(ZServiceHooks::Ok);
        };
    }
    void TearDown() override { ZServiceHooks::reset(); }

    std::unique_ptr<ZMD5CacheManager> open(qint64 freeBytes = qint64(1) << 40)
    {
        return std::make_unique<ZMD5CacheManager>(
            dataPath, [this] { return now; }, [freeBytes](const QString &) { return freeBytes; });
    }
    QString media(const QString &name) const { return mediaPath + QLatin1Char('/') + name; }
    static QByteArray pattern(int size, int seed = 7)
    {
        QByteArray data(size, '\0');
        for (int i = 0; i < size; ++i)
            data[i] = char((i * 31 + seed + i / 251) & 0xff);
        return data;
    }
    static void write(const QString &path, const QByteArray &bytes, const QDateTime &modified = QDateTime())
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        file.flush();
        if (modified.isValid())
            file.setFileTime(modified, QFileDevice::FileModificationTime);
        file.close();
    }
    static void setModified(const QString &path, const QDateTime &when)
    {
        timeval times[2];
        times[0].tv_sec = times[1].tv_sec = static_cast<time_t>(when.toSecsSinceEpoch());
        times[0].tv_usec = times[1].tv_usec = 0;
        ASSERT_EQ(::utimes(QFile::encodeName(path).constData(), times), 0);
    }
    static QByteArray md5(const QByteArray &bytes) { return QCryptographicHash::hash(bytes, QCryptographicHash::Md5); }
    QString keyFolder(const QByteArray &key) const
    {
        return dataPath + QStringLiteral("/FileCache/") + ZMD5CacheManager::keyToName(key);
    }
    // Writes an index file as the program stores it.
    void writeIndex(double marker, const QDateTime &sweep, const QMap<QString, st_FileCacheInfoStru> &entries,
                    int claimedCount = -1)
    {
        QDir().mkpath(dataPath + QStringLiteral("/FileCache"));
        QFile file(dataPath + QStringLiteral("/FileCache/cache.dat"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QDataStream out(&file);
        out.setVersion(QDataStream::Qt_5_12);
        out << marker;
        if (marker > 1.0)
            out << sweep;
        out << quint32(claimedCount < 0 ? entries.size() : claimedCount);
        for (auto it = entries.constBegin(); it != entries.constEnd(); ++it)
            out << it.key() << it.value();
    }

    QTemporaryDir tmp{zvtest::privateRoot() + QStringLiteral("/cache-XXXXXX")};
    QString dataPath;
    QString mediaPath;
    QDateTime now;
    QStringList tips;
};

TEST_F(Md5CacheTest, KeyNamesAreBase64WithSubstitutions)
{
    const QByteArray key = QByteArray::fromBase64("AAAA/+//AAAAAAAAAAAAAA==");
    ASSERT_EQ(key.size(), 16);
    EXPECT_EQ(ZMD5CacheManager::keyToName(key), QStringLiteral("AAAA_+__AAAAAAAAAAAAAA$$"));
    const QString name = ZMD5CacheManager::keyToName(md5("anything"));
    EXPECT_EQ(name.size(), 24);
    EXPECT_TRUE(name.endsWith(QStringLiteral("$$")));
    EXPECT_TRUE(ZMD5CacheManager::isKeyName(name));
    EXPECT_TRUE(ZMD5CacheManager::isKeyName(name + QStringLiteral(".mp4")));
    EXPECT_FALSE(ZMD5CacheManager::isKeyName(QStringLiteral("thumbnail.jpg")));
    EXPECT_FALSE(ZMD5CacheManager::isKeyName(name.left(23)));
}

TEST_F(Md5CacheTest, FileKeysSampleLargeFilesExceptDocumentFormats)
{
    struct Row
    {
        const char *name;
        int size;
        bool whole;
    } rows[] = {
        {"small.bin", 8192, true},  {"edge.bin", 8193, false},      {"big.mp4", 100000, false},
        {"report.pdf", 20000, true}, {"REPORT.PDF", 20000, false}, {"slides.pptx", 30000, true},
        {"empty.bin", 0, true},
    };
    auto cache = open();
    for (const Row &row : rows) {
        const QByteArray data = pattern(row.size, row.size % 13);
        const QString path = media(QString::fromLatin1(row.name));
        write(path, data);
        const QByteArray sample = row.whole ? data : data.left(8192) + data.right(8192);
        st_FileCacheInfoStru info;
        ASSERT_TRUE(cache->refreshEntry(path, info)) << row.name;
        EXPECT_EQ(info.md5, md5(sample + QByteArray::number(row.size) + "aaaa")) << row.name;
        EXPECT_EQ(info.size, quint64(row.size));
        EXPECT_EQ(info.suffix, QFileInfo(path).suffix());
        EXPECT_FALSE(info.isDir);
        EXPECT_EQ(info.lastUse, now);
        EXPECT_EQ(info.lastModified, QFileInfo(path).lastModified());
    }
}

TEST_F(Md5CacheTest, FolderKeyComesFromItsListingAndFollowsRenames)
{
    const QString folder = media(QStringLiteral("show"));
    write(folder + QStringLiteral("/b.txt"), "bbb");
    write(folder + QStringLiteral("/A.txt"), "aaaaa");
    write(folder + QStringLiteral("/sub/c.bin"), "cccc");
    write(folder + QStringLiteral("/.hidden"), "not counted");
    setModified(folder, QDateTime(QDate(2024, 1, 1), QTime(10, 0)));

    auto cache = open();
    st_FileCacheInfoStru info;
    ASSERT_TRUE(cache->refreshEntry(folder, info));
    EXPECT_TRUE(info.isDir);
    EXPECT_EQ(info.size, 12u);
    EXPECT_EQ(ZMD5CacheManager::folderListing(folder), QByteArray("A.txt5b.txt3c.bin4"));
    EXPECT_EQ(info.md5, md5("A.txt5b.txt3c.bin4" + QByteArray("12") + "AAAA"));

    ASSERT_TRUE(QFile::rename(folder + QStringLiteral("/b.txt"), folder + QStringLiteral("/d.txt")));
    setModified(folder, QDateTime(QDate(2024, 1, 1), QTime(10, 5)));
    st_FileCacheInfoStru renamed;
    ASSERT_TRUE(cache->refreshEntry(folder, renamed));
    // The sub-folder's listing stands where its name sorts
    EXPECT_EQ(ZMD5CacheManager::folderListing(folder), QByteArray("A.txt5d.txt3c.bin4"));
    EXPECT_EQ(renamed.md5, md5("A.txt5d.txt3c.bin4" + QByteArray("12") + "AAAA"));
}

TEST_F(Md5CacheTest, SameContentSharesOneEntryFolder)
{
    const QByteArray data = pattern(50000);
    write(media(QStringLiteral("one/clip.mov")), data);
    write(media(QStringLiteral("two/copy.mov")), data);
    auto cache = open();
    const QString first = cache->thumbnailPath(media(QStringLiteral("one/clip.mov")));
    const QString second = cache->thumbnailPath(media(QStringLiteral("two/copy.mov")));
    EXPECT_FALSE(first.isEmpty());
    EXPECT_EQ(first, second);
    EXPECT_TRUE(first.endsWith(QStringLiteral("/thumbnail.jpg")));
    EXPECT_TRUE(QFileInfo(QFileInfo(first).absolutePath()).isDir());
    EXPECT_EQ(cache->officeCachePath(media(QStringLiteral("one/clip.mov"))),
              QFileInfo(first).absolutePath() + QStringLiteral("/office_cache"));
    EXPECT_EQ(cache->indexedPaths().size(), 2);
}

// In a batch a source in a folder found missing is missing without a look of its own; sources
// elsewhere keep their state on disk, a record of a source that is gone is dropped, and a folder
// made since is looked at again once the (nested) batch is over.
TEST_F(Md5CacheTest, ABatchTakesSourcesOfAMissingFolderAsMissing)
{
    const QString present = media(QStringLiteral("a.mp4"));
    const QString absent = media(QStringLiteral("b.mp4"));
    const QString goneFolder = tmp.path() + QStringLiteral("/gone");
    const QString inGone = goneFolder + QStringLiteral("/c.mp4");
    const QString laterInGone = goneFolder + QStringLiteral("/d.mp4");
    write(present, pattern(64));
    write(inGone, pattern(64, 3));
    auto cache = open();
    st_FileCacheInfoStru info;
    ASSERT_TRUE(cache->refreshEntry(inGone, info));
    ASSERT_TRUE(QDir(goneFolder).removeRecursively());

    cache->beginBatch();
    cache->beginBatch();
    const struct
    {
        QString path;
        bool found;
    } inBatch[] = {{inGone, false}, {present, true}, {absent, false}, {laterInGone, false}, {present, true}};
    for (const auto &c : inBatch)
        EXPECT_EQ(cache->refreshEntry(c.path, info), c.found) << c.path.toStdString();
    EXPECT_FALSE(cache->indexedPaths().contains(ZMD5CacheManager::nativePath(inGone))) << "its record is dropped";
    EXPECT_TRUE(cache->indexedPaths().contains(ZMD5CacheManager::nativePath(present)));

    write(laterInGone, pattern(64, 5));
    cache->endBatch();
    EXPECT_FALSE(cache->refreshEntry(laterInGone, info)) << "the outer batch still runs";
    cache->endBatch();
    EXPECT_TRUE(cache->refreshEntry(laterInGone, info)) << "looked at again after the batch";
    EXPECT_FALSE(info.md5.isEmpty());
    cache->endBatch(); // one end too many changes nothing
    EXPECT_FALSE(cache->refreshEntry(inGone, info));
}

TEST_F(Md5CacheTest, PathsAreExactTextAndNamesFollowTheSource)
{
    write(media(QStringLiteral("a.PNG")), pattern(100));
    write(media(QStringLiteral("A.png")), pattern(100, 3));
    write(media(QStringLiteral("noext")), pattern(10));
    auto cache = open();
    EXPECT_TRUE(cache->optimizedImagePath(media(QStringLiteral("a.PNG")), QSize(1920, 1080))
                    .endsWith(QStringLiteral("/opt_image_1920X1080.PNG")));
    EXPECT_TRUE(cache->optimizedImagePath(media(QStringLiteral("noext")), QSize(10, 20))
                    .endsWith(QStringLiteral("/opt_image_10X20.")));
    EXPECT_NE(cache->entry(media(QStringLiteral("a.PNG"))).md5, cache->entry(media(QStringLiteral("A.png"))).md5);
    EXPECT_TRUE(cache->entry(media(QStringLiteral("A.PNG"))).md5.isEmpty());
    EXPECT_TRUE(cache->entry(mediaPath + QStringLiteral("//a.PNG")).md5.isEmpty());
    // A source that does not exist has no folder
    EXPECT_TRUE(cache->entryFolder(media(QStringLiteral("missing.jpg"))).isEmpty());
    EXPECT_TRUE(cache->thumbnailPath(media(QStringLiteral("missing.jpg"))).isEmpty());
}

TEST_F(Md5CacheTest, ChangesOfTheSourceUpdateTheKeyAndItsFolder)
{
    const QString path = media(QStringLiteral("clip.mp4"));
    const QString twin = media(QStringLiteral("twin.mp4"));
    const QByteArray original = pattern(40000);
    write(path, original, QDateTime(QDate(2024, 1, 1), QTime(9, 0)));
    auto cache = open();
    const QString folder = cache->entryFolder(path);
    const QByteArray oldKey = cache->entry(path).md5;
    ASSERT_EQ(folder, keyFolder(oldKey));

    // Touched: same bytes, new time: same key, folder kept
    setModified(path, QDateTime(QDate(2024, 1, 2), QTime(9, 0)));
    st_FileCacheInfoStru info;
    ASSERT_TRUE(cache->refreshEntry(path, info));
    EXPECT_EQ(info.md5, oldKey);
    EXPECT_EQ(info.lastModified, QDateTime(QDate(2024, 1, 2), QTime(9, 0)));
    EXPECT_TRUE(QDir(folder).exists());

    // Another entry still holds the old key: its folder stays
    write(twin, original);
    ASSERT_TRUE(cache->refreshEntry(twin, info));
    write(path, pattern(40000, 99), QDateTime(QDate(2024, 1, 3), QTime(9, 0)));
    ASSERT_TRUE(cache->refreshEntry(path, info));
    EXPECT_NE(info.md5, oldKey);
    EXPECT_TRUE(QDir(folder).exists());

    // The last holder changes too: the folder goes
    write(twin, pattern(40000, 42), QDateTime(QDate(2024, 1, 4), QTime(9, 0)));
    ASSERT_TRUE(cache->refreshEntry(twin, info));
    EXPECT_FALSE(QDir(folder).exists());

    // A deleted source loses its entry and its folder
    const QString newFolder = cache->entryFolder(path);
    ASSERT_TRUE(QDir(newFolder).exists());
    ASSERT_TRUE(QFile::remove(path));
    EXPECT_FALSE(cache->refreshEntry(path, info));
    EXPECT_FALSE(cache->indexedPaths().contains(path));
    EXPECT_FALSE(QDir(newFolder).exists());
}

TEST_F(Md5CacheTest, UnreadableFileGetsNoKey)
{
    const QString path = media(QStringLiteral("locked.bin"));
    write(path, pattern(100));
    const QFileInfo info(path);
    ASSERT_TRUE(info.isFile());
    // The file is replaced by a folder of the same name after it was looked at: opening fails
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QDir().mkpath(path));
    EXPECT_TRUE(ZMD5CacheManager::contentKey(info, 100).isEmpty());
    QByteArray sample;
    EXPECT_FALSE(ZMD5CacheManager::contentSample(path, &sample));

    if (::geteuid() == 0)
        return; // permissions do not stop root
    const QString locked = media(QStringLiteral("really-locked.bin"));
    write(locked, pattern(100));
    QFile::setPermissions(locked, QFileDevice::Permissions());
    auto cache = open();
    EXPECT_TRUE(cache->entryFolder(locked).isEmpty());
    EXPECT_TRUE(cache->entry(locked).md5.isEmpty());
}

TEST_F(Md5CacheTest, CacheFilePathFindsALocalCopyOrNamesOne)
{
    const QString received = tmp.path() + QStringLiteral("/received");
    ZConfiger::instance()->setConfigValue(QStringLiteral("CachePath"), received);
    const QString path = media(QStringLiteral("a.mp4"));
    const QString other = media(QStringLiteral("b.mp4"));
    write(path, pattern(1000));
    write(other, pattern(2000));
    auto cache = open();
    st_FileCacheInfoStru a, b;
    ASSERT_TRUE(cache->refreshEntry(path, a));
    ASSERT_TRUE(cache->refreshEntry(other, b));
    const QByteArray unknown = md5("nobody has this");

    EXPECT_EQ(cache->cacheFilePath(path, a.md5, QStringLiteral("mp4")), path);
    EXPECT_EQ(cache->cacheFilePath(path, b.md5, QStringLiteral("mp4")), other);
    EXPECT_EQ(cache->cacheFilePath(media(QStringLiteral("gone.mp4")), a.md5, QString()), path);
    EXPECT_EQ(cache->cacheFilePath(path, unknown, QStringLiteral("mov")),
              received + QLatin1Char('/') + ZMD5CacheManager::keyToName(unknown) + QStringLiteral(".mov"));
    EXPECT_EQ(cache->cacheFilePath(path, unknown, QString()), received + QLatin1Char('/') + ZMD5CacheManager::keyToName(unknown));
    EXPECT_TRUE(QFileInfo(received).isDir());
    // Names from other hosts stay inside the folder
    EXPECT_TRUE(cache->cacheFilePath(path, unknown, QStringLiteral("x/../../../etc/passwd")).isEmpty());
    EXPECT_TRUE(cache->cacheFilePath(path, QByteArray(), QStringLiteral("mp4")).isEmpty());
    // An indexed source that has gone is not offered as the copy
    ASSERT_TRUE(QFile::remove(other));
    EXPECT_EQ(cache->cacheFilePath(path, b.md5, QStringLiteral("mp4")),
              received + QLatin1Char('/') + ZMD5CacheManager::keyToName(b.md5) + QStringLiteral(".mp4"));
    ZConfiger::instance()->setConfigValue(QStringLiteral("CachePath"), QString());
    EXPECT_EQ(cache->receivedCopiesFolder(), dataPath + QStringLiteral("/CacheFiles"));
}

TEST_F(Md5CacheTest, IndexFileIsWrittenByteExact)
{
    const QString path = media(QStringLiteral("a.txt"));
    const QDateTime modified(QDate(2024, 3, 1), QTime(10, 0, 0));
    write(path, "hello", modified);
    {
        auto cache = open();
        st_FileCacheInfoStru info;
        ASSERT_TRUE(cache->refreshEntry(path, info));
    }
    QFile file(dataPath + QStringLiteral("/FileCache/cache.dat"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();

    auto be = [](quint64 v, int n) {
        QByteArray out;
        for (int i = n - 1; i >= 0; --i)
            out += char((v >> (8 * i)) & 0xff);
        return out;
    };
    auto dateTime = [&](const QDateTime &dt) {
        return be(quint64(dt.date().toJulianDay()), 8) + be(quint32(dt.time().msecsSinceStartOfDay()), 4) + be(0, 1);
    };
    auto text = [&](const QString &s) {
        QByteArray out = be(quint32(s.size() * 2), 4);
        for (QChar c : s)
            out += be(c.unicode(), 2);
        return out;
    };
    const QByteArray key = md5("hello" + QByteArray("5") + "aaaa");
    QByteArray expected = QByteArray::fromHex("3FF199999999999A") + dateTime(now) + be(1, 4);
    expected += text(path) + be(16, 4) + key + be(5, 8) + dateTime(now) + dateTime(modified) + text(QStringLiteral("txt")) + be(0, 1);
    EXPECT_EQ(bytes.toHex().toStdString(), expected.toHex().toStdString());
}

// New records go to disk together, a second after the first of them: the index file was written
// whole (and synced) once per record, so a project or an import of thousands wrote it thousands
// of times
TEST_F(Md5CacheTest, NewRecordsAreWrittenTogetherNotOncePerRecord)
{
    QStringList paths;
    for (int i = 0; i < 40; ++i) {
        paths << media(QStringLiteral("n%1.mp4").arg(i));
        write(paths.last(), pattern(64, i));
    }
    const QString indexPath = dataPath + QStringLiteral("/FileCache/cache.dat");
    {
        auto cache = open();
        const qint64 before = QFileInfo(indexPath).size();
        st_FileCacheInfoStru info;
        for (const QString &path : paths)
            ASSERT_TRUE(cache->refreshEntry(path, info)) << qPrintable(path);
        EXPECT_EQ(QFileInfo(indexPath).size(), before) << "the index was written for a record";
        EXPECT_TRUE(QTest::qWaitFor([&] { return QFileInfo(indexPath).size() > before + 40 * 60; }, 5000))
            << "the records were not written: " << QFileInfo(indexPath).size();
    }
    auto reread = open();
    EXPECT_EQ(reread->indexedPaths().size(), 40);
}

TEST_F(Md5CacheTest, EmptyIndexAndEntryOrderOnDisk)
{
    { auto cache = open(); }
    QFile file(dataPath + QStringLiteral("/FileCache/cache.dat"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray empty = file.readAll();
    file.close();
    ASSERT_EQ(empty.size(), 25);
    EXPECT_EQ(empty.left(8).toHex(), QByteArray("3ff199999999999a"));
    EXPECT_EQ(empty.right(4), QByteArray(4, '\0'));

    write(media(QStringLiteral("a")), "1");
    write(media(QStringLiteral("c")), "3");
    write(media(QStringLiteral("b")), "2");
    {
        auto cache = open();
        st_FileCacheInfoStru info;
        for (const char *name : {"a", "c", "b"})
            ASSERT_TRUE(cache->refreshEntry(media(QString::fromLatin1(name)), info));
    }
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QDataStream in(&file);
    in.setVersion(QDataStream::Qt_5_12);
    double marker;
    QDateTime sweep;
    quint32 count;
    in >> marker >> sweep >> count;
    ASSERT_EQ(count, 3u);
    QStringList order;
    for (quint32 i = 0; i < count; ++i) {
        QString path;
        st_FileCacheInfoStru info;
        in >> path >> info;
        order << QFileInfo(path).fileName();
    }
    EXPECT_EQ(order, (QStringList{QStringLiteral("c"), QStringLiteral("b"), QStringLiteral("a")}));

    // And it loads again
    auto cache = open();
    EXPECT_EQ(cache->indexedPaths().size(), 3);
    EXPECT_EQ(cache->entry(media(QStringLiteral("b"))).md5, md5("2" + QByteArray("1") + "aaaa"));
}

TEST_F(Md5CacheTest, OldAndDamagedIndexFiles)
{
    st_FileCacheInfoStru record;
    record.md5 = md5("x");
    record.size = 1;
    record.lastUse = now.addDays(-1);
    const QDateTime sweep = now.addDays(-2);

    // Marker 1.0: no sweep time stored
    writeIndex(1.0, QDateTime(), {{media(QStringLiteral("old")), record}});
    {
        auto cache = open();
        EXPECT_EQ(cache->lastSweepTime(), now);
        EXPECT_EQ(cache->indexedPaths(), QStringList{media(QStringLiteral("old"))});
    }
    // More entries claimed than stored: the entries go, the sweep time stays
    writeIndex(1.1, sweep, {{media(QStringLiteral("one")), record}}, 5);
    {
        auto cache = open();
        EXPECT_TRUE(cache->indexedPaths().isEmpty());
        EXPECT_EQ(cache->lastSweepTime(), sweep);
    }
    // An absurd count is refused before anything is read
    writeIndex(1.1, sweep, {}, -2);
    {
        auto cache = open();
        EXPECT_TRUE(cache->indexedPaths().isEmpty());
    }
    // Garbage
    QFile file(dataPath + QStringLiteral("/FileCache/cache.dat"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("xyz");
    file.close();
    auto cache = open();
    EXPECT_TRUE(cache->indexedPaths().isEmpty());
    EXPECT_EQ(cache->lastSweepTime(), now);
}

TEST_F(Md5CacheTest, DatesInZonesTheSystemDoesNotKnowEmptyTheIndex)
{
    // A date as Qt writes one of a named zone, naming a zone no system has (Qt would open the
    // name as a file of the zone folder and keep a date that crashes the next save)
    auto zoned = [](QDataStream &out, const QString &zone) {
        out << QDate(2024, 3, 1) << QTime(9, 0) << qint8(Qt::TimeZone) << zone;
    };
    for (const QString &zone : {QStringLiteral("Nowhere/Zone"), QStringLiteral("../../../../../dev/zero")}) {
        SCOPED_TRACE(qPrintable(zone));
        for (bool inRecord : {false, true}) {
            QDir().mkpath(dataPath + QStringLiteral("/FileCache"));
            QFile file(dataPath + QStringLiteral("/FileCache/cache.dat"));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            QDataStream out(&file);
            out.setVersion(QDataStream::Qt_5_12);
            out << 1.1;
            if (inRecord)
                out << now.addDays(-1);
            else
                zoned(out, zone);
            out << quint32(1) << media(QStringLiteral("a.mp4")) << md5("a") << quint64(1);
            if (inRecord)
                zoned(out, zone);
            else
                out << now;
            out << now << QStringLiteral("mp4") << false;
            file.close();
            {
                auto cache = open();
                EXPECT_TRUE(cache->indexedPaths().isEmpty());
            }
            // What was saved reads again
            auto again = open();
            EXPECT_TRUE(again->indexedPaths().isEmpty());
        }
    }
}

TEST_F(Md5CacheTest, SweepRunsAfterSixCalendarDaysAndDropsEntriesUnusedForThirty)
{
    struct Row
    {
        QDateTime lastSweep;
        QDateTime current;
        int lastUseDaysAgo; // -1: never used
        bool swept;
        bool kept;
    } rows[] = {
        {QDateTime(QDate(2024, 2, 29), QTime(0, 0)), QDateTime(QDate(2024, 3, 5), QTime(23, 59)), 40, false, true},
        {QDateTime(QDate(2024, 2, 28), QTime(23, 59)), QDateTime(QDate(2024, 3, 5), QTime(0, 1)), 40, true, false},
        {QDateTime(QDate(2024, 2, 28), QTime(12, 0)), QDateTime(QDate(2024, 3, 5), QTime(12, 0)), 29, true, true},
        {QDateTime(QDate(2024, 2, 28), QTime(12, 0)), QDateTime(QDate(2024, 3, 5), QTime(12, 0)), 30, true, false},
        {QDateTime(QDate(2024, 2, 28), QTime(12, 0)), QDateTime(QDate(2024, 3, 5), QTime(12, 0)), -1, true, true},
    };
    for (const Row &row : rows) {
        now = row.current;
        st_FileCacheInfoStru record;
        record.md5 = md5(QByteArray::number(row.lastUseDaysAgo));
        if (row.lastUseDaysAgo >= 0)
            record.lastUse = QDateTime(now.date().addDays(-row.lastUseDaysAgo), QTime(23, 59));
        QDir().mkpath(keyFolder(record.md5));
        writeIndex(1.1, row.lastSweep, {{media(QStringLiteral("entry")), record}});
        auto cache = open();
        EXPECT_EQ(cache->lastSweepTime(), row.swept ? now : row.lastSweep) << row.lastUseDaysAgo;
        EXPECT_EQ(cache->indexedPaths().size(), row.kept ? 1 : 0) << row.lastUseDaysAgo;
        EXPECT_EQ(QDir(keyFolder(record.md5)).exists(), row.kept);
    }
}

TEST_F(Md5CacheTest, FirstSweepWithoutIndexComesSixDaysLater)
{
    const QDateTime start = now;
    const QString path = media(QStringLiteral("clip.mp4"));
    write(path, pattern(100));
    {
        auto cache = open();
        now = start.addDays(-40);
        st_FileCacheInfoStru info;
        ASSERT_TRUE(cache->refreshEntry(path, info));
        now = start;
    }
    now = start.addDays(5);
    { EXPECT_EQ(open()->indexedPaths().size(), 1); }
    now = start.addDays(6);
    auto cache = open();
    EXPECT_EQ(cache->lastSweepTime(), now);
    EXPECT_TRUE(cache->indexedPaths().isEmpty());
}

TEST_F(Md5CacheTest, LowFreeSpaceWarnsAtTheThreshold)
{
    struct Row
    {
        qint64 free;
        bool warned;
    } rows[] = {{4194304, false}, {4194303, true}, {0, true}, {-1, false}};
    for (const Row &row : rows) {
        tips.clear();
        auto cache = open(row.free);
        ASSERT_EQ(tips.size(), row.warned ? 1 : 0) << row.free;
        if (row.warned) {
            EXPECT_TRUE(tips[0].startsWith(QString::number(ZServiceHooks::WarningTip) + QStringLiteral("|警告|[")));
            EXPECT_TRUE(tips[0].endsWith(QStringLiteral("]盘空间不足, 请及时清理，以防无法正常使用本软件。")));
        }
    }
}

TEST_F(Md5CacheTest, ClearingDeletesOnlyCacheNamesInASafeFolder)
{
    const QString folder = tmp.path() + QStringLiteral("/copies");
    const QString keyName = ZMD5CacheManager::keyToName(md5("k"));
    write(folder + QLatin1Char('/') + keyName + QStringLiteral(".mp4"), "copy");
    write(folder + QLatin1Char('/') + ZMD5CacheManager::keyToName(md5("d")) + QStringLiteral("/page1.png"), "page");
    write(folder + QStringLiteral("/keep.txt"), "mine");
    write(folder + QStringLiteral("/.hidden"), "hidden");
    const QString homeCopy = QDir::homePath() + QLatin1Char('/') + keyName;
    write(homeCopy, "in home");

    auto cache = open();
    for (const QString &refused : {QStringLiteral("relative/dir"), QStringLiteral("/"), QDir::homePath(),
                                   QDir::homePath() + QStringLiteral("/../home")}) {
        cache->clearCache(refused);
    }
    EXPECT_TRUE(QFile::exists(homeCopy));

    cache->clearCache(folder);
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{QStringLiteral(".hidden"), QStringLiteral("keep.txt")}));

    // Empty text: the configured folder of received copies
    ZConfiger::instance()->setConfigValue(QStringLiteral("CachePath"), folder);
    write(folder + QLatin1Char('/') + keyName, "again");
    cache->clearCache();
    EXPECT_FALSE(QFile::exists(folder + QLatin1Char('/') + keyName));
    ZConfiger::instance()->setConfigValue(QStringLiteral("CachePath"), QString());
}

TEST_F(Md5CacheTest, RecordStreamsRoundTrip)
{
    st_FileCacheInfoStru record;
    record.md5 = md5("r");
    record.size = 1234567890123ull;
    record.lastUse = now;
    record.lastModified = now.addSecs(-60);
    record.suffix = QStringLiteral("mp4");
    record.isDir = true;
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_5_12);
        out << record;
    }
    EXPECT_EQ(bytes.size(), 4 + 16 + 8 + 13 + 13 + 4 + 6 + 1);
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_5_12);
    st_FileCacheInfoStru back;
    in >> back;
    EXPECT_EQ(back.md5, record.md5);
    EXPECT_EQ(back.size, record.size);
    EXPECT_EQ(back.lastUse, record.lastUse);
    EXPECT_EQ(back.lastModified, record.lastModified);
    EXPECT_EQ(back.suffix, record.suffix);
    EXPECT_TRUE(back.isDir);
}

TEST(Md5CacheSingleton, LivesInTheApplicationDataFolder)
{
    ZMD5CacheManager *cache = ZMD5CacheManager::instance();
    ASSERT_NE(cache, nullptr);
    EXPECT_EQ(cache, ZMD5CacheManager::instance());
    EXPECT_EQ(cache->cacheRoot(), QDir(ZConfiger::getAppDataPath()).filePath(QStringLiteral("FileCache")));
    EXPECT_TRUE(QFileInfo(cache->cacheRoot()).isDir());
}
