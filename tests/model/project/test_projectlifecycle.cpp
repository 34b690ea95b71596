#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

#include "projecttestutil.h"
#include "platform/zconfig/zconfiger.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmediaitembase.h"
#include "model/media/zmediamanager.h"
#include "model/project/document/zproject.h"
#include "model/project/document/zprojectfile.h"
#include "model/project/document/zprojectmanager.h"
#include "model/project/document/zprojectrecorder.h"
#include "base/core/zoperatorquestion.h"
#include "base/core/zreadywait.h"
#include "base/core/zsafeobjectregistry.h"
#include "model/project/document/st_videorecordstru.h"
#include "model/show/zswitchdetector.h"
#include "actions/user/zusercallerimpl.h"
#include "model/project/document/zvideorecordmanager.h"
#include "model/project/schedule/zscheduledmanager.h"
#include "base/core/zlogmsgmanage.h"
#include "zvgroupmaster.h"
#include "zvtestenv.h"
#include "zvsettingschange.h"
#include "zvswitchmessages.h"

#include <QTest>
#include <sys/stat.h>

namespace {

using Button = ZFrameDialog::StandardButton;

} // namespace

class ProjectLifeCycle : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        projecttest::plainProgramSettings(config);
        config->setConfigValue(QStringLiteral("AutoBackupInterval"), 5);
    }
    void TearDown() override
    {
        projects->closeWithoutAsking();
        projects->setProjectState(ZProjectManager::NoProject);
    }

    QString path(const QString &name) const { return folder.filePath(name); }

    // A new project, written once so that it has a file.
    QString savedProject(const QString &name = QStringLiteral("show.Vox"))
    {
        projects->newProject(path(name), QStringLiteral("空白工程"));
        changeProject();
        EXPECT_TRUE(projects->saveProject());
        return path(name);
    }

    // Changes what the project writes (the recording settings' frame rate).
    void changeProject(int fps = 0)
    {
        const QSharedPointer<st_VideoRecordStru> record = ZVideoRecordManager::instance()->settings();
        record->fps = fps ? fps : record->fps + 1;
    }

    static void writeBytes(const QString &file, const QByteArray &bytes)
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    static QByteArray contents(const QString &file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir folder;
    ZConfiger *config = ZConfiger::instance();
    ZProjectManager *projects = ZProjectManager::instance();
};

TEST_F(ProjectLifeCycle, OpenRefusesEmptyMissingAndBackupFiles)
{
    const struct
    {
        const char *name;
        QString file;
        QStringList tips;
    } cases[] = {
        {"empty path", QString(), {}},
        {"missing file", path(QStringLiteral("gone.Vox")), {QStringLiteral("打开工程|工程文件已被删除！")}},
        {"backup file", path(ZProject::backupFileName()), {QStringLiteral("提示|备份工程，无法打开！")}},
    };
    QFile backup(path(ZProject::backupFileName()));
    ASSERT_TRUE(backup.open(QIODevice::WriteOnly));
    backup.close();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        projecttest::TipAnswerer answerer;
        EXPECT_FALSE(projects->openProject(c.file));
        EXPECT_EQ(answerer.seen, c.tips);
        EXPECT_EQ(answerer.shapes, c.tips.isEmpty() ? QStringList() : QStringList{"Ok|Ok"});
        EXPECT_EQ(projects->currentProject(), nullptr);
    }
}

// The scheduler set to start (its box ticked, then the program restarted): the reopened project's
// tasks are checked, also on a host of no group (device role 0, the default), and one that comes
// due opens its pre-plan
TEST_F(ProjectLifeCycle, AReopenedProjectsTasksAreCheckedWhenTheSchedulerIsSetToStart)
{
    ZScheduledManager *scheduler = ZScheduledManager::instance();
    scheduler->onStart(Qt::Unchecked);
    config->setConfigValue(QStringLiteral("ZorvaneDeviceRole"), 0);
    const QDateTime due(QDate(2026, 3, 2), QTime(18, 0));
    projects->newProject(path(QStringLiteral("evening.Vox")), QStringLiteral("空白工程"));
    st_ScheduledTaskStru task;
    task.name = QStringLiteral("晚场");
    task.content = QStringLiteral("播放预案");
    task.execTime = due;
    task.resourceId = QStringLiteral("{evening}");
    st_ScheduledTaskRowStru row;
    row.fromTask(task);
    scheduler->addTask(row);
    changeProject();
    ASSERT_TRUE(projects->saveProject());
    ASSERT_FALSE(scheduler->isChecking());
    projects->closeWithoutAsking();
    // Not set to start: the reopened project's tasks wait
    ASSERT_TRUE(projects->openProject(path(QStringLiteral("evening.Vox"))));
    ASSERT_EQ(scheduler->tasks().size(), 1);
    EXPECT_FALSE(scheduler->isChecking());
    projects->closeWithoutAsking();

    config->setConfigValue(QStringLiteral("autoStart"), 1);
    scheduler->setClock([due] { return due; });
    projecttest::MessageLog opened({1006});
    ASSERT_TRUE(projects->openProject(path(QStringLiteral("evening.Vox"))));
    ASSERT_EQ(scheduler->tasks().size(), 1);
    EXPECT_TRUE(scheduler->isChecking());
    EXPECT_TRUE(zvtest::waitUntil([&] { return !opened.ids.isEmpty(); }, 15000));
    EXPECT_EQ(opened.ids, QList<int>{1006});
    EXPECT_EQ(opened.bytes, QList<QByteArray>{"{evening}"});

    scheduler->onStart(Qt::Unchecked);
    scheduler->setClock({});
}

