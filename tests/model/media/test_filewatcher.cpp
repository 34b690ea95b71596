// The file watcher on real file-system events: files that go and come back, counted tracking,
// a removed folder, clearing.
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "model/media/zfilewatcher.h"
#include "zvtestenv.h"

namespace {

class FileWatcher : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        ASSERT_TRUE(QDir(root.path()).mkpath("clips"));
        folder = QDir(root.path()).absoluteFilePath("clips");
        file = folder + "/a.mp4";
        ASSERT_TRUE(write(file));
    }
    static bool write(const QString &path)
    {
        QFile out(path);
        return out.open(QIODevice::WriteOnly) && out.write("data") == 4;
    }
    // The reports of one path, in order.
    static QList<bool> reportsOf(const QSignalSpy &spy, const QString &path)
    {
        QList<bool> list;
        for (const QList<QVariant> &args : spy) {
            if (args.at(0).toString() == path)
                list << args.at(1).toBool();
        }
        return list;
    }

    QTemporaryDir root;
    QString folder;
    QString file;
    ZFileWatcher watcher;
};

} // namespace

TEST_F(FileWatcher, WatchesFoldersAndTheirParentsOnly)
{
    watcher.addPath(file, false);
    const QStringList watched = watcher.watchedFolders();
    EXPECT_TRUE(watched.contains(folder));
    EXPECT_TRUE(watched.contains(QDir(root.path()).absolutePath()));
    EXPECT_FALSE(watched.contains(file));
}

TEST_F(FileWatcher, AFileThatGoesAndComesBackIsReported)
{
    QSignalSpy changed(&watcher, &ZFileWatcher::fileChanged);
    watcher.addPath(file, false);
    watcher.addPath(file, false);
    watcher.removePath(file);
    EXPECT_EQ(watcher.trackCount(file), 1) << "added twice, removed once: still tracked";

    ASSERT_TRUE(QFile::remove(file));
    ASSERT_TRUE(zvtest::waitUntil([&] { return reportsOf(changed, file) == QList<bool>{false}; }, 10000));
    ASSERT_TRUE(write(file));
    ASSERT_TRUE(zvtest::waitUntil([&] { return reportsOf(changed, file) == (QList<bool>{false, true}); }, 10000));

    watcher.removePath(file);
    EXPECT_EQ(watcher.trackCount(file), 0);
    ASSERT_TRUE(QFile::remove(file));
    watcher.slotDirectoryChanged(folder);
    EXPECT_EQ(reportsOf(changed, file), (QList<bool>{false, true})) << "no longer reported";
    EXPECT_TRUE(watcher.watchedFolders().contains(folder)) << "its folder stays watched";
}

TEST_F(FileWatcher, ARemovedFolderIsNoticedThroughItsParent)
{
    QSignalSpy changed(&watcher, &ZFileWatcher::fileChanged);
    watcher.addPath(file, false);
    ASSERT_TRUE(QDir(folder).removeRecursively());
    ASSERT_TRUE(zvtest::waitUntil([&] { return reportsOf(changed, file) == QList<bool>{false}; }, 10000));
    ASSERT_TRUE(QDir(root.path()).mkpath("clips"));
    ASSERT_TRUE(write(file));
    ASSERT_TRUE(zvtest::waitUntil([&] { return reportsOf(changed, file) == (QList<bool>{false, true}); }, 10000))
        << "the restored folder is seen through its parent";
}

TEST_F(FileWatcher, PathsAreKeyedAbsoluteAndClearForgetsEverything)
{
    QSignalSpy changed(&watcher, &ZFileWatcher::fileChanged);
    const QString relative = QDir::current().relativeFilePath(file);
    watcher.addPath(relative, false);
    EXPECT_EQ(watcher.trackCount(file), 1);
    watcher.removePath(relative);
    EXPECT_EQ(watcher.trackCount(file), 0) << "removed under the same absolute key";

    watcher.addPath(file, false);
    watcher.clear();
    EXPECT_TRUE(watcher.watchedFolders().isEmpty());
    EXPECT_EQ(watcher.trackCount(file), 0);
    ASSERT_TRUE(QFile::remove(file));
    watcher.slotDirectoryChanged(folder);
    EXPECT_TRUE(changed.isEmpty());
}

TEST_F(FileWatcher, CheckingADriveRechecksEverythingUnderIt)
{
    QSignalSpy changed(&watcher, &ZFileWatcher::fileChanged);
    watcher.addPath(file, false);
    watcher.watchDirectory(folder);
    // No event loop in between: only the drive check reports it.
    ASSERT_TRUE(QFile::remove(file));
    watcher.checkDrive(root.path());
    EXPECT_EQ(reportsOf(changed, file), QList<bool>{false});
    watcher.checkDrive(root.path() + "/nothing here");
    EXPECT_EQ(changed.count(), 1);
}

