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
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QTimer>
#include <functional>
#include <QTimeEdit>
#include <QLabel>
#include <QListView>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QSignalSpy>

#include "actions/commands/cmdaddorder.h"
#include "actions/media/cmdmediaremove.h"
#include "actions/commands/cmdcurrenttimecodepreplanchange.h"
#include "actions/commands/cmddeleteorder.h"
#include "actions/commands/cmdsetorder.h"
#include "base/core/zcommandmanager.h"
#include "platform/zconfig/zconfiger.h"
#include "base/core/zdatapack.h"
#include "base/toolkit/dialogs/zframedialog.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmediamanager.h"
#include "model/media/st_preplanmediastru.h"
#include "model/project/preplan/zpreplanmediaitem.h"
#include "base/core/zsafeobjectregistry.h"
#include "model/project/document/zprojectmanager.h"
#include "surfaces/timecode/ztimecodelistsetdlg.h"
#include "model/project/timecode/ztimecodemanager.h"
#include "surfaces/timecode/ztimecodepreplanorderlistmodel.h"
#include "surfaces/timecode/ztimecodetoolbox.h"
#include "surfaces/timecode/ztimecodetoolboxbutton.h"
#include "surfaces/timecode/ztimecodewidget.h"
#include "base/toolkit/dialogs/ztipdlg.h"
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

TEST_F(TimeCodePanel, DeleteRemovesTheSequenceAskedAboutThoughAPeerRemovedAnotherMeanwhile)
{
    addFour();
    const auto guids = [this] {
        QStringList list;
        for (const TimeCodePreplansOrder__ &order : manager->timeCodePreplansOrders())
            list << order.guid;
        return list;
    };
    // The box asks about S2; while it is open a peer's delete of S0 arrives
    zvtest::answerNextDialog(nullptr, ZTipDlg::Yes, [](QDialog *) {
        ZCMD::executeOutsideCommand(QSharedPointer<CmdImpl::TimeCodeCommand::DeleteOrder>::create(QStringLiteral("{s0}")));
    });
    emit box()->deleteItemAction(2);
    EXPECT_EQ(guids(), (QStringList{"{s1}", "{s3}"})) << "S2 went, S3 stays";
    EXPECT_TRUE(zvtest::waitUntil([this] { return box()->count() == 2; }, 2000));

    // The sequence asked about removed by the peer meanwhile: nothing else goes
    zvtest::answerNextDialog(nullptr, ZTipDlg::Yes, [](QDialog *) {
        ZCMD::executeOutsideCommand(QSharedPointer<CmdImpl::TimeCodeCommand::DeleteOrder>::create(QStringLiteral("{s1}")));
    });
    emit box()->deleteItemAction(0);
    EXPECT_EQ(guids(), QStringList{"{s3}"});
}

