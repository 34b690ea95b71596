// Paths that are no project documents: a FIFO, a device and a file over the size limit are refused
// without being opened (a FIFO would hold the reader for good). Saves that fail or are cut short:
// a full disk (the temporary file on /dev/full) says why, logs
// it and keeps the old file and the change; a save process killed with SIGKILL at any moment leaves
// the old or the new document whole, and the temporary file it left goes at the next open.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdio>

#include "projecttestutil.h"
#include "model/project/document/st_videorecordstru.h"
#include "base/core/zlogmsgmanage.h"
#include "model/project/document/zprojectfile.h"
#include "model/project/document/zprojectmanager.h"
#include "model/project/document/zvideorecordmanager.h"
#include "zvtestenv.h"

namespace {

QByteArray savedBytes(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A document of about a megabyte whose root carries its version number.
ZDataPack versionedDocument(int version)
{
    ZDataPack root;
    root.setName(QStringLiteral("Project"));
    root.setValue(QStringLiteral("version_number"), version);
    for (int g = 0; g < 40; ++g) {
        ZDataPack group;
        group.setName(QStringLiteral("group"));
        for (int i = 0; i < 100; ++i) {
            ZDataPack file;
            file.setName(QStringLiteral("file"));
            file.setValue(QStringLiteral("path"), QStringLiteral("/media/show/clip-%1-%2-%3.mp4").arg(version).arg(g).arg(i));
            file.setValue(QStringLiteral("resourceid"), QStringLiteral("{media-%1-%2}").arg(g).arg(i));
            group.appendChild(file);
        }
        root.appendChild(group);
    }
    return root;
}

// The child: saves version after version of the document named by ZV_SAVE_TARGET as the program
// saves (temporary file, then one rename), telling the parent each one that is done.
int saveForever()
{
    const QString target = qEnvironmentVariable("ZV_SAVE_TARGET");
    for (int version = 1;; ++version) {
        if (!ZProjectFile::writeDocument(versionedDocument(version), {}, QFileInfo(target).absolutePath(), target))
            return 3;
        std::printf("saved %d\n", version);
        std::fflush(stdout);
    }
}

const zvtest::ChildRole saverRole("project-saver", saveForever);

} // namespace

TEST(ProjectFileLimits, FifosDevicesAndOversizedFilesAreRefusedWithoutBeingRead)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString fifo = folder.filePath(QStringLiteral("pipe.Vox"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString device = folder.filePath(QStringLiteral("zero.Vox"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), device));
    // A whole project head, then a hole up to one byte past the limit
    const QString huge = folder.filePath(QStringLiteral("huge.Vox"));
    {
        QFile file(huge);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<?xml version=\"1.0\"?>\n<Project project_version=\"3.9\" project_type=\"1\"/>\n");
        ASSERT_TRUE(file.resize(ZProjectFile::MaxDocumentBytes + 1));
    }
    for (const QString &path : {fifo, device, huge}) {
        SCOPED_TRACE(qPrintable(path));
        EXPECT_FALSE(ZProjectFile::readProblem(path).isEmpty());
        bool ok = true;
        EXPECT_EQ(ZProjectFile::readDocument(path, &ok).childCount(), 0);
        EXPECT_FALSE(ok);
    }
    EXPECT_TRUE(ZProjectFile::readProblem(huge).contains(QStringLiteral("more than the 64 MB"))) << qPrintable(ZProjectFile::readProblem(huge));
    // The start page asks these of every recent project
    EXPECT_TRUE(ZProjectManager::readRootAttributes(fifo).isEmpty());
    EXPECT_TRUE(ZProjectManager::readRootAttributes(device).isEmpty());
    EXPECT_TRUE(ZProjectManager::coverImageOf(fifo).isNull());
    // A file at the limit is read
    ASSERT_TRUE(QFile::resize(huge, ZProjectFile::MaxDocumentBytes));
    EXPECT_TRUE(ZProjectFile::readProblem(huge).isEmpty());
}

