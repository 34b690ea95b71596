#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTimeEdit>
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "projecttestutil.h"
#include "actions/media/cmdmediarename.h"
#include "base/core/zcommandmanager.h"
#include "base/core/zsafeobjectregistry.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmediamanager.h"
#include "model/project/document/zprojectmanager.h"
#include "model/project/preplan/zpreplanmediaitem.h"
#include "model/project/schedule/st_scheduledtaskrowstru.h"
#include "surfaces/dialogs/settings/zaddtaskitemwidget.h"
#include "platform/zconfig/zconfiger.h"
#include "model/project/schedule/zscheduledmanager.h"
#include "surfaces/dialogs/settings/zscheduledtaskwidget.h"
#include "model/project/schedule/ztaskitemmodel.h"
#include "surfaces/dialogs/settings/zsurfacesdialogsinit.h"

namespace {

st_ScheduledTaskRowStru taskRow(const QString &name, const QString &time, bool dateLimit = false,
                            QList<int> weekdays = {})
{
    st_ScheduledTaskStru task;
    task.name = name;
    task.content = QStringLiteral("播放预案");
    task.execTime = QDateTime(QDate(2026, 1, 5), QTime::fromString(time, QStringLiteral("HH:mm:ss")));
    task.dateLimit = dateLimit;
    task.startDate = QDate(2026, 3, 1);
    task.endDate = QDate(2026, 3, 9);
    task.weekLimit = !weekdays.isEmpty();
    for (int day : weekdays)
        task.weekdays[size_t(day)] = true;
    task.resourceId = QStringLiteral("{R-") + name + QLatin1Char('}');
    st_ScheduledTaskRowStru made;
    made.fromTask(task);
    return made;
}

QStringList rowTexts(const QAbstractItemModel &model, int rowIndex)
{
    QStringList texts;
    for (int column = 0; column < model.columnCount(); ++column)
        texts << model.data(model.index(rowIndex, column)).toString();
    return texts;
}

} // namespace

class ScheduleDialogs : public ::testing::Test
{
protected:
    void SetUp() override
    {
        manager->removeAllTasks();
        manager->onStart(Qt::Unchecked);
        ZConfiger::instance()->setConfigValue(QStringLiteral("ZorvaneDeviceRole"), 2);
    }
    void TearDown() override
    {
        manager->onStart(Qt::Unchecked);
        manager->removeAllTasks();
        ZConfiger::instance()->setConfigValue(QStringLiteral("ZorvaneDeviceRole"), 0);
    }

    // Clicks the editor frame's button once it is up, after edit ran on the editor.
    static void answerEditor(projecttest::TipAnswerer &answerer, ZFrameDialog::StandardButton which,
                             const std::function<void(ZAddTaskItemWidget *)> &edit = {})
    {
        answerer.onOtherDialog = [which, edit](QDialog *shown) {
            auto *editor = shown->findChild<ZAddTaskItemWidget *>();
            auto *frame = shown->findChild<ZFrameDialog *>();
            if (!editor || !frame)
                return;
            if (edit)
                edit(editor);
            for (QAbstractButton *button : frame->buttonRow()) {
                if (ZFrameDialog::standardButton(button) == which)
                    button->click();
            }
        };
    }

    ZScheduledManager *manager = ZScheduledManager::instance();
};

TEST_F(ScheduleDialogs, ModelShowsSixCentredColumns)
{
    ZTaskItemModel model;
    EXPECT_EQ(model.columnCount(), 6);
    QStringList headers;
    for (int column = 0; column < 6; ++column)
        headers << model.headerData(column, Qt::Horizontal).toString();
    EXPECT_EQ(headers, (QStringList{"序号", "指定内容", "节目名称", "执行时间", "有效日期", "有效星期"}));
    EXPECT_FALSE(model.headerData(0, Qt::Vertical).isValid());
    EXPECT_FALSE(model.headerData(0, Qt::Horizontal, Qt::ToolTipRole).isValid());

    model.appendRow(taskRow("A", "08:00:00"));
    model.appendRow(taskRow("B", "09:30:15", true, {0, 2}));
    model.appendRow(taskRow("C", "23:59:59"));
    EXPECT_EQ(rowTexts(model, 0), (QStringList{"1", "播放预案", "A", "08:00:00", "无日期限制", "无星期限制"}));
    EXPECT_EQ(rowTexts(model, 1), (QStringList{"2", "播放预案", "B", "09:30:15", "2026-03-01", "星期一 星期三 "}));
    EXPECT_EQ(model.data(model.index(1, 3), Qt::TextAlignmentRole).toInt(), 132);
    EXPECT_FALSE(model.data(model.index(1, 3), Qt::ToolTipRole).isValid());
    EXPECT_EQ(model.rowCount(model.index(0, 0)), 0);
    EXPECT_EQ(model.columnCount(model.index(0, 0)), 0);

    model.removeRowAt(1);
    EXPECT_EQ(rowTexts(model, 1).mid(0, 3), (QStringList{"2", "播放预案", "C"}));
    model.replaceRow(taskRow("D", "10:00:00"), 7);
    EXPECT_EQ(model.rowCount(), 2);
    model.clearRows();
    EXPECT_EQ(model.rowCount(), 0);
}