// A pre-plan library in the media manager: a pre-plan group "晚会" with three pre-plans, a hidden
// sub-group and a picture-less non-pre-plan item left out of the tree
class SequenceDialog : public TimeCodePanel
{
protected:
    void SetUp() override
    {
        TimeCodePanel::SetUp();
        ZMediaManager *library = ZMediaManager::instance();
        library->createDefaultGroups(false);
        ZMediaGroup *top = library->topGroup(8);
        ASSERT_NE(top, nullptr);
        group = library->createGroup(ZSafeObjectRegistry::createGuid(), QStringLiteral("晚会"), 8, top, -1, true, true);
        ASSERT_NE(group, nullptr);
        for (const QString &name : {QStringLiteral("开场"), QStringLiteral("颁奖"), QStringLiteral("谢幕")})
            guids << addPrePlan(group, name);
        hidden = library->createGroup(ZSafeObjectRegistry::createGuid(), QStringLiteral("隐藏"), 8, group, -1, true, true);
        addPrePlan(hidden, QStringLiteral("藏"));
        hidden->setVisible(false);
    }
    void TearDown() override
    {
        if (group && ZSafeObjectRegistry::instance()->find(groupGuid()))
            ZMediaManager::instance()->deleteGroup(group);
        TimeCodePanel::TearDown();
    }
    QString groupGuid() const { return group ? group->guid() : QString(); }
    static QString addPrePlan(ZMediaGroup *parent, const QString &name)
    {
        st_PreplanMediaStru record;
        record.resourceid = ZSafeObjectRegistry::createGuid();
        record.name = name;
        ZMediaItemBase *made = ZMediaManager::instance()->createItemFromInfo(parent, record);
        EXPECT_TRUE(made);
        return made ? made->guid() : QString();
    }
    // Runs the dialog through the panel's menu entry; act works on the shown content, then the
    // frame gets the button it answers (0: none, the test closed it itself)
    void runDialog(bool edit, const std::function<int(ZFrameDialog *, ZTimeCodeListSetDlg *)> &act)
    {
        auto *timer = new QTimer;
        QObject::connect(timer, &QTimer::timeout, [act, timer] {
            ZFrameDialog *frame = zvtest::activeFrameDialog();
            auto *content = frame ? frame->findChild<ZTimeCodeListSetDlg *>() : nullptr;
            if (!content || !content->isVisible())
                return;
            timer->stop();
            timer->deleteLater();
            const int answer = act(frame, content);
            if (answer)
                frame->button(ZFrameDialog::StandardButton(answer))->click();
        });
        timer->start(20);
        if (edit)
            emit box()->editItemAction(0);
        else
            emit box()->addItemAction(0);
    }
    // Selects the tree's pre-plan rows of the names and presses ">>"
    static void moveRight(ZTimeCodeListSetDlg *content, const QStringList &names)
    {
        QTreeWidget *tree = content->mediaTree();
        tree->clearSelection();
        for (const QString &name : names) {
            const QList<QTreeWidgetItem *> found = tree->findItems(name, Qt::MatchExactly | Qt::MatchRecursive, 0);
            if (!found.isEmpty())
                found.first()->setSelected(true);
        }
        QTest::mouseClick(content->findChild<QAbstractButton *>(QStringLiteral("btnMoveToRight")), Qt::LeftButton);
    }
    static QStringList titles(ZTimeCodeListSetDlg *content)
    {
        QStringList rows;
        for (int i = 0; i < content->playTree()->topLevelItemCount(); ++i)
            rows << content->playTree()->topLevelItem(i)->text(1) + QLatin1Char('@') + QString::number(content->timeCell(i)->time());
        return rows;
    }

    ZMediaGroup *group = nullptr;
    ZMediaGroup *hidden = nullptr;
    QStringList guids;
};

// Read records: an entry's title comes from the library when it is read; a wrong node name is
// logged once through the program's category, unquoted
namespace {
struct CapturedLog
{
    static QStringList &lines()
    {
        static QStringList captured;
        return captured;
    }
    static void handle(QtMsgType, const QMessageLogContext &context, const QString &text)
    {
        lines() << QString::fromLatin1(context.category ? context.category : "") + QLatin1Char('|') + text;
    }
};
} // namespace

TEST_F(SequenceDialog, ARecordReadDerivesItsEntryTitlesAndLogsThroughTheProgramsCategory)
{
    ZDataPack node;
    node.setName(QStringLiteral("PrePlansOrder"));
    node.setValue(QStringLiteral("name"), QStringLiteral("S"));
    for (const QString &resource : {guids.at(1), QStringLiteral("{gone}")}) {
        ZDataPack child;
        child.setName(QStringLiteral("PrePlan"));
        child.setValue(QStringLiteral("resourceid"), resource);
        child.setValue(QStringLiteral("moment"), QStringLiteral("00:00:01:000"));
        node.appendChild(child);
    }
    TimeCodePreplansOrder__ order;
    order.kunpack(node);
    ASSERT_EQ(order.preplans.size(), 2);
    EXPECT_EQ(order.preplans.at(0).name, QStringLiteral("[晚会]颁奖"));
    EXPECT_EQ(order.preplans.at(1).name, QStringLiteral("未知预案名"));

    QLoggingCategory::setFilterRules(QStringLiteral("Zorvane.debug=true"));
    CapturedLog::lines().clear();
    const QtMessageHandler previous = qInstallMessageHandler(&CapturedLog::handle);
    ZDataPack wrong;
    wrong.setName(QStringLiteral("Other"));
    TimeCodePreplan__ entry;
    entry.kunpack(wrong);
    TimeCodePreplansOrder__ whole;
    whole.kunpack(wrong);
    entry.unmomentString(QStringLiteral("1:2"));
    qInstallMessageHandler(previous);
    QLoggingCategory::setFilterRules(QString());
    EXPECT_EQ(CapturedLog::lines(), QStringList({
                                        QStringLiteral("Zorvane|TimeCodePreplan__::kunpack -> invalid xml node: Other"),
                                        QStringLiteral("Zorvane|TimeCodePreplansOrder__::kunpack -> invalid xml node: Other"),
                                        QStringLiteral("Zorvane|TimeCodePreplan__::unmomentString -> invalid moment string: 1:2"),
                                    }));
}

