// The time-code panel and its tool box: source label, pages with titles, rows and thumbnails,
// the page in use and the current page through removals, header clicks, the check box running
// the in-use command, the playing row over an edit, and the new and delete requests.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QMenu>
#include <QComboBox>
#include <QTableWidget>
#include <QTest>
#include <QTimeEdit>
#include <QLabel>
#include <QListView>
#include <QMouseEvent>
#include <QSignalSpy>

#include "cmdaddorder.h"
#include "cmdcurrenttimecodepreplanchange.h"
#include "cmdsetorder.h"
#include "zcommandmanager.h"
#include "zconfiger.h"
#include "zframedialog.h"
#include "zmediagroup.h"
#include "zmediamanager.h"
#include "zpreplanmediaitem.h"
#include "zsafeobjectregistry.h"
#include "zprojectmanager.h"
#include "ztimecodelistsetdlg.h"
#include "ztimecodemanager.h"
#include "ztimecodepreplanorderlistmodel.h"
#include "ztimecodetoolbox.h"
#include "ztimecodetoolboxbutton.h"
#include "ztimecodewidget.h"
#include "ztipdlg.h"
#include "zvdialoganswer.h"
#include "zvtestenv.h"

namespace {

TimeCodePreplansOrder__ sequence(const QString &name, const QString &guid, int entries)
{
    TimeCodePreplansOrder__ order;
    order.name = name;
    order.guid = guid;
    for (int i = 0; i < entries; ++i) {
        TimeCodePreplan__ entry;
        entry.resourceId = QStringLiteral("{p%1}").arg(i);
        entry.name = QStringLiteral("未知预案名");
        entry.hour = 0;
        entry.minute = 0;
        entry.second = quint8(i);
        entry.millisecond = 0;
        order.preplans.append(entry);
    }
    return order;
}

void run(const ZCMD::ZCommandPtr &command)
{
    ZCMD::executeCommand(command);
}

class TimeCodePanel : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ZConfiger::instance()->setConfigValue(QStringLiteral("TimeCodeMode"), 0);
        ZProjectManager::instance()->setProjectState(ZProjectManager::Opened);
        manager->clearTimeCodePreplans();
        panel = std::make_unique<ZTimecodeWidget>();
        panel->show();
    }
    void TearDown() override
    {
        panel.reset();
        manager->clearTimeCodePreplans();
        ZProjectManager::instance()->setProjectState(ZProjectManager::NoProject);
    }
    ZTimecodeToolBox *box() const { return panel->toolBox(); }
    void addFour()
    {
        for (int i = 0; i < 4; ++i)
            run(QSharedPointer<CmdImpl::TimeCodeCommand::AddOrder>::create(
                sequence(QStringLiteral("S%1").arg(i), QStringLiteral("{s%1}").arg(i), i)));
    }

    ZTimeCodeManager *manager = ZTimeCodeManager::instance();
    std::unique_ptr<ZTimecodeWidget> panel;
};

} // namespace

TEST_F(TimeCodePanel, ShowsTheSourceAndThePagesWithTitlesAndRows)
{
    EXPECT_EQ(panel->typeLabel()->text(), QStringLiteral("MTC"));
    EXPECT_EQ(panel->timeCodeLabel()->text(), QStringLiteral("--:--:--:---"));
    ZConfiger::instance()->setConfigValue(QStringLiteral("TimeCodeMode"), 1);
    emit manager->timeCodeStringChanged(0, QStringLiteral("00:00:01:000"));
    EXPECT_EQ(panel->timeCodeLabel()->text(), QStringLiteral("--:--:--:---")) << "another source than the setting";
    emit manager->timeCodeStringChanged(1, QStringLiteral("00:00:01:000"));
    EXPECT_EQ(panel->timeCodeLabel()->text(), QStringLiteral("00:00:01:000"));
    EXPECT_EQ(panel->typeLabel()->text(), QStringLiteral("LTC"));

    addFour();
    ASSERT_EQ(box()->count(), 4);
    EXPECT_EQ(box()->button(0)->title(), QStringLiteral("S0[0个]"));
    EXPECT_EQ(box()->button(3)->title(), QStringLiteral("S3[3个]"));
    EXPECT_EQ(box()->widget(0)->minimumHeight(), 32) << "an empty list is one row high";
    EXPECT_EQ(box()->widget(3)->minimumHeight(), 96);
    EXPECT_EQ(box()->currentIndex(), 3) << "a new page is expanded";
    EXPECT_FALSE(box()->widget(0)->isVisible());
    ZTimecodePrePlanOrderListModel *rows = panel->listModel(3);
    ASSERT_EQ(rows->rowCount(), 3);
    const auto row = rows->data(rows->index(1)).value<TimecodePrePlanListItem__>();
    EXPECT_EQ(row.time, QStringLiteral("00:00:01:000"));
    EXPECT_EQ(row.name, QStringLiteral("未知预案名"));
    EXPECT_EQ(row.thumbnail.size(), QSize(48, 28)) << "a missing pre-plan gets a transparent thumbnail";
    EXPECT_FALSE(rows->data(rows->index(1), Qt::DecorationRole).isValid());

    // The sequences go with the project
    manager->clearTimeCodePreplans();
    EXPECT_EQ(box()->count(), 0);
    // A panel made for the linear time code says so; the manager keeps the last panel made
    {
        ZTimecodeWidget linear;
        EXPECT_EQ(linear.typeLabel()->text(), QStringLiteral("LTC"));
        EXPECT_EQ(manager->panel(), &linear);
    }
    EXPECT_EQ(manager->panel(), nullptr) << "a destroyed panel is no longer called";
}

