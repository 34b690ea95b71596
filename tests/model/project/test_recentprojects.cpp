#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUuid>
#include <gtest/gtest.h>

#include "platform/zconfig/zconfiger.h"
#include "model/project/document/zprojectrecorder.h"
#include "actions/user/zusercallerimpl.h"
#include "zvqueuedcommands.h"
#include "zvtestenv.h"

namespace {

QSettings recentStore()
{
    return {QSettings::NativeFormat, QSettings::UserScope, ZProjectRecorder::organisationName(),
            QStringLiteral("Projects")};
}

class RecentProjects : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ZConfiger::instance()->setConfigValue("ExeName", QString());
        recentStore().clear();
        recorder = ZProjectRecorder::instance();
        recorder->load();
    }
    void TearDown() override
    {
        recentStore().clear();
        recorder->load();
    }

    // A real file, so that the store keeps its entry.
    QString makeFile(const QString &name, const QByteArray &content = "x")
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(content);
        return path;
    }
    st_RecentProjectStru entry(const QString &path, const QString &time)
    {
        return {QFileInfo(path).fileName(), path, QString(), time};
    }
    // Adds the paths in order, the first on 1 January, each next one a day later.
    void addOnDays(const QStringList &paths)
    {
        for (int i = 0; i < paths.size(); ++i)
            recorder->addProject(entry(paths.at(i), QStringLiteral("2026-01-%1 10:00:00").arg(i + 1, 2, 10, QLatin1Char('0'))));
    }
    QStringList paths() const
    {
        QVector<st_RecentProjectStru> list;
        recorder->projects(list);
        QStringList result;
        for (const auto &e : list)
            result << e.path;
        return result;
    }

    QTemporaryDir dir;
    ZProjectRecorder *recorder = nullptr;
};

TEST_F(RecentProjects, AddingKeepsOneEntryPerPathNewestFirstAndCaseMatters)
{
    const QString a = makeFile("a.Vox");
    const QString b = makeFile("b.Vox");
    const QString upperA = makeFile("A.Vox");
    addOnDays({a, b, a, upperA});
    EXPECT_EQ(paths(), (QStringList{upperA, a, b}));

    st_RecentProjectStru second;
    recorder->recentProject(second, 1);
    EXPECT_EQ(second.path, a);
    EXPECT_EQ(second.name, "a.Vox");
    EXPECT_EQ(second.time, "2026-01-03 10:00:00");

    // The store holds one group per entry under its index, with the four values
    QSettings store = recentStore();
    EXPECT_EQ(store.childGroups(), (QStringList{"project 0", "project 1", "project 2"}));
    EXPECT_EQ(store.value("project 1/path").toString(), a);
    EXPECT_EQ(store.value("project 1/time").toString(), "2026-01-03 10:00:00");
    EXPECT_EQ(store.value("project 1/cover").toString(), QString());

    // Loading again gives the same list
    recorder->load();
    EXPECT_EQ(paths(), (QStringList{upperA, a, b}));
}

TEST_F(RecentProjects, OutOfRangeReadsAndRemovalsChangeNothing)
{
    QSignalSpy changed(recorder, &ZProjectRecorder::ProjectRecorderChanged);
    recorder->removeProject(0);
    const QString a = makeFile("a.Vox");
    recorder->addProject(entry(a, "2026-01-01 10:00:00"));
    for (int index : {-1, 1, 7})
        recorder->removeProject(index);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(paths(), QStringList{a});

    st_RecentProjectStru untouched{"n", "p", "c", "t"};
    for (int index : {-1, 1}) {
        recorder->recentProject(untouched, index);
        EXPECT_EQ(untouched.path, "p");
    }
}

TEST_F(RecentProjects, MissingFilesLeaveGapsInTheStoreAndVanishAtTheNextLoad)
{
    const QString a = makeFile("a.Vox");
    const QString b = makeFile("b.Vox");
    const QString c = makeFile("c.Vox");
    addOnDays({a, b, c});
    QFile::remove(b);
    recorder->save();
    EXPECT_EQ(recentStore().childGroups(), (QStringList{"project 0", "project 2"}));
    EXPECT_EQ(paths(), (QStringList{c, b, a}));
    recorder->load();
    EXPECT_EQ(paths(), (QStringList{c, a}));
}

TEST_F(RecentProjects, LoadingSortsElevenGroupsByTime)
{
    QStringList expected;
    {
        QSettings store = recentStore();
        for (int i = 0; i < 11; ++i) {
            const QString path = makeFile(QStringLiteral("p%1.Vox").arg(i));
            store.beginGroup(QStringLiteral("project %1").arg(i));
            store.setValue("name", QFileInfo(path).fileName());
            store.setValue("path", path);
            store.setValue("cover", QString());
            // Group i is i days old
            store.setValue("time", QDateTime(QDate(2026, 3, 20).addDays(-i), QTime(8, 0)).toString("yyyy-MM-dd hh:mm:ss"));
            store.endGroup();
            expected << path;
        }
    }
    recorder->load();
    EXPECT_EQ(paths(), expected);
}