TEST_F(ProjectLifeCycle, NewSaveAndOpenSendTheirMessagesInOrder)
{
    projecttest::MessageLog log({1151, 1153, 1158, 1159, 1160});
    projects->newProject(path(QStringLiteral("show.Vox")), QStringLiteral("空白工程"));
    EXPECT_EQ(log.ids, (QList<int>{1151, 1158}));
    ASSERT_TRUE(projects->isProjectOpen());
    const QString guid = projects->projectGuid();
    EXPECT_TRUE(ZProjectManager::isProjectGuid(guid));
    EXPECT_EQ(ZSafeObjectRegistry::instance()->find(guid), projects->currentProject());
    // Not written until saved.
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("show.Vox"))));

    EXPECT_TRUE(projects->saveProject());
    const QMap<QString, QString> root = ZProjectManager::readRootAttributes(path(QStringLiteral("show.Vox")));
    EXPECT_EQ(root.value(QStringLiteral("project_version")), QStringLiteral("3.9"));
    EXPECT_EQ(root.value(QStringLiteral("guid")), guid);
    EXPECT_EQ(root.value(QStringLiteral("project_type")), QStringLiteral("0"));
    EXPECT_EQ(ZProjectFile::readDocument(path(QStringLiteral("show.Vox"))).childCount(), 12);
    // An unchanged project is not written again.
    EXPECT_FALSE(projects->saveProject());

    log.ids.clear();
    log.texts.clear();
    ASSERT_TRUE(projects->openProject(path(QStringLiteral("show.Vox"))));
    EXPECT_EQ(log.ids, (QList<int>{1159, 1160, 1153, 1158}));
    EXPECT_EQ(log.texts.mid(0, 2), (QStringList{guid, guid}));
    EXPECT_EQ(projects->projectGuid(), guid);
    EXPECT_EQ(projects->projectFolder(), ZProjectManager::dataFolderFor(guid));
    // What was read is what would be written: no question on close, nothing written.
    EXPECT_FALSE(projects->hasUnsavedChanges());
    QVector<st_RecentProjectStru> recent;
    ZProjectRecorder::instance()->projects(recent);
    ASSERT_FALSE(recent.isEmpty());
    EXPECT_EQ(recent.first().path, path(QStringLiteral("show.Vox")));
}

// The open does not wait for its library's probes: they count as pending when it returns and
// run once the event loop turns
TEST_F(ProjectLifeCycle, TheLibrarysProbesRunOnceTheOpenIsOver)
{
    projects->newProject(path(QStringLiteral("probes.Vox")), QStringLiteral("空白工程"));
    ZMediaManager *media = ZMediaManager::instance();
    ZMediaGroup *library = media->topGroup(ZMediaManager::MediaGroupType);
    ASSERT_NE(library, nullptr);
    const QString guid = ZSafeObjectRegistry::createGuid();
    ASSERT_NE(media->createFileItem(library, guid, 1, path(QStringLiteral("missing.mp4"))), nullptr);
    ASSERT_TRUE(zvtest::waitUntil([media] { return media->pendingInits() == 0; }, 10000));
    ASSERT_TRUE(projects->saveProject());
    projects->closeWithoutAsking();

    ASSERT_TRUE(projects->openProject(path(QStringLiteral("probes.Vox"))));
    auto *item = dynamic_cast<ZMediaItemBase *>(ZSafeObjectRegistry::instance()->find(guid));
    ASSERT_NE(item, nullptr);
    EXPECT_GE(media->pendingInits(), 1);
    EXPECT_NE(item->sourceState(), 6) << "not probed during the open";
    ASSERT_TRUE(zvtest::waitUntil([media] { return media->pendingInits() == 0; }, 10000));
    EXPECT_EQ(item->sourceState(), 6) << "a missing file, probed after the open";
}

