// The self-test's random source against the C library's generator, and the folder walk on a real
// tree.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <climits>

#include "surfaces/selftest/zautomatictestingdlg.h"
#include "surfaces/selftest/zselftestrandom.h"

namespace {

using Seed = ZSelfTestRandom::Seed;

Seed seedOf(unsigned long long high, unsigned long long low)
{
    return (Seed(high) << 64) | Seed(low);
}

class RandomSource : public ::testing::Test
{
protected:
    void SetUp() override { saved = ZSelfTestRandom::seed(); }
    void TearDown() override
    {
        ZSelfTestRandom::setTickSource({});
        ZSelfTestRandom::setSeed(saved);
    }
    Seed saved = 0;
};

TEST_F(RandomSource, EachDrawFollowsTheFormulaOnTheCLibraryGenerator)
{
    // Expected values worked out by another program calling glibc's srand and rand
    const struct
    {
        const char *name;
        Seed seed;
        uint32_t tick;
        int n;
        int result;
        Seed next;
    } cases[] = {
        {"bound 1 is always 0 and still moves the seed", 0, 0, 1, 0, 1804289383},
        {"bound 3", 0, 1000, 3, 2, 1804290383},
        {"a screen height", 12345, 5000, 2160, 1919, 409771199},
        {"the tick and rand sum wraps at 2^32", 0, 0xFFFFFFF0u, 3840, 87, 1804289367},
        {"n * (seed mod m) passes 64 bits", seedOf(1, 7), 42, INT_MAX, 1045618719,
         seedOf(0x7, 0x57e4b1668e897d35ull)},
        {"a large seed for a thousand", Seed(1000000000000000ull), 123456, 1000, 489, 2009355489},
        {"the fraction draw (101)", 0, 250, 101, 80, 1804289633},
        {"bound 0 gives -1 and keeps the seed", 77, 0, 0, -1, 77},
        {"a negative bound gives -1 and keeps the seed", 77, 0, -5, -1, 77},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ZSelfTestRandom::setSeed(c.seed);
        ZSelfTestRandom::setTickSource([t = c.tick] { return t; });
        EXPECT_EQ(ZAutomaticTestingDlg::randomBelow(c.n), c.result);
        EXPECT_TRUE(ZSelfTestRandom::seed() == c.next);
    }
}

TEST_F(RandomSource, AMillionDrawsStayInRangeWithTheRealClock)
{
    const int bounds[] = {1, 2, 5, 60, 101, 2160, 3840, 7680, 60000, INT_MAX};
    int outside = 0;
    for (int i = 0; i < 1000000; ++i) {
        const int n = bounds[i % 10];
        const int r = ZAutomaticTestingDlg::randomBelow(n);
        outside += (r < 0 || r >= n) ? 1 : 0;
    }
    EXPECT_EQ(outside, 0);
}

TEST_F(RandomSource, DrawsWithOneTickStillSpreadOverTheRange)
{
    ZSelfTestRandom::setTickSource([] { return 123u; });
    ZSelfTestRandom::setSeed(0);
    int seen[5] = {};
    for (int i = 0; i < 5000; ++i)
        ++seen[ZAutomaticTestingDlg::randomBelow(5)];
    for (int count : seen)
        EXPECT_GT(count, 500) << "every value comes up";
}

// A/{B/{C}, D}, every folder holding one "<name>.mp4" and one "<name>.txt"
class FolderTree : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        a = root.filePath(QStringLiteral("A"));
        for (const char *folder : {"A", "A/B", "A/B/C", "A/D"}) {
            const QString path = root.filePath(QLatin1String(folder));
            ASSERT_TRUE(QDir().mkpath(path));
            const QString name = QFileInfo(path).fileName();
            for (const QString &suffix : {QStringLiteral(".mp4"), QStringLiteral(".txt")}) {
                QFile file(path + QLatin1Char('/') + name + suffix);
                ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            }
        }
    }
    static QStringList names(const QFileInfoList &list)
    {
        QStringList out;
        for (const QFileInfo &info : list)
            out << info.fileName();
        return out;
    }
    QTemporaryDir root;
    QString a;
};

TEST_F(FolderTree, FoldersInPreOrderAndFilesSubFoldersFirst)
{
    EXPECT_EQ(names(ZAutomaticTestingDlg::listFolderTree(a, true, {QStringLiteral("*.mp4")})),
              (QStringList{"B", "C", "D"}));
    EXPECT_EQ(names(ZAutomaticTestingDlg::listFolderTree(a, false, {QStringLiteral("*.mp4")})),
              (QStringList{"C.mp4", "B.mp4", "D.mp4", "A.mp4"}));
    // Two filters: each folder's own matches in name order, still the sub-folders' first
    EXPECT_EQ(names(ZAutomaticTestingDlg::listFolderTree(a, false, {QStringLiteral("*.mp4"), QStringLiteral("*.txt")})),
              (QStringList{"C.mp4", "C.txt", "B.mp4", "B.txt", "D.mp4", "D.txt", "A.mp4", "A.txt"}));
    // The full paths lead into the tree
    const QFileInfoList files = ZAutomaticTestingDlg::listFolderTree(a, false, {QStringLiteral("*.mp4")});
    ASSERT_EQ(files.size(), 4);
    EXPECT_EQ(files.first().absoluteFilePath(), QDir(a).filePath(QStringLiteral("B/C/C.mp4")));
}

TEST_F(FolderTree, MissingOrEmptyFoldersGiveNothing)
{
    EXPECT_TRUE(ZAutomaticTestingDlg::listFolderTree(root.filePath(QStringLiteral("gone")), false, {"*.mp4"}).isEmpty());
    EXPECT_TRUE(ZAutomaticTestingDlg::listFolderTree(QString(), true, {"*.mp4"}).isEmpty());
    EXPECT_TRUE(ZAutomaticTestingDlg::listFolderTree(QDir(a).filePath(QStringLiteral("B/C")), true, {"*.mp4"}).isEmpty());
    EXPECT_TRUE(ZAutomaticTestingDlg::listFolderTree(a, false, {QStringLiteral("*.png")}).isEmpty());
}

} // namespace