// The operator's way to fill a sequence: the tree shows the library's pre-plans, ">>" adds the
// chosen ones (twice allowed), a press on a new row's cell starts it at 0, typed times stay with
// their rows through a move; one pre-plan removed by its command while the dialog is open is
// left out; Ok runs AddOrder, the sequence comes back sorted and survives a project reopen
TEST_F(SequenceDialog, PrePlansChosenInTheTreeFillTheNewSequence)
{
    QStringList tree;
    QStringList rowsBefore;
    runDialog(false, [&](ZFrameDialog *, ZTimeCodeListSetDlg *content) {
        QTreeWidget *media = content->mediaTree();
        for (QTreeWidgetItemIterator it(media); *it; ++it)
            tree << (*it)->text(0);
        moveRight(content, {QStringLiteral("开场"), QStringLiteral("颁奖"), QStringLiteral("谢幕")});
        moveRight(content, {QStringLiteral("开场")});
        moveRight(content, {QStringLiteral("晚会")}); // a group row adds nothing
        ZTimeCodeTimeEditWidegt *first = content->timeCell(0);
        EXPECT_TRUE(first->placeholder()->isVisible());
        EXPECT_EQ(first->placeholder()->text(), QStringLiteral("--:--:--:---"));
        QTest::mouseClick(first, Qt::LeftButton, {}, QPoint(2, 2));
        EXPECT_EQ(first->time(), 0);
        EXPECT_TRUE(first->timeEdit()->isVisible());
        // A press in a cell makes its row current: only that row's editor takes input
        QTest::mouseClick(content->timeCell(2)->timeEdit(), Qt::LeftButton, {}, QPoint(4, 4));
        EXPECT_EQ(content->playTree()->currentItem(), content->playTree()->topLevelItem(2));
        EXPECT_FALSE(content->timeCell(2)->timeEdit()->isReadOnly());
        EXPECT_TRUE(first->timeEdit()->isReadOnly());
        content->timeCell(2)->setTime(-1);
        content->timeCell(1)->setTime(90500);
        content->timeCell(3)->timeEdit()->setTime(QTime(0, 0, 10));
        rowsBefore = titles(content);
        // Row 1 ("颁奖" at 90.5 s) down one place: its time goes along
        content->playTree()->setCurrentItem(content->playTree()->topLevelItem(1));
        QTest::mouseClick(content->findChild<QAbstractButton *>(QStringLiteral("btnMoveDown")), Qt::LeftButton);
        EXPECT_EQ(content->playTree()->topLevelItem(2)->text(1), QStringLiteral("[晚会]颁奖"));
        EXPECT_EQ(content->timeCell(2)->time(), 90500);
        // The last row down: nothing
        content->playTree()->setCurrentItem(content->playTree()->topLevelItem(3));
        QTest::mouseClick(content->findChild<QAbstractButton *>(QStringLiteral("btnMoveDown")), Qt::LeftButton);
        EXPECT_EQ(content->playTree()->topLevelItem(3)->text(1), QStringLiteral("[晚会]开场"));
        // "谢幕" (now row 1) removed from the library by its command meanwhile
        run(QSharedPointer<CmdImpl::Media::Remove>::create(guids.at(2)));
        return int(ZFrameDialog::Ok);
    });
    EXPECT_EQ(tree, (QStringList{QStringLiteral("晚会"), QStringLiteral("开场"), QStringLiteral("颁奖"), QStringLiteral("谢幕")}))
        << qPrintable(tree.join(QLatin1Char('|')));
    EXPECT_EQ(rowsBefore, (QStringList{QStringLiteral("[晚会]开场@0"), QStringLiteral("[晚会]颁奖@90500"),
                                       QStringLiteral("[晚会]谢幕@-1"), QStringLiteral("[晚会]开场@10000")}))
        << qPrintable(rowsBefore.join(QLatin1Char('|')));
    ASSERT_EQ(manager->timeCodePreplansOrders().size(), 1);
    const TimeCodePreplansOrder__ made = manager->timeCodePreplansOrder(0);
    ASSERT_EQ(made.preplans.size(), 3);
    EXPECT_EQ(made.name, QStringLiteral("预案序列1"));
    // Sorted by moment: 0, 10 s, 90.5 s
    EXPECT_EQ(made.preplans.at(0).resourceId, guids.at(0));
    EXPECT_EQ(made.preplans.at(0).second, 0);
    EXPECT_EQ(made.preplans.at(1).resourceId, guids.at(0));
    EXPECT_EQ(made.preplans.at(1).second, 10);
    EXPECT_EQ(made.preplans.at(2).resourceId, guids.at(1));
    EXPECT_EQ(made.preplans.at(2).minute, 1);
    EXPECT_EQ(made.preplans.at(2).second, 30);
    EXPECT_EQ(made.preplans.at(2).millisecond, 500);
    EXPECT_EQ(made.preplans.at(2).name, QStringLiteral("[晚会]颁奖"));
    EXPECT_EQ(panel->listModel(0)->rowCount(), 3);

    // Editing: the dialog shows the rows with their times; Cancel changes nothing
    QStringList shown;
    runDialog(true, [&](ZFrameDialog *, ZTimeCodeListSetDlg *content) {
        shown = titles(content);
        content->nameEdit()->setText(QStringLiteral("别的"));
        return int(ZFrameDialog::Cancel);
    });
    EXPECT_EQ(shown, (QStringList{QStringLiteral("[晚会]开场@0"), QStringLiteral("[晚会]开场@10000"),
                                  QStringLiteral("[晚会]颁奖@90500")}))
        << qPrintable(shown.join(QLatin1Char('|')));
    EXPECT_EQ(manager->timeCodePreplansOrder(0).name, QStringLiteral("预案序列1"));
}