TEST_F(ProjectLifeCycle, TwoOpensInARowSaveTheFirstWithoutAsking)
{
    const QString first = savedProject(QStringLiteral("first.Vox"));
    projects->closeWithoutAsking();
    const QString second = savedProject(QStringLiteral("second.Vox"));
    projects->closeWithoutAsking();
    ASSERT_TRUE(projects->openProject(first));
    changeProject(77);
    projecttest::TipAnswerer answerer;
    ASSERT_TRUE(projects->openProject(second));
    EXPECT_TRUE(answerer.seen.isEmpty());
    EXPECT_TRUE(contents(first).contains("fps=\"77\""));
}

// The open does not wait for the recent list's store: the list holds the project at once, the
// store once the recorder's write is done
TEST_F(ProjectLifeCycle, AnOpenedProjectIsFirstInTheRecentListAndItsStore)
{
    const QString first = savedProject(QStringLiteral("first.Vox"));
    projects->closeWithoutAsking();
    const QString second = savedProject(QStringLiteral("second.Vox"));
    projects->closeWithoutAsking();
    ASSERT_TRUE(projects->openProject(first));
    ZProjectRecorder *recorder = ZProjectRecorder::instance();
    QVector<st_RecentProjectStru> recent;
    recorder->projects(recent);
    ASSERT_GE(recent.size(), 2);
    EXPECT_EQ(recent.at(0).path, first);
    EXPECT_EQ(recent.at(1).path, second);
    recorder->waitForWrites();
    QSettings store(QSettings::NativeFormat, QSettings::UserScope, ZProjectRecorder::organisationName(),
                    QStringLiteral("Projects"));
    EXPECT_EQ(store.value(QStringLiteral("project 0/path")).toString(), first);
    EXPECT_EQ(store.value(QStringLiteral("project 1/path")).toString(), second);
    EXPECT_EQ(store.value(QStringLiteral("project 0/name")).toString(), QStringLiteral("first.Vox"));
}