TEST(TimeCodeThumbnails, FitTo48By28CoveringAndCentred)
{
    EXPECT_EQ(fitThumbnail(QPixmap()).size(), QSize(48, 28));
    EXPECT_EQ(fitThumbnail(QPixmap()).toImage().pixelColor(10, 10).alpha(), 0);
    QPixmap square(100, 100);
    square.fill(Qt::red);
    const QImage fitted = fitThumbnail(square).toImage();
    EXPECT_EQ(fitted.size(), QSize(48, 28));
    EXPECT_EQ(fitted.pixelColor(0, 0), QColor(Qt::red)) << "covering: no transparent border";
    QPixmap exact(48, 28);
    exact.fill(Qt::blue);
    EXPECT_EQ(fitThumbnail(exact).cacheKey(), exact.cacheKey()) << "the right size is kept as it is";
}

TEST_F(TimeCodePanel, RemovingAPageKeepsTheCurrentAndTheInUsePages)
{
    addFour();
    box()->setCurrentIndex(2);
    // Ticking page 3's box runs the command; the manager follows through the panel
    QSignalSpy announced(box(), &ZTimecodeToolBox::usefulItemIndexChanged);
    box()->button(3)->checkBox()->click();
    EXPECT_EQ(manager->currentUseOrderIndex(), 3);
    EXPECT_EQ(box()->currentIndex(), 3) << "the command expands the page in use";
    box()->setCurrentIndex(2);
    box()->removeItem(1);
    EXPECT_EQ(box()->count(), 3);
    EXPECT_EQ(box()->currentIndex(), 1);
    EXPECT_EQ(box()->usefulItemIndex(), 2);
    EXPECT_EQ(announced.takeLast().at(0).toInt(), 2);
    EXPECT_EQ(manager->currentUseOrderIndex(), 2);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(box()->button(i)->index(), i);
    // Unticking announces -1
    box()->button(2)->checkBox()->click();
    EXPECT_EQ(announced.takeLast().at(0).toInt(), -1);
    EXPECT_EQ(manager->currentUseOrderIndex(), -1);
    // The only page, in use, removed: both -1
    box()->clear();
    box()->addItem(new QWidget, QStringLiteral("one"));
    box()->setUsefulItemIndex(0);
    EXPECT_EQ(announced.takeLast().at(0).toInt(), 0) << "after clear the first box announces 0 again";
    box()->removeItem(0);
    EXPECT_EQ(announced.takeLast().at(0).toInt(), -1);
    EXPECT_EQ(box()->currentIndex(), -1);
    EXPECT_EQ(box()->usefulItemIndex(), -1);
}