TEST_F(ScheduleDialogs, ListDialogAddsModifiesAndDeletesInStep)
{
    manager->addTask(taskRow("A", "08:00:00"));
    manager->addTask(taskRow("B", "09:00:00"));
    ZScheduledTaskWidget widget;
    int width = 0;
    int height = 0;
    widget.getFixedSize(width, height);
    EXPECT_EQ(QSize(width, height), QSize(653, 475));
    EXPECT_EQ(widget.objectName(), QStringLiteral("ZScheduledTaskWidget"));
    EXPECT_EQ(widget.model()->rowCount(), 2);
    EXPECT_FALSE(widget.startBox()->isChecked());

    // Without a current row edit and delete do nothing.
    widget.onDelete();
    widget.onModify();
    EXPECT_EQ(manager->tasks().size(), 2);

    {
        projecttest::TipAnswerer answerer;
        answerEditor(answerer, ZFrameDialog::Cancel);
        widget.onAdd();
    }
    EXPECT_EQ(manager->tasks().size(), 2);
    {
        projecttest::TipAnswerer answerer;
        answerEditor(answerer, ZFrameDialog::Ok, [](ZAddTaskItemWidget *editor) {
            editor->timeEdit()->setTime(QTime(12, 0, 0));
            editor->weekFixedButton()->click();
            editor->weekdayBoxes().at(4)->setChecked(true);
        });
        widget.onAdd();
    }
    ASSERT_EQ(manager->tasks().size(), 3);
    EXPECT_EQ(manager->tasks().at(2).time, QStringLiteral("12:00:00"));
    EXPECT_EQ(rowTexts(*widget.model(), 2).mid(3), (QStringList{"12:00:00", "无日期限制", "星期五 "}));

    // Modifying keeps the place and starts nothing.
    widget.tableView()->setCurrentIndex(widget.model()->index(0, 0));
    {
        projecttest::TipAnswerer answerer;
        answerEditor(answerer, ZFrameDialog::Ok, [](ZAddTaskItemWidget *editor) {
            EXPECT_EQ(editor->timeEdit()->time(), QTime(8, 0, 0));
            editor->timeEdit()->setTime(QTime(7, 30, 0));
        });
        widget.onModify();
    }
    EXPECT_EQ(manager->tasks().at(0).time, QStringLiteral("07:30:00"));
    EXPECT_EQ(widget.model()->rowAt(0).time, QStringLiteral("07:30:00"));
    EXPECT_FALSE(manager->isChecking());

    widget.tableView()->setCurrentIndex(widget.model()->index(1, 0));
    widget.onDelete();
    ASSERT_EQ(manager->tasks().size(), 2);
    EXPECT_EQ(manager->tasks().at(1).time, QStringLiteral("12:00:00"));
    EXPECT_EQ(rowTexts(*widget.model(), 1).at(0), QStringLiteral("2"));

    widget.onDeleteAll();
    EXPECT_TRUE(manager->tasks().isEmpty());
    EXPECT_EQ(widget.model()->rowCount(), 0);
}