// Blank names disable Ok and show the tip; a name another sequence has exactly is refused, the
// initial one is not; a name with leading blanks comes back with them
TEST_F(SequenceDialog, TheNameIsCheckedExactlyAndHandedBackAsTyped)
{
    run(QSharedPointer<CmdImpl::TimeCodeCommand::AddOrder>::create(sequence(QStringLiteral("A"), QStringLiteral("{a}"), 0)));
    run(QSharedPointer<CmdImpl::TimeCodeCommand::AddOrder>::create(sequence(QStringLiteral("B"), QStringLiteral("{b}"), 0)));
    QStringList seen;
    bool blankOff = false;
    bool tipShown = false;
    bool refusedOther = false;
    runDialog(true, [&](ZFrameDialog *frame, ZTimeCodeListSetDlg *content) {
        QAbstractButton *ok = frame->button(ZFrameDialog::Ok);
        content->nameEdit()->setText(QStringLiteral("   "));
        blankOff = !ok->isEnabled();
        tipShown = content->tip()->isVisible();
        EXPECT_EQ(content->tip()->text(), QStringLiteral("名称不能为空"));
        content->nameEdit()->setText(QStringLiteral("  B"));
        EXPECT_TRUE(ok->isEnabled());
        EXPECT_FALSE(content->tip()->isVisible());
        return int(ZFrameDialog::Ok);
    });
    EXPECT_TRUE(blankOff);
    EXPECT_TRUE(tipShown);
    EXPECT_EQ(manager->timeCodePreplansOrder(0).name, QStringLiteral("  B")) << "not another's exact name";

    // Another sequence's exact name is refused with the message; the dialog stays
    ZTimeCodeListSetDlg renamer{QStringLiteral("  B")};
    renamer.nameEdit()->setText(QStringLiteral("B"));
    zvtest::answerNextDialog(&seen, ZTipDlg::Ok);
    refusedOther = !renamer.onOk();
    EXPECT_TRUE(refusedOther);
    EXPECT_TRUE(seen.contains(QStringLiteral("与其他时间码序列名称相同"))) << qPrintable(seen.join(QLatin1Char('|')));

    // Keeping the initial name, or an empty list, is accepted; a blank name is refused on Ok
    ZTimeCodeListSetDlg keeper(QStringLiteral("  B"));
    st_TimeCodeSequenceStru record{QStringLiteral("  B"), QString(), {}};
    keeper.setParam(&record);
    EXPECT_TRUE(keeper.onOk());
    keeper.nameEdit()->setText(QStringLiteral("B "));
    EXPECT_TRUE(keeper.onOk()) << "only another sequence's exact name is refused";
    keeper.nameEdit()->setText(QString());
    seen.clear();
    zvtest::answerNextDialog(&seen, ZTipDlg::Ok);
    EXPECT_FALSE(keeper.onOk());
    EXPECT_TRUE(seen.contains(QStringLiteral("序列名称为空"))) << qPrintable(seen.join(QLatin1Char('|')));
}