TEST_F(TimeCodePanel, AHeaderClickIsAPressAndAReleaseAtOnePoint)
{
    addFour();
    box()->setCurrentIndex(0);
    QLabel *title = box()->button(2)->titleLabel();
    const auto mouse = [title](QEvent::Type type, const QPoint &at) {
        QMouseEvent event(type, at, Qt::LeftButton, type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                          Qt::NoModifier);
        QApplication::sendEvent(title, &event);
    };
    mouse(QEvent::MouseButtonPress, {5, 5});
    mouse(QEvent::MouseButtonRelease, {6, 5});
    EXPECT_EQ(box()->currentIndex(), 0) << "released one pixel away";
    mouse(QEvent::MouseButtonPress, {5, 5});
    mouse(QEvent::MouseButtonRelease, {5, 5});
    EXPECT_EQ(box()->currentIndex(), 2);
    EXPECT_TRUE(box()->button(2)->isExpanded());
    EXPECT_FALSE(box()->button(0)->isExpanded());
    EXPECT_TRUE(box()->widget(2)->isVisible());
    EXPECT_FALSE(box()->widget(0)->isVisible());
}

TEST_F(TimeCodePanel, ThePlayingRowStaysThroughAnEditThatKeepsItsNameAndTime)
{
    addFour();
    box()->button(3)->checkBox()->click();
    run(QSharedPointer<CmdImpl::TimeCodeCommand::CurrentTimeCodePreplanChange>::create(QStringLiteral("{p1}")));
    EXPECT_EQ(panel->listModel(3)->playingRow(), 1);
    // The same entries, another name: the row stays highlighted
    TimeCodePreplansOrder__ edited = sequence(QStringLiteral("S3b"), QStringLiteral("{s3}"), 3);
    run(QSharedPointer<CmdImpl::TimeCodeCommand::SetOrder>::create(edited));
    EXPECT_EQ(box()->button(3)->title(), QStringLiteral("S3b[3个]"));
    EXPECT_EQ(panel->listModel(3)->playingRow(), 1);
    // Its time changed: no highlight
    edited.preplans[1].second = 40;
    edited.sortByMoment();
    run(QSharedPointer<CmdImpl::TimeCodeCommand::SetOrder>::create(edited));
    EXPECT_EQ(panel->listModel(3)->playingRow(), -1);
}

TEST_F(TimeCodePanel, NewAndDeleteGoThroughTheirDialogs)
{
    // New: the dialog proposes the next free name; Ok appends the sequence
    QString proposed;
    auto *timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [&proposed, timer] {
        ZFrameDialog *frame = zvtest::activeFrameDialog();
        auto *content = frame ? frame->findChild<ZTimeCodeListSetDlg *>() : nullptr;
        if (!content)
            return;
        timer->stop();
        timer->deleteLater();
        proposed = content->nameEdit()->text();
        frame->button(ZFrameDialog::Ok)->click();
    });
    timer->start(20);
    emit box()->addItemAction(0);
    EXPECT_EQ(proposed, QStringLiteral("预案序列1"));
    ASSERT_EQ(manager->timeCodePreplansOrders().size(), 1);
    EXPECT_EQ(manager->timeCodePreplansOrder(0).name, QStringLiteral("预案序列1"));
    EXPECT_FALSE(manager->timeCodePreplansOrder(0).guid.isEmpty());
    EXPECT_EQ(box()->count(), 1);

    // Delete: No keeps it, Yes removes it
    QStringList seen;
    zvtest::answerNextDialog(&seen, ZTipDlg::No);
    emit box()->deleteItemAction(0);
    EXPECT_TRUE(seen.contains(QStringLiteral("是否确定删除当前预案序列?"))) << qPrintable(seen.join(QLatin1Char('|')));
    EXPECT_EQ(manager->timeCodePreplansOrders().size(), 1);
    zvtest::answerNextDialog(nullptr, ZTipDlg::Yes);
    emit box()->deleteItemAction(0);
    EXPECT_TRUE(manager->timeCodePreplansOrders().isEmpty());
    EXPECT_TRUE(zvtest::waitUntil([this] { return box()->count() == 0; }, 2000));
}

