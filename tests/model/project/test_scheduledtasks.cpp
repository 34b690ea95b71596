#include <QCoreApplication>
#include <QLocale>
#include <gtest/gtest.h>

#include "base/core/zmessages.h"
#include "platform/zconfig/zconfiger.h"
#include "base/core/zmsgengine.h"
#include "model/project/schedule/zscheduledmanager.h"
#include "zvtestenv.h"

namespace {

// Counts the pre-plan openings that the scheduler posts.
class OpenRecorder : public QObject
{
public:
    OpenRecorder() { ZMsgEngine::instance()->subscribe(this, ZMsg::OpenScheduledPreplan); }
    ~OpenRecorder() override { ZMsgEngine::instance()->removeReceiver(this); }
    QStringList opened;

protected:
    void customEvent(QEvent *event) override
    {
        if (const auto resource = zmsg::read<ZMsg::OpenScheduledPreplan>(event))
            opened << QString::fromLocal8Bit(*resource);
    }
};

st_ScheduledTaskRowStru row(const QString &resource, const QTime &time, const QString &name = QStringLiteral("预案"))
{
    st_ScheduledTaskStru task;
    task.name = name;
    task.content = QStringLiteral("播放预案");
    task.execTime = QDateTime(QDate(2026, 1, 1), time);
    task.resourceId = resource;
    st_ScheduledTaskRowStru result;
    result.fromTask(task);
    return result;
}

class ScheduledTasks : public ::testing::Test
{
protected:
    void SetUp() override
    {
        manager = ZScheduledManager::instance();
        manager->removeAllTasks();
        manager->onStart(Qt::Unchecked);
        manager->setClock([this]() { return now; });
        manager->checkProjects();
    }
    void TearDown() override
    {
        manager->onStart(Qt::Unchecked);
        manager->removeAllTasks();
        manager->setClock({});
        ZConfiger::instance()->setConfigValue("ZorvaneDeviceRole", 0);
    }
    // Checks every five seconds from..to, as the thread would, and delivers what was posted.
    void checkEveryFiveSeconds(const QDateTime &from, const QDateTime &to)
    {
        for (now = from; now <= to; now = now.addSecs(5))
            manager->checkProjects();
        QCoreApplication::sendPostedEvents(nullptr, 0);
    }