TEST(ProjectSaveKill, ASaveKilledAtAnyMomentLeavesTheOldOrTheNewDocumentWhole)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString target = folder.filePath(QStringLiteral("show.Vox"));
    ASSERT_TRUE(ZProjectFile::writeDocument(versionedDocument(0), {}, folder.path(), target));
    QRandomGenerator random(58);
    int leftTemporary = 0;
    // Rounds until three kills landed inside a save (its temporary file begun), at most 30
    for (int round = 0; round < 30 && leftTemporary < 3; ++round) {
        SCOPED_TRACE(round);
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("ZV_TEST_CHILD"), QStringLiteral("project-saver"));
        environment.insert(QStringLiteral("ZV_SAVE_TARGET"), target);
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(), QStringList());
        ASSERT_TRUE(child.waitForStarted(10000));
        // At least one whole save, then a kill somewhere inside one of the next
        QByteArray told;
        ASSERT_TRUE(zvtest::waitUntil([&] { return (told += child.readAllStandardOutput()).contains("saved 1\n"); }, 60000))
            << child.readAllStandardError().constData();
        QThread::msleep(random.bounded(120));
        ::kill(pid_t(child.processId()), SIGKILL);
        ASSERT_TRUE(child.waitForFinished(10000));
        told += child.readAllStandardOutput();
        const QList<QByteArray> lines = told.trimmed().split('\n');
        const int last = lines.last().mid(6).toInt();

        // Whole: it reads to its end, and it is the last save told or the one under way
        bool ok = false;
        const ZDataPack read = ZProjectFile::readDocument(target, &ok);
        ASSERT_TRUE(ok) << "the document is not whole after a kill";
        const int version = read.value(QStringLiteral("version_number")).toInt();
        EXPECT_TRUE(version == last || version == last + 1) << version << " after " << last;
        EXPECT_EQ(read.childCount(), 40);
        if (ZProjectFile::removeStaleTemporary(target))
            ++leftTemporary;
        EXPECT_FALSE(QFileInfo::exists(target + ZProjectFile::temporarySuffix()));
    }
    EXPECT_GT(leftTemporary, 0) << "no kill landed inside a save";
}

class ProjectSaveFailure : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        projecttest::plainProgramSettings(ZConfiger::instance());
    }
    void TearDown() override
    {
        projects->closeWithoutAsking();
        projects->setProjectState(ZProjectManager::NoProject);
    }
    static void changeProject()
    {
        ZVideoRecordManager::instance()->settings()->fps += 1;
    }
    QTemporaryDir folder;
    ZProjectManager *projects = ZProjectManager::instance();
};

TEST_F(ProjectSaveFailure, AFullDiskSaysWhyLogsItKeepsTheOldFileAndTheChange)
{
    const QString file = folder.filePath(QStringLiteral("show.Vox"));
    projects->newProject(file, QStringLiteral("空白工程"));
    changeProject();
    ASSERT_TRUE(projects->saveProject());
    const QByteArray before = savedBytes(file);
    ASSERT_FALSE(before.isEmpty());

    // The save's temporary file lands on a disk with no room left
    const QString temporary = file + ZProjectFile::temporarySuffix();
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/full"), temporary));
    changeProject();
    {
        projecttest::TipAnswerer answerer;
        EXPECT_FALSE(projects->saveProject());
        ASSERT_EQ(answerer.seen.size(), 1);
        EXPECT_TRUE(answerer.seen.first().startsWith(QStringLiteral("保存工程|工程未能保存："))) << qPrintable(answerer.seen.first());
        EXPECT_TRUE(answerer.seen.first().contains(QStringLiteral("No space left on device"))) << qPrintable(answerer.seen.first());
    }
    QStringList logged;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            logged.clear();
            for (const ZLogMsgInfoPtr &entry : ZLogMsgManage::instance()->entries())
                if (entry->text.contains(QStringLiteral("工程未能保存")) && entry->text.contains(QStringLiteral("No space left")))
                    logged << entry->text;
            return !logged.isEmpty();
        },
        3000));
    EXPECT_EQ(savedBytes(file), before) << "the old file stays";
    EXPECT_TRUE(projects->hasUnsavedChanges()) << "the change is kept for the next save";
    EXPECT_FALSE(QFileInfo(temporary).isSymLink() || QFileInfo::exists(temporary)) << "nothing is left beside the file";

    // Room again: the next save writes the change
    EXPECT_TRUE(projects->saveProject());
    EXPECT_NE(savedBytes(file), before);
    EXPECT_FALSE(projects->hasUnsavedChanges());
}