TEST_F(RecentProjects, RemovingDeletesAKeptProjectAndItsDataFolder)
{
    const QString guid = QUuid::createUuid().toString();
    const QString folder = ZConfiger::getAppDataPath() + "/Project/" + guid;
    QDir().mkpath(folder + "/thumbnail");
    QFile(folder + "/project.jpg").open(QIODevice::WriteOnly);
    const QString kept = makeFile("kept.Vox", QStringLiteral("<Project guid=\"%1\" project_type=\"0\"/>").arg(guid).toUtf8());
    const QString exported = makeFile("exported.Vox", "<Project guid=\"x\" project_type=\"1\"/>");
    // A "guid" that is no GUID names no folder: only the file goes
    const QString other = ZConfiger::getAppDataPath() + "/victim";
    QDir().mkpath(other);
    const QString damaged = makeFile("damaged.Vox", "<Project guid=\"../victim\" project_type=\"0\"/>");

    addOnDays({damaged, exported, kept});
    QSignalSpy changed(recorder, &ZProjectRecorder::ProjectRecorderChanged);

    recorder->removeProject(0);
    EXPECT_FALSE(QFile::exists(kept));
    EXPECT_FALSE(QFileInfo::exists(folder));
    recorder->removeProject(0);
    EXPECT_TRUE(QFile::exists(exported));
    recorder->removeProject(0);
    EXPECT_FALSE(QFile::exists(damaged));
    EXPECT_TRUE(QFileInfo(other).isDir());
    QDir(other).removeRecursively();

    EXPECT_EQ(changed.count(), 3);
    EXPECT_TRUE(paths().isEmpty());
    EXPECT_TRUE(recentStore().childGroups().isEmpty());
}

TEST_F(RecentProjects, DisplayProcessesKeepTheirOwnList)
{
    EXPECT_EQ(ZProjectRecorder::organisationName(), "Zorvane Vox");
    ZConfiger::instance()->setConfigValue("ExeName", "Display");
    EXPECT_EQ(ZProjectRecorder::organisationName(), "Zorvane Vox\\Display");
    ZConfiger::instance()->setConfigValue("ExeName", QString());
}

} // namespace

// An open puts its project first at once; the store is written by the recorder's thread, in the
// order of the changes, and a later save or load waits for that write.
TEST_F(RecentProjects, AChangeWrittenLaterIsInTheListAtOnceAndInTheStoreInItsOrder)
{
    const QString a = makeFile("a.Vox");
    const QString b = makeFile("b.Vox");
    recorder->addProject(entry(a, "2026-01-01 10:00:00"));
    recorder->addProjectLater(entry(b, "2026-01-02 10:00:00"));
    EXPECT_EQ(paths(), (QStringList{b, a}));
    recorder->waitForWrites();
    {
        QSettings store = recentStore();
        EXPECT_EQ(store.childGroups(), (QStringList{"project 0", "project 1"}));
        EXPECT_EQ(store.value("project 0/path").toString(), b);
        EXPECT_EQ(store.value("project 0/time").toString(), "2026-01-02 10:00:00");
        EXPECT_EQ(store.value("project 1/path").toString(), a);
    }

    // Many changes in a row: the last one is what the store keeps
    for (int i = 0; i < 20; ++i)
        recorder->addProjectLater(entry(i % 2 ? a : b, QStringLiteral("2026-02-01 10:00:%1").arg(i, 2, 10, QLatin1Char('0'))));
    recorder->addProject(entry(a, "2026-03-01 10:00:00"));
    {
        QSettings store = recentStore();
        EXPECT_EQ(store.value("project 0/path").toString(), a);
        EXPECT_EQ(store.value("project 0/time").toString(), "2026-03-01 10:00:00");
        EXPECT_EQ(store.value("project 1/path").toString(), b);
    }
    recorder->addProjectLater(entry(b, "2026-04-01 10:00:00"));
    recorder->load();
    EXPECT_EQ(paths(), (QStringList{b, a})) << "the reread finds the change written";
}

// A removal asked for by the entry's place removes that entry even when the list changed before it
// ran (an open put another project first), never the one now at that place
TEST_F(RecentProjects, ARemovalAskedByPlaceRemovesThatEntryAfterTheListChanged)
{
    const QString show = makeFile(QStringLiteral("show.Vox"));
    const QString made = makeFile(QStringLiteral("made.Vox"));
    addOnDays({show, made});
    ASSERT_EQ(paths(), (QStringList{made, show}));
    ZUserCallerImpl::instance()->removeRecentProject(0, false);
    recorder->addProject(entry(show, QStringLiteral("2026-01-05 10:00:00")));
    ASSERT_EQ(paths(), (QStringList{show, made}));
    ASSERT_TRUE(zvtest::runQueuedCommands());
    EXPECT_TRUE(zvtest::waitUntil([&] { return paths().size() == 1; }, 5000));
    EXPECT_EQ(paths(), QStringList{show});
}