    ZScheduledManager *manager = nullptr;
    QDateTime now;
    OpenRecorder recorder;
};

TEST_F(ScheduledTasks, ATaskFiresOnceWithinFourSecondsOfItsTimeWhateverThePhase)
{
    manager->addTask(row("{noon}", QTime(12, 0)));
    for (int phase = 0; phase < 5; ++phase) {
        SCOPED_TRACE(phase);
        recorder.opened.clear();
        const QDate day = QDate(2026, 3, 2).addDays(phase);
        checkEveryFiveSeconds(QDateTime(day, QTime(11, 59, 40).addSecs(phase)), QDateTime(day, QTime(12, 0, 30)));
        EXPECT_EQ(recorder.opened, QStringList{"{noon}"});
    }
    const st_ScheduledTaskRowStru noon = row("{noon}", QTime(12, 0));
    const QDate day(2026, 3, 2);
    for (const QTime &t : {QTime(11, 59, 56), QTime(12, 0), QTime(12, 0, 4)})
        EXPECT_TRUE(ZScheduledManager::checkTask(noon, QDateTime(day, t))) << t.toString().toStdString();
    for (const QTime &t : {QTime(11, 59, 55), QTime(12, 0, 5)})
        EXPECT_FALSE(ZScheduledManager::checkTask(noon, QDateTime(day, t))) << t.toString().toStdString();
}

TEST_F(ScheduledTasks, OfTwoTasksAtOneTimeTheLaterFires)
{
    manager->addTask(row("{first}", QTime(8, 30), "a"));
    manager->addTask(row("{second}", QTime(8, 30), "b"));
    checkEveryFiveSeconds(QDateTime(QDate(2026, 3, 2), QTime(8, 29, 50)), QDateTime(QDate(2026, 3, 2), QTime(8, 30, 20)));
    EXPECT_EQ(recorder.opened, QStringList{"{second}"});
}

TEST_F(ScheduledTasks, TheDifferenceWrapsAtMidnightAndLimitsApplyToTheDueDay)
{
    st_ScheduledTaskRowStru midnight = row("{m}", QTime(0, 0));
    // Sunday 2026-03-01 23:59:58 is two seconds before Monday's midnight
    EXPECT_TRUE(ZScheduledManager::checkTask(midnight, QDateTime(QDate(2026, 3, 1), QTime(23, 59, 58))));
    EXPECT_TRUE(ZScheduledManager::checkTask(row("{l}", QTime(23, 59, 58)), QDateTime(QDate(2026, 3, 2), QTime(0, 0, 1))));

    st_ScheduledTaskStru task = midnight.task;
    task.weekLimit = true;
    task.weekdays[0] = true;
    midnight.fromTask(task);
    EXPECT_TRUE(ZScheduledManager::checkTask(midnight, QDateTime(QDate(2026, 3, 1), QTime(23, 59, 58))));
    EXPECT_FALSE(ZScheduledManager::checkTask(midnight, QDateTime(QDate(2026, 3, 2), QTime(23, 59, 58))));

    task.weekLimit = false;
    task.dateLimit = true;
    task.startDate = task.endDate = QDate(2026, 3, 2);
    midnight.fromTask(task);
    EXPECT_TRUE(ZScheduledManager::checkTask(midnight, QDateTime(QDate(2026, 3, 1), QTime(23, 59, 58))));
    EXPECT_TRUE(ZScheduledManager::checkTask(midnight, QDateTime(QDate(2026, 3, 2), QTime(0, 0, 3))));
    EXPECT_FALSE(ZScheduledManager::checkTask(midnight, QDateTime(QDate(2026, 3, 3), QTime(0, 0, 3))));

    manager->addTask(midnight);
    checkEveryFiveSeconds(QDateTime(QDate(2026, 3, 1), QTime(23, 59, 40)), QDateTime(QDate(2026, 3, 2), QTime(0, 0, 30)));
    EXPECT_EQ(recorder.opened, QStringList{"{m}"});
}

TEST_F(ScheduledTasks, WeekAndDateLimits)
{
    st_ScheduledTaskStru task = row("{w}", QTime(9, 0)).task;
    task.weekLimit = true;
    task.weekdays[6] = true;
    st_ScheduledTaskRowStru sunday;
    sunday.fromTask(task);
    EXPECT_EQ(sunday.weekdayText, "星期日 ");
    for (int d = 0; d < 7; ++d) {
        const QDate day = QDate(2026, 3, 2).addDays(d);
        EXPECT_EQ(ZScheduledManager::checkTask(sunday, QDateTime(day, QTime(9, 0))), day.dayOfWeek() == 7);
    }
    task.weekLimit = false;
    task.dateLimit = true;
    task.startDate = task.endDate = QDate(2024, 1, 1);
    st_ScheduledTaskRowStru oneDay;
    oneDay.fromTask(task);
    EXPECT_TRUE(ZScheduledManager::checkTask(oneDay, QDateTime(QDate(2024, 1, 1), QTime(9, 0))));
    EXPECT_FALSE(ZScheduledManager::checkTask(oneDay, QDateTime(QDate(2023, 12, 31), QTime(9, 0))));
    EXPECT_FALSE(ZScheduledManager::checkTask(oneDay, QDateTime(QDate(2024, 1, 2), QTime(9, 0))));
    // An unreadable execution time never matches
    task = st_ScheduledTaskStru();
    st_ScheduledTaskRowStru unreadable;
    unreadable.fromTask(task);
    EXPECT_FALSE(ZScheduledManager::checkTask(unreadable, QDateTime(QDate(2024, 1, 2), QTime(0, 0))));
}

TEST_F(ScheduledTasks, PackKeepsAttributeOrderAndWritesTheTimeInTheCLocale)
{
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    st_ScheduledTaskStru task = row("{p}", QTime(7, 5, 9), "早场").task;
    task.execTime = QDateTime(QDate(2026, 3, 4), QTime(7, 5, 9));
    task.dateLimit = true;
    task.startDate = QDate(2026, 3, 1);
    task.endDate = QDate(2026, 3, 31);
    task.weekdays[0] = task.weekdays[2] = true;
    st_ScheduledTaskRowStru source;
    source.fromTask(task);
    manager->addTask(source);

    const ZDataPack pack = manager->pack();
    QLocale::setDefault(saved);
    EXPECT_EQ(pack.name(), "ScheduledTasks");
    ASSERT_EQ(pack.childCount(), 1);
    const ZDataPack item = pack.child(0);
    EXPECT_EQ(item.name(), "task");
    EXPECT_EQ(item.attributes().keys(), (QList<QString>{"name", "content", "exectime", "startDate", "endDate", "resourceid",
                                                        "bHaveDateLimite", "bHaveWeekLimite", "week"}));
    EXPECT_EQ(item.value("exectime").toString(), "Wed Mar 4 07:05:09 2026");
    EXPECT_EQ(item.value("week").toString(), "0 2");
    EXPECT_EQ(item.value("startDate").toString(), "2026-03-01");

    ZDataPack other = pack.clone();
    ZDataPack odd = other.child(0).clone();
    odd.setValue("week", "9 x 6");
    odd.setValue("exectime", QLocale(QLocale::Chinese, QLocale::China).toString(task.execTime, "ddd MMM d HH:mm:ss yyyy"));
    other.appendChild(odd);
    manager->loadPack(other);
    const QList<st_ScheduledTaskRowStru> rows = manager->tasks();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.at(0).time, "07:05:09");
    EXPECT_EQ(rows.at(0).name, "早场");
    EXPECT_EQ(rows.at(0).weekdayText, "星期一 星期三 ");
    EXPECT_TRUE(rows.at(0).dateLimit);
    EXPECT_EQ(rows.at(0).task.execTime, task.execTime);
    EXPECT_EQ(rows.at(1).task.execTime, task.execTime);
    EXPECT_EQ(rows.at(1).weekdayText, "星期日 ");
}