TEST_F(ScheduleDialogs, TheStartBoxReachesTheManagerThroughTheDialog)
{
    manager->onStart(Qt::Checked);
    bool wasChecked = false;
    QString title;
    projecttest::TipAnswerer answerer;
    answerer.onOtherDialog = [&](QDialog *shown) {
        auto *widget = shown->findChild<ZScheduledTaskWidget *>();
        if (!widget)
            return;
        title = shown->findChild<ZFrameDialog *>()->windowTitle();
        wasChecked = widget->startBox()->isChecked();
        widget->startBox()->setChecked(false);
        widget->findChild<QPushButton *>(QStringLiteral("pushButton_Exit"))->click();
    };
    manager->showTaskDialog();
    EXPECT_EQ(title, QStringLiteral("时间设定"));
    EXPECT_TRUE(wasChecked);
    EXPECT_EQ(ZConfiger::instance()->getConfigInt(QStringLiteral("autoStart")), 0);
    EXPECT_FALSE(manager->isChecking());
    ZScheduledTaskWidget reopened;
    EXPECT_FALSE(reopened.startBox()->isChecked());
}

// The box is ticked only while the checks run: a stored start setting that started nothing shows
// unticked until a task added on the main host starts them
TEST_F(ScheduleDialogs, TheStartBoxShowsWhetherTheChecksRun)
{
    ZConfiger *config = ZConfiger::instance();
    config->setConfigValue(QStringLiteral("autoStart"), 1);
    config->setConfigValue(QStringLiteral("ZorvaneDeviceRole"), 1);
    manager->addTask(taskRow("A", "08:00:00"));
    ASSERT_FALSE(manager->isChecking()) << "this host is not the main one";
    ZScheduledTaskWidget widget;
    EXPECT_FALSE(widget.startBox()->isChecked());

    config->setConfigValue(QStringLiteral("ZorvaneDeviceRole"), 2);
    projecttest::TipAnswerer answerer;
    answerEditor(answerer, ZFrameDialog::Ok,
                 [](ZAddTaskItemWidget *editor) { editor->timeEdit()->setTime(QTime(12, 0, 0)); });
    widget.onAdd();
    ASSERT_EQ(manager->tasks().size(), 2);
    ASSERT_TRUE(manager->isChecking());
    EXPECT_TRUE(widget.startBox()->isChecked());
    EXPECT_EQ(config->getConfigInt(QStringLiteral("autoStart")), 1) << "showing the state writes nothing";
}

TEST_F(ScheduleDialogs, EditorShowsAndReturnsTheTask)
{
    ZAddTaskItemWidget editor;
    int width = 0;
    int height = 0;
    editor.getFixedSize(width, height);
    EXPECT_EQ(QSize(width, height), QSize(397, 223));
    EXPECT_EQ(editor.contentEdit()->text(), QStringLiteral("播放预案"));
    EXPECT_FALSE(editor.dateFixedButton()->isChecked());
    EXPECT_FALSE(editor.startDateEdit()->isEnabled());
    EXPECT_EQ(editor.startDateEdit()->date(), QDate::currentDate());
    for (QCheckBox *box : editor.weekdayBoxes())
        EXPECT_FALSE(box->isEnabled());

    // Two pre-plans of one name: the chosen entry's GUID is kept.
    editor.preplanBox()->clear();
    editor.preplanBox()->addItem(QStringLiteral("Show"), QStringLiteral("{first}"));
    editor.preplanBox()->addItem(QStringLiteral("Show"), QStringLiteral("{second}"));
    st_ScheduledTaskStru task = taskRow("Show", "18:15:00", true, {1, 6}).task;
    task.resourceId = QStringLiteral("{second}");
    editor.setParam(&task);
    EXPECT_EQ(editor.preplanBox()->currentIndex(), 1);
    EXPECT_TRUE(editor.dateFixedButton()->isChecked());
    EXPECT_TRUE(editor.endDateEdit()->isEnabled());
    EXPECT_TRUE(editor.weekdayBoxes().at(6)->isChecked());

    st_ScheduledTaskStru result;
    editor.getParam(&result);
    EXPECT_EQ(result.resourceId, QStringLiteral("{second}"));
    EXPECT_EQ(result.name, QStringLiteral("Show"));
    EXPECT_EQ(result.execTime.time(), QTime(18, 15, 0));
    EXPECT_TRUE(result.dateLimit);
    EXPECT_EQ(result.startDate, QDate(2026, 3, 1));
    EXPECT_TRUE(result.weekLimit);
    EXPECT_TRUE(result.weekdays[1]);
    EXPECT_TRUE(result.weekdays[6]);
    EXPECT_FALSE(result.weekdays[0]);

    // Back to no limits: the record's fields stay as they were.
    editor.findChild<QRadioButton *>(QStringLiteral("radioButton_DateNolimite"))->click();
    EXPECT_FALSE(editor.dateFixedButton()->isChecked());
    EXPECT_FALSE(editor.startDateEdit()->isEnabled());
    st_ScheduledTaskStru fresh;
    editor.getParam(&fresh);
    EXPECT_FALSE(fresh.dateLimit);
}