TEST_F(ProjectLifeCycle, CloseAsksOnlyForAChangedProject)
{
    const QString file = savedProject();
    const QByteArray written = contents(file);
    const struct
    {
        const char *name;
        bool ask;
        bool unattended;
        QString exeName;
        QList<Button> answers;
        bool closed;
        int dialogs;
        bool saved;
    } cases[] = {
        {"cancel keeps it open", true, false, "Vox", {ZFrameDialog::Cancel}, false, 1, false},
        {"no closes unsaved", true, false, "Vox", {ZFrameDialog::No}, true, 1, false},
        {"yes saves", true, false, "Vox", {ZFrameDialog::Yes}, true, 1, true},
        {"unattended closes unsaved", true, true, "Vox", {}, true, 0, false},
        {"without asking it saves", false, false, "Vox", {}, true, 0, true},
        {"the display program never saves", false, false, "Display", {}, true, 0, false},
        {"nor asks", true, false, "Display", {}, true, 0, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(file, written);
        ASSERT_TRUE(projects->openProject(file));
        changeProject(60);
        config->setConfigValue(QStringLiteral("Unattended"), c.unattended);
        config->setConfigValue(QStringLiteral("ExeName"), c.exeName);
        projecttest::TipAnswerer answerer(c.answers);
        EXPECT_EQ(projects->closeProject(c.ask), c.closed);
        EXPECT_EQ(answerer.seen.size(), c.dialogs);
        if (c.dialogs) {
            EXPECT_EQ(answerer.seen.first(), QStringLiteral("保存工程|是否保存工程?"));
            EXPECT_EQ(answerer.shapes.first(), QStringLiteral("Yes,No,Cancel|Yes"));
        }
        EXPECT_EQ(contents(file).contains("fps=\"60\""), c.saved);
        EXPECT_EQ(projects->currentProject() == nullptr, c.closed);
        config->setConfigValue(QStringLiteral("Unattended"), false);
        config->setConfigValue(QStringLiteral("ExeName"), QStringLiteral("Vox"));
        projects->closeWithoutAsking();
    }
}

TEST_F(ProjectLifeCycle, UnchangedProjectClosesWithoutQuestion)
{
    const QString file = savedProject();
    ASSERT_TRUE(projects->openProject(file));
    projecttest::TipAnswerer answerer;
    EXPECT_TRUE(projects->closeProject(true));
    EXPECT_TRUE(answerer.seen.isEmpty());
}

TEST_F(ProjectLifeCycle, OlderExtensionIsSavedAsVoxUnderANewGuid)
{
    const QString vox = savedProject(QStringLiteral("old.Vox"));
    projects->closeWithoutAsking();
    const QString pel = path(QStringLiteral("old.Pel"));
    ASSERT_TRUE(QFile::rename(vox, pel));
    ASSERT_TRUE(projects->openProject(pel));
    const QString oldGuid = projects->projectGuid();
    EXPECT_EQ(projects->upgradedProjectPath(), qMakePair(true, vox));
    EXPECT_TRUE(projects->closeProject(false));
    ASSERT_TRUE(QFileInfo::exists(vox));
    EXPECT_TRUE(QFileInfo::exists(pel));
    const QString newGuid = ZProjectManager::readRootAttributes(vox).value(QStringLiteral("guid"));
    EXPECT_NE(newGuid, oldGuid);
    EXPECT_TRUE(ZProjectManager::isProjectGuid(newGuid));
    EXPECT_TRUE(QFileInfo(ZConfiger::getAppDataPath() + QStringLiteral("/Project/") + newGuid).isDir());
}

TEST_F(ProjectLifeCycle, UpgradedPathKeepsTheNameAndEndsInVox)
{
    const struct
    {
        QString file;
        bool changed;
        QString result;
    } cases[] = {
        {"show.Vox", false, "show.Vox"},
        {"show.Pel", true, "show.Vox"},
        {"show.vox", true, "show.Vox"},
        {"show.tar.Pel", true, "show.tar.Vox"},
        {"show", true, "show.Vox"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        projects->newProject(path(c.file), QStringLiteral("空白工程"));
        EXPECT_EQ(projects->upgradedProjectPath(), qMakePair(c.changed, path(c.result)));
        projects->closeWithoutAsking();
    }
}

TEST_F(ProjectLifeCycle, RecoveryIsOfferedWhenABackupWasLeft)
{
    const QString file = savedProject();
    const QString guid = projects->projectGuid();
    const QString backupFolder = projects->currentProject()->backupFolder();
    changeProject(42);
    ASSERT_TRUE(projects->currentProject()->backupIfChanged());
    const QString backup = QDir(backupFolder).filePath(ZProject::backupFileName());
    ASSERT_TRUE(QFileInfo::exists(backup));
    EXPECT_TRUE(ZProjectFile::readDocument(backup).childCount() == 12);
    const QByteArray saved = contents(file);
    const QByteArray backedUp = contents(backup);
    // A crash: the document goes without its close sequence removing the backup.
    projects->closeWithoutAsking();
    ASSERT_TRUE(QDir().mkpath(backupFolder + QStringLiteral("/thumbnail")));
    writeBytes(backup, backedUp);

    const struct
    {
        const char *name;
        bool unattended;
        QList<Button> answers;
        QStringList tips;
        bool restored;
        bool backupLeft;
    } cases[] = {
        {"unattended", true, {}, {}, false, true},
        {"no", false, {ZFrameDialog::No}, {"自动恢复|该工程上次未正常关闭，是否自动恢复?"}, false, false},
        {"yes", false, {ZFrameDialog::Yes}, {"自动恢复|该工程上次未正常关闭，是否自动恢复?"}, true, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(file, saved);
        QDir().mkpath(backupFolder);
        writeBytes(backup, backedUp);
        config->setConfigValue(QStringLiteral("Unattended"), c.unattended);
        projecttest::TipAnswerer answerer(c.answers);
        ASSERT_TRUE(projects->openProject(file));
        EXPECT_EQ(answerer.seen, c.tips);
        EXPECT_EQ(answerer.shapes, c.tips.isEmpty() ? QStringList() : QStringList{"Yes,No|Yes"});
        EXPECT_EQ(contents(file).contains("fps=\"42\""), c.restored);
        EXPECT_EQ(QFileInfo(backupFolder).isDir(), c.backupLeft);
        EXPECT_EQ(projects->projectGuid(), guid);
        config->setConfigValue(QStringLiteral("Unattended"), false);
        projects->closeWithoutAsking();
    }
}

// The document puts its questions through the asker the operator flows install; without one it
// shows nothing and answers as unattended: no recovery, the backup kept, a close unsaved.
TEST_F(ProjectLifeCycle, WithoutAnAskerTheDocumentShowsNothingAndActsAsUnattended)
{
    const QString file = savedProject();
    const QString backupFolder = projects->currentProject()->backupFolder();
    changeProject(42);
    ASSERT_TRUE(projects->currentProject()->backupIfChanged());
    const QString backup = QDir(backupFolder).filePath(ZProject::backupFileName());
    const QByteArray saved = contents(file);
    const QByteArray backedUp = contents(backup);
    projects->closeWithoutAsking();
    ASSERT_TRUE(QDir().mkpath(backupFolder + QStringLiteral("/thumbnail")));
    writeBytes(backup, backedUp);

    struct Uninstalled
    {
        ZOperatorAsker product = installOperatorAsker({});
        ~Uninstalled() { installOperatorAsker(product); }
    } uninstalled;
    ASSERT_TRUE(uninstalled.product) << "the operator flows installed the asker at wiring";
    projecttest::TipAnswerer answerer({ZFrameDialog::Yes, ZFrameDialog::Yes});
    ASSERT_TRUE(projects->openProject(file));
    EXPECT_EQ(contents(file), saved) << "not recovered";
    EXPECT_TRUE(QFileInfo::exists(backup)) << "the backup kept";
    changeProject(60);
    EXPECT_TRUE(projects->closeProject(true));
    EXPECT_FALSE(contents(file).contains("fps=\"60\"")) << "closed unsaved";
    EXPECT_FALSE(projects->openProject(path(QStringLiteral("gone.Vox"))));
    EXPECT_TRUE(answerer.seen.isEmpty()) << qPrintable(answerer.seen.join('\n'));
}

// A restarted backup, slave or display host asks nothing: its master's push would wait for the
// answer (and hold the master's operator); it opens the file as it is and keeps the backup.
TEST_F(ProjectLifeCycle, AHostThatFollowsAMasterOpensWithoutTheRecoveryQuestion)
{
    const QString file = savedProject();
    const QString backupFolder = projects->currentProject()->backupFolder();
    changeProject(42);
    ASSERT_TRUE(projects->currentProject()->backupIfChanged());
    const QString backup = QDir(backupFolder).filePath(ZProject::backupFileName());
    const QByteArray saved = contents(file);
    const QByteArray backedUp = contents(backup);
    projects->closeWithoutAsking();

    const struct
    {
        const char *name;
        bool related; // to a master process, as its backup
        int storedRole;
        const char *program;
        const char *storeVersion = ""; // the network settings' numbering of the stored role
    } cases[] = {
        {"a backup related to its master", true, 4, "Vox"},
        {"a slave before its network runs", false, 8, "Vox"},
        {"the display program", false, 0, "Display"},
        {"a backup of an old store before its network runs (2 there)", false, 2, "Vox", "1.0"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(file, saved);
        QDir().mkpath(backupFolder);
        writeBytes(backup, backedUp);
        config->setConfigValue(QStringLiteral("ZorvaneDeviceRole"), c.storedRole);
        config->setConfigValue(QStringLiteral("ExeName"), QString::fromLatin1(c.program));
        config->setConfigValue(QStringLiteral("SDNetworkVersion"), QString::fromLatin1(c.storeVersion));
        std::unique_ptr<ZvGroupMaster> master;
        if (c.related) {
            master = std::make_unique<ZvGroupMaster>(4, 4);
            ASSERT_TRUE(master->ready());
            projects->setProjectState(ZProjectManager::NoProject);
        }
        projecttest::TipAnswerer answerer({ZFrameDialog::No});
        ASSERT_TRUE(projects->openProject(file));
        EXPECT_TRUE(answerer.seen.isEmpty()) << qPrintable(answerer.seen.join('\n'));
        EXPECT_FALSE(contents(file).contains("fps=\"42\"")) << "the file as it is";
        EXPECT_TRUE(QFileInfo(backupFolder).isDir()) << "the backup is kept";
        projects->closeWithoutAsking();
        master.reset();
        projects->setProjectState(ZProjectManager::NoProject);
    }
    config->setConfigValue(QStringLiteral("ZorvaneDeviceRole"), 0);
    config->setConfigValue(QStringLiteral("ExeName"), QStringLiteral("Vox"));
    config->setConfigValue(QStringLiteral("SDNetworkVersion"), QString());
}

TEST_F(ProjectLifeCycle, AutomaticBackupFollowsTheSettings)
{
    config->setConfigValue(QStringLiteral("AutoBackup"), true);
    config->setConfigValue(QStringLiteral("AutoBackupInterval"), 3);
    savedProject();
    ZProject *project = projects->currentProject();
    EXPECT_TRUE(project->isBackupTimerActive());
    EXPECT_EQ(project->backupInterval(), 3 * 60000);

    // Unchanged since the last backup: nothing written.
    EXPECT_TRUE(project->backupIfChanged());
    const QString backup = QDir(project->backupFolder()).filePath(ZProject::backupFileName());
    ASSERT_TRUE(QFile::remove(backup));
    EXPECT_FALSE(project->backupIfChanged());
    EXPECT_FALSE(QFileInfo::exists(backup));
    changeProject();
    EXPECT_TRUE(project->backupIfChanged());
    EXPECT_TRUE(QFileInfo::exists(backup));

    // Switched off: the backup folder goes at once; on again: the timer runs, nothing is written.
    zvtest::changeSettings({{QStringLiteral("AutoBackup"), false}});
    EXPECT_FALSE(project->isBackupTimerActive());
    EXPECT_FALSE(QFileInfo::exists(project->backupFolder()));
    zvtest::changeSettings({{QStringLiteral("AutoBackup"), true}});
    EXPECT_TRUE(project->isBackupTimerActive());
    EXPECT_FALSE(QFileInfo::exists(project->backupFolder()));

    // The close sequence stops the timer and removes the backup.
    EXPECT_TRUE(project->backupIfChanged());
    projects->closeProject(false);
    EXPECT_FALSE(QFileInfo::exists(backup));
}

TEST_F(ProjectLifeCycle, SaveAsMovesTheBackupToTheNewGuid)
{
    config->setConfigValue(QStringLiteral("AutoBackup"), true);
    savedProject();
    const QString oldGuid = projects->projectGuid();
    ASSERT_TRUE(projects->saveProjectAs(path(QStringLiteral("copy.Vox"))));
    const QString newGuid = projects->projectGuid();
    EXPECT_NE(newGuid, oldGuid);
    EXPECT_EQ(ZSafeObjectRegistry::instance()->find(oldGuid), nullptr);
    EXPECT_EQ(ZSafeObjectRegistry::instance()->find(newGuid), projects->currentProject());
    EXPECT_EQ(ZProjectManager::readRootAttributes(path(QStringLiteral("copy.Vox"))).value(QStringLiteral("guid")),
              newGuid);
    EXPECT_TRUE(projects->currentProject()->backupIfChanged());
    EXPECT_TRUE(QFileInfo::exists(ZProjectManager::dataFolderFor(newGuid) + QStringLiteral("/backup/")
                                  + ZProject::backupFileName()));
}

TEST_F(ProjectLifeCycle, ExportWritesARelativeProjectAndKeepsTheDocument)
{
    const QString file = savedProject();
    QTemporaryDir target;
    ZDataPack pack = projects->projectPack();
    ZDataPack group = projecttest::childOf(pack.child(2), QStringLiteral("group"));
    ZDataPack media = projecttest::childOf(group, QStringLiteral("file"));
    media.setValue(QStringLiteral("type"), 1);
    media.setValue(QStringLiteral("path"), target.filePath(QStringLiteral("media/clip.mp4")));
    ASSERT_TRUE(projects->exportProject(target.path(), pack));
    const QString exported = target.filePath(QStringLiteral("Project.Vox"));
    EXPECT_EQ(ZProjectManager::readRootAttributes(exported).value(QStringLiteral("project_type")),
              QStringLiteral("1"));
    EXPECT_TRUE(contents(exported).contains("path=\"media/clip.mp4\""));
    EXPECT_EQ(projects->projectPath(), file);
    EXPECT_EQ(projects->currentProject()->projectType(), 0);
}

TEST_F(ProjectLifeCycle, AFileAppliesItsVolumeAndMuteAndBlackGoesOff)
{
    const QString file = savedProject();
    projects->closeWithoutAsking();
    QByteArray text = contents(file);
    text.replace("volume=\"", "volume=\"37\" old=\"");
    text.replace("mute=\"false\"", "mute=\"true\"");
    text.replace("black=\"false\"", "black=\"true\"");
    writeBytes(file, text);
    projects->newProject(path(QStringLiteral("other.Vox")), QStringLiteral("空白工程"));
    config->setConfigValue(QStringLiteral("RT_BlackOutput"), true);
    projecttest::MessageLog log({2110});
    projecttest::TipAnswerer answerer;
    ASSERT_TRUE(projects->openProject(file)) << answerer.seen.join(';').toStdString();
    EXPECT_EQ(config->getConfigInt(QStringLiteral("Volume")), 37);
    EXPECT_TRUE(config->getConfigBool(QStringLiteral("Mute")));
    EXPECT_FALSE(config->getConfigBool(QStringLiteral("RT_BlackOutput")));
    EXPECT_EQ(log.ids, QList<int>{2110});
    // Written by the end of the open, so that a crash after it keeps them
    QSettings stored(config->settingsFilePath(), QSettings::IniFormat);
    EXPECT_EQ(stored.value(QStringLiteral("Volume")).toInt(), 37);
    EXPECT_TRUE(stored.value(QStringLiteral("Mute")).toBool());
    config->setConfigValue(QStringLiteral("Mute"), false);
}

// The settings an open flips and puts back (the transition length around the default pre-plans,
// the switch detector's flag, the mute that a volume of 0 sets) never replace the settings file
TEST_F(ProjectLifeCycle, OpeningAgainLeavesTheSettingsFileAsItWas)
{
    const QString file = savedProject();
    projects->closeWithoutAsking();
    QByteArray text = contents(file);
    text.replace("volume=\"", "volume=\"0\" old=\"");
    text.replace("mute=\"true\"", "mute=\"false\"");
    writeBytes(file, text);
    config->setConfigValue(QStringLiteral("SwitchEffLen"), 640);
    projecttest::TipAnswerer answerer;
    ASSERT_TRUE(projects->openProject(file)) << answerer.seen.join(';').toStdString();
    projects->closeWithoutAsking();

    const QString settings = config->settingsFilePath();
    auto inode = [&settings] {
        struct stat info {};
        return ::stat(QFile::encodeName(settings).constData(), &info) == 0 ? info.st_ino : ino_t(0);
    };
    const ino_t before = inode();
    ASSERT_NE(before, ino_t(0));
    QStringList announced;
    QObject listener;
    QObject::connect(config, &ZConfiger::configChanged, &listener, [&](const QStringList &keys) { announced += keys; });
    ASSERT_TRUE(projects->openProject(file)) << answerer.seen.join(';').toStdString();
    EXPECT_TRUE(announced.contains(QStringLiteral("SwitchEffLen"))) << "the transition length was not flipped";
    EXPECT_TRUE(announced.contains(QStringLiteral("Mute"))) << "a volume of 0 did not mute";
    EXPECT_EQ(inode(), before) << "the open replaced the settings file";
    EXPECT_EQ(config->getConfigInt(QStringLiteral("SwitchEffLen")), 640);
    EXPECT_EQ(config->getConfigInt(QStringLiteral("Volume")), 0);
    EXPECT_FALSE(config->getConfigBool(QStringLiteral("Mute")));
    QSettings stored(settings, QSettings::IniFormat);
    EXPECT_EQ(stored.value(QStringLiteral("SwitchEffLen")).toInt(), 640);
    EXPECT_EQ(stored.value(QStringLiteral("Volume")).toInt(), 0);
    EXPECT_FALSE(stored.value(QStringLiteral("Mute")).toBool());
}

TEST_F(ProjectLifeCycle, AGuidThatIsNoGuidNamesNoFolder)
{
    ZDataPack root;
    root.setName(QStringLiteral("Project"));
    root.setValue(QStringLiteral("project_version"), QStringLiteral("3.9"));
    root.setValue(QStringLiteral("guid"), QStringLiteral("../../escape"));
    root.setValue(QStringLiteral("project_type"), 0);
    ASSERT_TRUE(ZProjectFile::writeXmlFile(root, path(QStringLiteral("bad.Vox"))));
    projecttest::TipAnswerer answerer;
    EXPECT_FALSE(projects->openProject(path(QStringLiteral("bad.Vox"))));
    EXPECT_EQ(answerer.seen, QStringList{QStringLiteral("打开工程|工程文件数据异常，无法加载！\n") + path(QStringLiteral("bad.Vox"))});
    EXPECT_FALSE(QFileInfo::exists(ZConfiger::getAppDataPath() + QStringLiteral("/escape")));
}

TEST_F(ProjectLifeCycle, ABackupDuringASwitchIsWrittenOnceTheSwitchEnded)
{
    config->setConfigValue(QStringLiteral("AutoBackup"), true);
    savedProject();
    changeProject();
    ZProject *project = projects->currentProject();
    const QString backup = QDir(project->backupFolder()).filePath(ZProject::backupFileName());
    ZSwitchDetector::instance();
    zvtest::beginPreplanSwitch();
    ASSERT_FALSE(ZSwitchDetector::instance()->canSwitch());
    ZUserCallerImpl::instance()->autoBackupProject(project->guid(), project->backupFolder(),
                                                   ZProject::backupFileName());
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    EXPECT_FALSE(QFileInfo::exists(backup));
    zvtest::endPreplanSwitch();
    // The postponed job comes back 10 s later.
    EXPECT_TRUE(zvtest::waitUntil([&backup] { return QFileInfo::exists(backup); }, 15000));
}

namespace {

// Lines of the process's log holding the text that were not among the earlier entries (the log
// keeps the lines of every earlier test of the process); waits up to 3 s for the first.
QStringList lifeCycleLogLines(const QString &text, const QList<ZLogMsgInfoPtr> &earlier)
{
    QStringList lines;
    QTest::qWaitFor(
        [&] {
            lines.clear();
            for (const ZLogMsgInfoPtr &entry : ZLogMsgManage::instance()->entries())
                if (entry->text.contains(text) && !earlier.contains(entry))
                    lines << entry->text;
            return !lines.isEmpty();
        },
        3000);
    return lines;
}

} // namespace

TEST_F(ProjectLifeCycle, ASaveThatCannotWriteSaysWhyLogsItAndKeepsTheOldFileAndTheChange)
{
    const QString file = savedProject();
    const QByteArray before = contents(file);
    ASSERT_FALSE(before.isEmpty());
    // The save's temporary file cannot be made (a folder holds its name)
    const QString temporary = file + ZProjectFile::temporarySuffix();
    ASSERT_TRUE(QDir().mkpath(temporary));
    changeProject();
    const QList<ZLogMsgInfoPtr> logged = ZLogMsgManage::instance()->entries();
    {
        projecttest::TipAnswerer answerer;
        EXPECT_FALSE(projects->saveProject());
        ASSERT_EQ(answerer.seen.size(), 1);
        EXPECT_TRUE(answerer.seen.first().startsWith(QStringLiteral("保存工程|工程未能保存："))) << qPrintable(answerer.seen.first());
        EXPECT_TRUE(answerer.seen.first().contains(temporary)) << qPrintable(answerer.seen.first());
    }
    EXPECT_EQ(lifeCycleLogLines(QStringLiteral("工程未能保存"), logged).size(), 1);
    EXPECT_EQ(contents(file), before);
    EXPECT_TRUE(projects->hasUnsavedChanges()) << "the change is kept for the next save";

    ASSERT_TRUE(QDir(temporary).removeRecursively());
    EXPECT_TRUE(projects->saveProject());
    EXPECT_NE(contents(file), before);
    EXPECT_FALSE(QFileInfo::exists(temporary));
}

TEST_F(ProjectLifeCycle, AProjectHoldingWhatXmlCannotHoldIsNotSavedAndSaysWhy)
{
    const QString file = savedProject();
    const QByteArray before = contents(file);
    ZVideoRecordManager::instance()->settings()->name = QStringLiteral("take\x01one");
    projecttest::TipAnswerer answerer;
    EXPECT_FALSE(projects->saveProject());
    ASSERT_EQ(answerer.seen.size(), 1);
    EXPECT_TRUE(answerer.seen.first().contains(QStringLiteral("cannot be saved"))) << qPrintable(answerer.seen.first());
    EXPECT_TRUE(answerer.seen.first().contains(QStringLiteral("characters XML cannot hold")));
    EXPECT_EQ(contents(file), before);
    EXPECT_FALSE(QFileInfo::exists(file + ZProjectFile::temporarySuffix()));
    ZVideoRecordManager::instance()->settings()->name = QStringLiteral("take one");
    EXPECT_TRUE(projects->saveProject());
}

TEST_F(ProjectLifeCycle, OpeningRemovesTheTemporaryFileOfAnInterruptedSave)
{
    const QString file = savedProject();
    projects->closeWithoutAsking();
    // A save killed after writing its temporary file and before the rename
    const QString temporary = file + ZProjectFile::temporarySuffix();
    writeBytes(temporary, contents(file).left(100));
    const QByteArray before = contents(file);
    ASSERT_TRUE(projects->openProject(file));
    EXPECT_FALSE(QFileInfo::exists(temporary));
    EXPECT_EQ(contents(file), before);
}

// A close waits in the event loop for a running switch; a new project asked for meanwhile runs
// once the close is over, never on the document being closed
TEST_F(ProjectLifeCycle, ASwitchAskedForDuringAnotherOrDuringAWaitRunsAfterIt)
{
    const QString first = savedProject();
    ZSwitchDetector::instance();
    zvtest::beginPreplanSwitch();
    ASSERT_FALSE(ZSwitchDetector::instance()->canSwitch());
    ZUserCallerImpl::instance()->newProject(path(QStringLiteral("second.Vox")), QStringLiteral("空白工程"));
    QTimer::singleShot(100, [] { zvtest::endPreplanSwitch(); });
    projects->closeWithoutAsking();
    EXPECT_EQ(projects->currentProject(), nullptr) << "the close ended with no document";
    ASSERT_TRUE(zvtest::waitUntil([&] { return projects->isProjectOpen(); }, 10000));
    EXPECT_EQ(projects->projectPath(), path(QStringLiteral("second.Vox")));
    // And an open asked for during an open's wait follows it
    zvtest::beginPreplanSwitch();
    ZUserCallerImpl::instance()->newProject(path(QStringLiteral("third.Vox")), QStringLiteral("空白工程"));
    QTimer::singleShot(100, [] { zvtest::endPreplanSwitch(); });
    ASSERT_TRUE(projects->openProject(first));
    EXPECT_EQ(projects->projectPath(), first);
    ASSERT_TRUE(zvtest::waitUntil([&] { return projects->projectPath() == path(QStringLiteral("third.Vox")); }, 10000));
    // And a close asked for while any operation waits (as a replacement waits for its switch)
    ZProject *open = projects->currentProject();
    zvtest::beginPreplanSwitch();
    ZUserCallerImpl::instance()->closeProject(false);
    QTimer::singleShot(100, [] { zvtest::endPreplanSwitch(); });
    ZReadyWait::syncRequestOnMainEmpty(ZReadyWait::SwitchAllowed, 20000);
    EXPECT_EQ(projects->currentProject(), open) << "the document outlives the wait";
    EXPECT_TRUE(zvtest::waitUntil([&] { return projects->currentProject() == nullptr; }, 10000));
}