// The operator's way to fill a sequence: in the new-sequence dialog a pre-plan of the library is
// chosen, its time typed and added, a wrong row removed; Ok keeps the entries sorted by time
TEST_F(TimeCodePanel, PrePlansChosenInTheDialogFillTheNewSequence)
{
    ZMediaManager *library = ZMediaManager::instance();
    library->createDefaultGroups(false);
    ZMediaGroup *top = library->topGroup(8);
    ASSERT_NE(top, nullptr);
    ZMediaGroup *group = library->createGroup(ZSafeObjectRegistry::createGuid(), QStringLiteral("晚会"), 8, top, -1, true, true);
    ASSERT_NE(group, nullptr);
    QStringList guids;
    for (const QString &name : {QStringLiteral("开场"), QStringLiteral("颁奖"), QStringLiteral("谢幕")}) {
        auto *preplan = new ZPrePlanMediaItem(ZSafeObjectRegistry::createGuid(), ZDataPack(), name, group, 0);
        group->addChild(preplan, -1, false);
        guids << preplan->guid();
    }

    bool filled = false;
    QString listed;
    auto *timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [&, timer] {
        ZFrameDialog *frame = zvtest::activeFrameDialog();
        auto *content = frame ? frame->findChild<ZTimeCodeListSetDlg *>() : nullptr;
        if (!content)
            return;
        timer->stop();
        timer->deleteLater();
        QComboBox *choice = content->preplanBox();
        for (int i = 0; i < choice->count(); ++i)
            listed += choice->itemText(i) + QLatin1Char('|');
        // "颁奖" at 00:01:30.500
        choice->setFocus();
        QTest::keyClick(choice, Qt::Key_Down);
        content->timeEdit()->selectAll();
        QTest::keyClicks(content->timeEdit(), QStringLiteral("00:01:30.500"));
        QTest::mouseClick(content->addButton(), Qt::LeftButton);
        // "开场" at 00:00:10.000
        QTest::keyClick(choice, Qt::Key_Up);
        content->timeEdit()->selectAll();
        QTest::keyClicks(content->timeEdit(), QStringLiteral("00:00:10.000"));
        QTest::mouseClick(content->addButton(), Qt::LeftButton);
        // "谢幕" added by mistake, then removed
        QTest::keyClick(choice, Qt::Key_End);
        QTest::mouseClick(content->addButton(), Qt::LeftButton);
        QTableWidget *rows = content->table();
        filled = rows->rowCount() == 3 && rows->item(0, 1)->text() == QStringLiteral("00:01:30:500")
              && rows->item(1, 1)->text() == QStringLiteral("00:00:10:000");
        rows->selectRow(2);
        QTest::mouseClick(content->removeButton(), Qt::LeftButton);
        filled = filled && rows->rowCount() == 2;
        frame->button(ZFrameDialog::Ok)->click();
    });
    timer->start(20);
    emit box()->addItemAction(0);

    EXPECT_EQ(listed, QStringLiteral("晚会-开场|晚会-颁奖|晚会-谢幕|"));
    EXPECT_TRUE(filled);
    ASSERT_EQ(manager->timeCodePreplansOrders().size(), 1);
    const TimeCodePreplansOrder__ made = manager->timeCodePreplansOrder(0);
    ASSERT_EQ(made.preplans.size(), 2);
    EXPECT_EQ(made.preplans.at(0).resourceId, guids.at(0));
    EXPECT_EQ(made.preplans.at(0).second, 10);
    EXPECT_EQ(made.preplans.at(1).resourceId, guids.at(1));
    EXPECT_EQ(made.preplans.at(1).minute, 1);
    EXPECT_EQ(made.preplans.at(1).second, 30);
    EXPECT_EQ(made.preplans.at(1).millisecond, 500);
    EXPECT_EQ(made.preplans.at(1).name, QStringLiteral("[晚会]颁奖"));
    // The page shows both
    EXPECT_EQ(box()->count(), 1);
    EXPECT_EQ(panel->listModel(0)->rowCount(), 2);
}

// While there is no page the tool box has no height: a right-click in the empty panel offers a
// new sequence all the same
TEST_F(TimeCodePanel, ARightClickInTheEmptyPanelOffersANewSequence)
{
    QWidget *contents = panel->findChild<QWidget *>(QStringLiteral("scrollAreaWidgetContents"));
    ASSERT_NE(contents, nullptr);
    ASSERT_TRUE(zvtest::waitUntil([&] { return contents->height() > 100; }, 2000));
    EXPECT_EQ(box()->height(), 0);
    const QPoint at(contents->width() / 2, contents->height() / 2);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, contents->mapToGlobal(at));
    QApplication::sendEvent(contents, &event);
    EXPECT_TRUE(zvtest::waitUntil([&] { return box()->emptyMenu()->isVisible(); }, 2000));
    box()->emptyMenu()->hide();
}