TEST_F(ScheduledTasks, StartingFollowsRoleAndStartBoxAndClosingEmpties)
{
    ZConfiger *config = ZConfiger::instance();
    config->setConfigValue("autoStart", 1);
    config->setConfigValue("ZorvaneDeviceRole", 1);
    manager->addTask(row("{a}", QTime(1, 0)));
    EXPECT_FALSE(manager->isChecking());
    config->setConfigValue("ZorvaneDeviceRole", 2);
    manager->addTask(row("{b}", QTime(2, 0)));
    EXPECT_TRUE(manager->isChecking());

    manager->onStart(Qt::Unchecked);
    EXPECT_FALSE(manager->isChecking());
    EXPECT_EQ(config->getConfigInt("autoStart"), 0);
    manager->onStart(Qt::PartiallyChecked);
    EXPECT_FALSE(manager->isChecking());
    config->setConfigValue("ZorvaneDeviceRole", 1);
    manager->onStart(Qt::Checked);
    EXPECT_TRUE(manager->isChecking());
    EXPECT_EQ(config->getConfigInt("autoStart"), 1);

    manager->replaceTask(row("{c}", QTime(3, 0)), 1);
    manager->replaceTask(row("{d}", QTime(3, 0)), 2);
    manager->removeTask(5);
    ASSERT_EQ(manager->tasks().size(), 2);
    EXPECT_EQ(manager->tasks().at(1).resourceId, "{c}");

    zmsg::post<ZMsg::ProjectClosed>(nullptr, QString(), false);
    EXPECT_FALSE(manager->isChecking());
    EXPECT_TRUE(manager->tasks().isEmpty());
    config->setConfigValue("autoStart", 0);
}

} // namespace

namespace {

TEST_F(ScheduledTasks, TheThreadChecksOnTheMainThreadEveryFiveSeconds)
{
    now = QDateTime(QDate(2026, 3, 2), QTime(18, 0));
    manager->addTask(row("{evening}", QTime(18, 0)));
    manager->onStart(Qt::Checked);
    EXPECT_TRUE(zvtest::waitUntil([this]() { return !recorder.opened.isEmpty(); }, 15000));
    EXPECT_EQ(recorder.opened, QStringList{"{evening}"});
    manager->onStart(Qt::Unchecked);
    ZConfiger::instance()->setConfigValue("autoStart", 0);
}

} // namespace

#include "model/media/st_mediainfostru.h"
#include "model/project/preplan/zpreplanmediaitem.h"

namespace {

namespace scheduledtaskstest {
// A media item of no particular kind.
class PlainMedia : public ZMediaItemBase
{
public:
    using ZMediaItemBase::ZMediaItemBase;
    void updateFromPack(const ZDataPack &) override {}
    IZorvaneMedia *createCoreMedia(int) override { return nullptr; }
    long openCore(IZorvaneMedia *) override { return -1; }
    bool deleteCoreMedia(IZorvaneMedia *) override { return false; }
};
} // namespace scheduledtaskstest

TEST_F(ScheduledTasks, APreplanRenamedRenamesItsTasksOnly)
{
    ZPrePlanMediaItem preplan(QString(), ZDataPack(), QStringLiteral("旧名"), nullptr, 0);
    auto other = std::make_unique<st_MediaInfoStru>();
    other->type = 1;
    other->name = QStringLiteral("视频");
    scheduledtaskstest::PlainMedia video(std::move(other));

    manager->addTask(row(preplan.guid(), QTime(9, 0), "旧名"));
    manager->addTask(row(video.guid(), QTime(9, 0), "视频旧名"));
    manager->addTask(row("{elsewhere}", QTime(9, 0), "别的"));
    // Renamed as the library's rename does: the item tells of it itself
    preplan.rename(QStringLiteral("新名"), true);
    video.rename(QStringLiteral("视频新名"), true);
    const QList<st_ScheduledTaskRowStru> rows = manager->tasks();
    EXPECT_EQ(rows.at(0).name, "新名");
    EXPECT_EQ(rows.at(0).task.name, "新名");
    EXPECT_EQ(rows.at(0).resourceId, preplan.guid());
    EXPECT_EQ(rows.at(1).name, "视频旧名");
    EXPECT_EQ(rows.at(2).name, "别的");
}

} // namespace