// In a batch (a library being read) each folder is looked at once; every file still has the state
// it has on disk, and a folder made after the batch is looked at again by the next one.
TEST_F(FileWatcher, ABatchKnowsEachFilesStateAndTheNextBatchLooksAgain)
{
    const QString missing = folder + "/b.mp4";
    const QString gone = QDir(root.path()).absoluteFilePath("gone");
    const QString inGone = gone + "/c.mp4";
    QSignalSpy changed(&watcher, &ZFileWatcher::fileChanged);
    watcher.beginBatch();
    watcher.beginBatch(); // nested: the outer end closes the batch
    watcher.addPath(file, false);
    watcher.addPath(missing, false);
    watcher.addPath(inGone, false);
    watcher.endBatch();
    watcher.addPath(file, false);
    watcher.endBatch();
    EXPECT_EQ(watcher.trackCount(file), 2);
    EXPECT_TRUE(watcher.watchedFolders().contains(folder));
    EXPECT_FALSE(watcher.watchedFolders().contains(gone));

    // A re-check finds every state as it was taken: nothing to report
    watcher.checkDrive(file);
    EXPECT_TRUE(changed.isEmpty());

    ASSERT_TRUE(write(missing));
    ASSERT_TRUE(QDir(root.path()).mkpath("gone"));
    ASSERT_TRUE(write(inGone));
    watcher.beginBatch();
    watcher.addPath(gone + "/d.mp4", false);
    watcher.endBatch();
    EXPECT_TRUE(watcher.watchedFolders().contains(gone)) << "the folder made since is looked at again";
    watcher.checkDrive(file);
    EXPECT_EQ(reportsOf(changed, missing), QList<bool>({true}));
    EXPECT_EQ(reportsOf(changed, inGone), QList<bool>({true}));
    EXPECT_TRUE(reportsOf(changed, file).isEmpty());
}

// A batch's files are tracked once the event loop turns after it (their folders watched in one
// call); a file removed before that is taken back, and a question tracks them at once.
TEST_F(FileWatcher, ABatchsFilesAreTrackedWhenTheEventLoopTurnsAfterIt)
{
    const QString other = folder + "/b.mp4";
    ASSERT_TRUE(write(other));
    watcher.beginBatch();
    watcher.addPath(file, false);
    watcher.addPath(other, false);
    watcher.addPath(other, false);
    watcher.endBatch();
    EXPECT_EQ(watcher.pendingCount(), 3) << "nothing tracked on the batch's own path";
    watcher.removePath(other);
    ASSERT_TRUE(zvtest::waitUntil([this] { return watcher.pendingCount() == 0; }, 10000));
    EXPECT_TRUE(watcher.watchedFolders().contains(folder));
    EXPECT_TRUE(watcher.watchedFolders().contains(QDir(root.path()).absolutePath()));
    EXPECT_EQ(watcher.trackCount(file), 1);
    EXPECT_EQ(watcher.trackCount(other), 1) << "added twice, taken back once";

    // Tracked as they were: the file that goes is reported
    QSignalSpy changed(&watcher, &ZFileWatcher::fileChanged);
    ASSERT_TRUE(QFile::remove(file));
    ASSERT_TRUE(zvtest::waitUntil([&] { return reportsOf(changed, file) == QList<bool>({false}); }, 10000));

    // Asked before the loop turns: the answer counts the batch's files
    const QString third = folder + "/c.mp4";
    watcher.beginBatch();
    watcher.addPath(third, false);
    watcher.endBatch();
    EXPECT_EQ(watcher.trackCount(third), 1);
    EXPECT_EQ(watcher.pendingCount(), 0);

    // Dropped before the loop turns (a project that closes): nothing is tracked later
    const QString fourth = folder + "/d.mp4";
    watcher.beginBatch();
    watcher.addPath(fourth, false);
    watcher.endBatch();
    watcher.dropPending();
    EXPECT_EQ(watcher.pendingCount(), 0);
    EXPECT_EQ(watcher.trackCount(fourth), 0);

    // Cleared before the loop turns: nothing is tracked later
    watcher.beginBatch();
    watcher.addPath(other, false);
    watcher.endBatch();
    watcher.clear();
    EXPECT_EQ(watcher.pendingCount(), 0);
    EXPECT_EQ(watcher.trackCount(other), 0);
}
