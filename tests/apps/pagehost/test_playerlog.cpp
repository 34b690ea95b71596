// The player programs' log: its file, its lines, the entries' text and the sweep of old runs.
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/time.h>

#include "apps/pagehost/zfilelogger.h"
#include "zvtestenv.h"

namespace {
// A file whose modification time is the moment given.
void makeAt(const QString &path, const QDateTime &at)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("old run\r\n");
    file.close();
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(at, QFileDevice::FileModificationTime));
    file.close();
}

// A file whose modification time lies the days back.
void makeAged(const QString &path, int daysBack)
{
    makeAt(path, QDateTime::currentDateTime().addDays(-daysBack));
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

TEST(PlayerLog, EntriesAreTimeStampedLinesInDebugStreamStyle)
{
    writeLog("before any logger");
    QTemporaryDir root(zvtest::privateRoot() + QStringLiteral("/log-XXXXXX"));
    const QString folder = root.filePath(QStringLiteral("Log/Browser"));
    QString path;
    {
        ZFileLogger logger(folder);
        EXPECT_EQ(ZFileLogger::current(), &logger);
        EXPECT_TRUE(QDir(folder).exists()) << "made with its parents";
        path = logger.path();
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^log_\\d{2}_\\d{2}_\\d{2}_\\d{2}_\\d{3}\\.txt$"))
                        .match(QFileInfo(path).fileName())
                        .hasMatch())
            << path.toStdString();
        EXPECT_FALSE(QFile::exists(path)) << "made by the first entry";
        writeLog("bong");
        writeLog("Receive SetMute Message : ", true);
        writeLog("Receive ChangeUrl Message : ", QStringLiteral("a \"b\"\\c"));
        writeLog("页码变化", false);
        writeLog("Receive ChangeUrl Message : ", QStringLiteral("a\tb\u0001"));
    }
    EXPECT_EQ(ZFileLogger::current(), nullptr);
    writeLog("after the logger");
    const QList<QByteArray> lines = contents(path).split('\n');
    ASSERT_EQ(lines.size(), 6) << contents(path).toStdString();
    const QRegularExpression stamp(QStringLiteral("^\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}   (.*)\r$"));
    QStringList texts;
    for (int i = 0; i < 5; ++i) {
        const QRegularExpressionMatch match = stamp.match(QString::fromLocal8Bit(lines[i]));
        ASSERT_TRUE(match.hasMatch()) << lines[i].toStdString();
        texts << match.captured(1);
    }
    EXPECT_EQ(texts, (QStringList{QStringLiteral("bong "), QStringLiteral("Receive SetMute Message :  true "),
                                   QStringLiteral("Receive ChangeUrl Message :  \"a \\\"b\\\"\\\\c\" "),
                                   QString::fromLocal8Bit(QStringLiteral("页码变化 false ").toLocal8Bit()),
                                   QStringLiteral("Receive ChangeUrl Message :  \"a\\tb\\u0001\" ")}))
        << "non-printable characters escaped";
    EXPECT_TRUE(lines[5].isEmpty());
}

TEST(PlayerLog, OpeningSweepsRunsOfEightOrMoreDaysOldestFirstUntilAYoungerOne)
{
    QTemporaryDir root(zvtest::privateRoot() + QStringLiteral("/sweep-XXXXXX"));
    const QString folder = root.path();
    makeAged(folder + QStringLiteral("/log_a.txt"), 10);
    makeAged(folder + QStringLiteral("/log_b.txt"), 9);
    makeAged(folder + QStringLiteral("/log_c.txt"), 2);
    makeAged(folder + QStringLiteral("/log_d.txt"), 7);
    // Older than the young one, but the sweep stopped before it.
    makeAged(folder + QStringLiteral("/log_e.txt"), 1);
    QDir(folder).mkdir(QStringLiteral("keep"));
    makeAged(folder + QStringLiteral("/keep/inner.txt"), 30);
    ZFileLogger logger(folder);
    QStringList left = QDir(folder).entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(left, (QStringList{QStringLiteral("log_c.txt"), QStringLiteral("log_d.txt"), QStringLiteral("log_e.txt")}));
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/keep/inner.txt"))) << "sub-folders are not swept";
}

// Age counts in calendar days, not in 24-hour spans: the last second of the day eight days back
// is old enough, the first second of the day seven days back is not, though more than seven
// times 24 hours lie behind it.
TEST(PlayerLog, TheSweepCountsCalendarDays)
{
    QTemporaryDir root(zvtest::privateRoot() + QStringLiteral("/days-XXXXXX"));
    const QString folder = root.path();
    const QDate today = QDate::currentDate();
    makeAt(folder + QStringLiteral("/log_late.txt"), QDateTime(today.addDays(-8), QTime(23, 59, 59)));
    makeAt(folder + QStringLiteral("/log_early.txt"), QDateTime(today.addDays(-7), QTime(0, 0, 1)));
    ZFileLogger logger(folder);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("log_early.txt")});
}

TEST(PlayerLog, ALoggerWithoutAFolderWritesNothing)
{
    ZFileLogger logger{QString()};
    EXPECT_EQ(ZFileLogger::current(), &logger);
    EXPECT_TRUE(logger.path().isEmpty());
    writeLog("nowhere");
    ZFileLogger::current()->write(QStringLiteral("nowhere either"));
}