// The manager runs the list dialog through the runner the settings dialogs install at wiring;
// without one it opens nothing
TEST_F(ScheduleDialogs, TheListDialogRunsThroughTheInstalledRunner)
{
    int opened = 0;
    projecttest::TipAnswerer answerer;
    answerer.onOtherDialog = [&](QDialog *shown) {
        auto *widget = shown->findChild<ZScheduledTaskWidget *>();
        if (!widget)
            return;
        ++opened;
        widget->findChild<QPushButton *>(QStringLiteral("pushButton_Exit"))->click();
    };
    installScheduledTaskDialogRunner(nullptr);
    manager->showTaskDialog();
    const int openedWithoutRunner = opened;
    installScheduledTaskDialog();
    EXPECT_EQ(openedWithoutRunner, 0);
    manager->showTaskDialog();
    EXPECT_EQ(opened, 1);
}

// A pre-plan renamed by the library's rename command: its tasks take the new name in "时间设定"
// and in the project saved and opened again; the tasks of other pre-plans and media keep theirs
TEST_F(ScheduleDialogs, ARenamedPrePlanRenamesItsTasksInTheDialogAndTheSavedProject)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    projecttest::plainProgramSettings(ZConfiger::instance());
    ZProjectManager *projects = ZProjectManager::instance();
    const QString file = folder.filePath(QStringLiteral("schedule.Vox"));
    projects->newProject(file, QStringLiteral("空白工程"));
    ASSERT_TRUE(projects->isProjectOpen());
    ZMediaManager *media = ZMediaManager::instance();
    ZMediaGroup *top = media->topGroup(8);
    ASSERT_NE(top, nullptr);
    ZMediaGroup *group = media->createGroup(ZSafeObjectRegistry::createGuid(), QStringLiteral("晚会"), 8, top, -1, true, true);
    ASSERT_NE(group, nullptr);
    const auto makePrePlan = [group](const QString &name) {
        auto *made = new ZPrePlanMediaItem(ZSafeObjectRegistry::createGuid(), ZDataPack(), name, group, 0);
        group->addChild(made, -1, false);
        return made;
    };
    ZPrePlanMediaItem *opening = makePrePlan(QStringLiteral("开场"));
    ZPrePlanMediaItem *encore = makePrePlan(QStringLiteral("返场"));
    const auto taskOf = [](ZPrePlanMediaItem *preplan, const QString &time) {
        st_ScheduledTaskRowStru row = taskRow(preplan->name(), time);
        row.resourceId = preplan->guid();
        return row;
    };
    manager->addTask(taskOf(opening, "08:00:00"));
    manager->addTask(taskOf(encore, "09:00:00"));
    manager->addTask(taskOf(opening, "21:00:00"));

    ZCMD::executeCommand(ZCMD::ZCommandPtr(new CmdImpl::Media::Rename(opening->guid(), QStringLiteral("序曲"))));
    QCoreApplication::sendPostedEvents();
    ASSERT_EQ(opening->name(), QStringLiteral("序曲"));
    const QString wanted = QStringLiteral("序曲 返场 序曲");
    const auto shownNames = [] {
        ZScheduledTaskWidget dialog;
        QStringList names;
        for (int row = 0; row < dialog.model()->rowCount(); ++row)
            names << dialog.model()->rowAt(row).name;
        return names.join(QLatin1Char(' '));
    };
    EXPECT_EQ(shownNames(), wanted) << "the rows of 时间设定";

    ASSERT_TRUE(projects->saveProject());
    projects->closeWithoutAsking();
    ASSERT_TRUE(manager->tasks().isEmpty());
    ASSERT_TRUE(projects->openProject(file));
    EXPECT_EQ(shownNames(), wanted) << "the rows of the project opened again";
    projects->closeWithoutAsking();
    projects->setProjectState(ZProjectManager::NoProject);
}