// The import's lines: the first tab field with exactly three ":" gives the time; lines without
// one give none and the later times move up
TEST(SequenceImport, LinesGiveTheTimesOfTheirThreeColonFields)
{
    const struct
    {
        const char *text;
        QList<qint64> times;
    } cases[] = {
        {"00:00:05:000\n1\t00:01:00:500\n", {5000, 60500}},
        {"00:00:05,000\n00:00:07:000", {7000}},
        {"A,00:00:05:000", {5000}},
        {"x\ty\t01:02:03:004\t00:00:00:001", {3723004}},
        {"25:00:00:000", {90000000}},
        {"\n\r\n00:00:00:001\r\n", {1}},
        {"99999999999:00:00:007", {7}},
        {"a:b:c:d", {0}},
        {"1:2:3", {}},
    };
    for (const auto &entry : cases)
        EXPECT_EQ(ztimecodelistsetdlg::importedTimes(QString::fromUtf8(entry.text)), entry.times) << entry.text;
}

// A real file gives its times to the rows from the top; rows beyond keep theirs; a cell wraps a
// time past a day within the day
TEST_F(SequenceDialog, AnImportedFileTimesTheRowsFromTheTop)
{
    ZTimeCodeListSetDlg content{QString()};
    st_TimeCodeSequenceStru record{QStringLiteral("S"), QString(),
                                   {{guids.at(0), -1}, {guids.at(1), -1}, {guids.at(2), 1234}, {QStringLiteral("{gone}"), 5}}};
    content.setParam(&record);
    ASSERT_EQ(content.playTree()->topLevelItemCount(), 3) << "an unknown pre-plan is dropped";
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("times.csv"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("note\tno time\n00:00:05:000\n1\t25:00:00:000\n");
    file.close();
    EXPECT_TRUE(content.importTimes(path));
    EXPECT_FALSE(content.importTimes(dir.filePath(QStringLiteral("missing.csv"))));
    st_TimeCodeSequenceStru out;
    content.getParam(&out);
    ASSERT_EQ(out.items.size(), 3);
    EXPECT_EQ(out.items.at(0).time, 5000);
    EXPECT_EQ(out.items.at(1).time, 90000000);
    EXPECT_EQ(out.items.at(2).time, 1234);
    EXPECT_EQ(content.timeCell(1)->timeEdit()->time(), QTime(1, 0));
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
