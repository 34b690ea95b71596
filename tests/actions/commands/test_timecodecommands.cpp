// Time-code order commands over the sequence manager, with and without its panel.

#include <gtest/gtest.h>

#include <QListWidget>
#include <QSignalSpy>
#include <memory>

#include "actions/commands/cmdaddorder.h"
#include "actions/commands/cmdcurrenttimecodepreplanchange.h"
#include "actions/commands/cmddeleteorder.h"
#include "actions/commands/cmdsetcurrentuseorder.h"
#include "actions/commands/cmdsetorder.h"
#include "commandfixture.h"
#include "base/core/zcommandfactory.h"
#include "base/core/zcommandmanager.h"
#include "model/project/timecode/ztimecodemanager.h"
#include "surfaces/timecode/ztimecodepreplanorderlistmodel.h"
#include "surfaces/timecode/ztimecodetoolboxbutton.h"
#include <QCheckBox>
#include "surfaces/timecode/ztimecodetoolbox.h"
#include "surfaces/timecode/ztimecodewidget.h"

using namespace commandtest;
using namespace CmdImpl::TimeCodeCommand;

namespace timecodecmdtest {

TimeCodePreplan__ entry(const QString &resourceId, int hour, int minute, int second, int ms)
{
    TimeCodePreplan__ e;
    e.resourceId = resourceId;
    e.hour = quint8(hour);
    e.minute = quint8(minute);
    e.second = quint8(second);
    e.millisecond = quint16(ms);
    return e;
}

TimeCodePreplansOrder__ order(const QString &name, const QString &guid, const QList<TimeCodePreplan__> &entries = {})
{
    TimeCodePreplansOrder__ o;
    o.name = name;
    o.guid = guid;
    o.preplans = entries;
    return o;
}

class TimeCodeCommandTest : public CommandTest
{
protected:
    void SetUp() override
    {
        CommandTest::SetUp();
        manager->clearTimeCodePreplans();
    }
    void TearDown() override
    {
        panel.reset();
        manager->clearTimeCodePreplans();
        CommandTest::TearDown();
    }
    // Runs the command rebuilt from its pack, as a peer does.
    static void runRebuilt(ZCMD::ZCommandBase *command)
    {
        const ZCMD::ZCommandPtr sent(command);
        const ZCMD::ZCommandPtr rebuilt = ZCMD::createCommand(sent->type(), sent->pack().clone());
        ASSERT_TRUE(rebuilt);
        ZCMD::ZCommandManager::instance()->executeReceived(rebuilt, {QStringLiteral("master"), 2, true});
    }
    static void run(ZCMD::ZCommandBase *command) { ZCMD::executeCommand(ZCMD::ZCommandPtr(command)); }
    QStringList names() const
    {
        QStringList list;
        for (const TimeCodePreplansOrder__ &o : manager->timeCodePreplansOrders())
            list << o.name;
        return list;
    }
    void attachPanel() { panel = std::make_unique<ZTimecodeWidget>(); }
    ZTimecodeToolBox *box() const { return panel->toolBox(); }

    ZTimeCodeManager *manager = ZTimeCodeManager::instance();
    std::unique_ptr<ZTimecodeWidget> panel;
};

} // namespace timecodecmdtest

using namespace timecodecmdtest;

TEST_F(TimeCodeCommandTest, AddThenSetReplacesTheNameOnTheSequenceAndItsPage)
{
    attachPanel();
    runRebuilt(new AddOrder(order("Act 1", "{s1}", {entry("{p1}", 0, 1, 2, 3), entry("{p2}", 1, 0, 0, 0)})));
    ASSERT_EQ(names(), QStringList{"Act 1"});
    EXPECT_EQ(manager->timeCodePreplansOrders().first().preplans.size(), 2);
    EXPECT_EQ(manager->timeCodePreplansOrders().first().preplans.first().momentString(), QStringLiteral("00:01:02:003"));
    ASSERT_EQ(box()->count(), 1);
    EXPECT_EQ(box()->button(0)->title(), QStringLiteral("Act 1[2个]"));
    EXPECT_EQ(panel->listModel(0)->rowCount(), 2);

    runRebuilt(new SetOrder(order("Act 1b", "{s1}", {entry("{p3}", 2, 0, 0, 0)})));
    EXPECT_EQ(names(), QStringList{"Act 1b"});
    EXPECT_EQ(manager->timeCodePreplansOrders().first().preplans.first().resourceId, QStringLiteral("{p3}"));
    EXPECT_EQ(box()->button(0)->title(), QStringLiteral("Act 1b[1个]"));
    EXPECT_EQ(panel->listModel(0)->rowCount(), 1);
}

TEST_F(TimeCodeCommandTest, DeleteAndSetActOnTheFirstMatchOnly)
{
    for (const char *name : {"first", "second", "third"})
        run(new AddOrder(order(name, QString::fromLatin1(name) == "third" ? "{other}" : "{twin}")));
    runRebuilt(new SetOrder(order("renamed", "{twin}")));
    EXPECT_EQ(names(), (QStringList{"renamed", "second", "third"}));
    runRebuilt(new DeleteOrder("{twin}"));
    EXPECT_EQ(names(), (QStringList{"second", "third"}));
    runRebuilt(new DeleteOrder("{nobody}"));
    runRebuilt(new SetOrder(order("x", "{nobody}")));
    EXPECT_EQ(names(), (QStringList{"second", "third"}));
}

TEST_F(TimeCodeCommandTest, DeletingTheSequenceInUseLeavesNoneInUse)
{
    attachPanel();
    run(new AddOrder(order("A", "{a}")));
    run(new AddOrder(order("B", "{b}")));
    run(new AddOrder(order("C", "{c}")));
    QSignalSpy useful(box(), &ZTimecodeToolBox::usefulItemIndexChanged);
    runRebuilt(new SetCurrentUseOrder(1));
    EXPECT_EQ(manager->currentUseOrderIndex(), 1);
    EXPECT_TRUE(box()->button(1)->checkBox()->isChecked());
    EXPECT_EQ(box()->currentIndex(), 1);

    run(new DeleteOrder("{b}"));
    EXPECT_EQ(manager->currentUseOrderIndex(), -1);
    EXPECT_EQ(box()->count(), 2);
    ASSERT_EQ(useful.count(), 2);
    EXPECT_EQ(useful.last().first().toInt(), -1);
    EXPECT_EQ(names(), (QStringList{"A", "C"}));
}

TEST_F(TimeCodeCommandTest, UseIndexOutsideThePagesClearsEveryCheckBox)
{
    attachPanel();
    run(new AddOrder(order("A", "{a}")));
    run(new AddOrder(order("B", "{b}")));
    for (int index : {-1, 2}) {
        run(new SetCurrentUseOrder(0));
        box()->setCurrentIndex(0);
        ASSERT_EQ(manager->currentUseOrderIndex(), 0);
        runRebuilt(new SetCurrentUseOrder(index));
        EXPECT_FALSE(box()->button(0)->checkBox()->isChecked()) << index;
        EXPECT_FALSE(box()->button(1)->checkBox()->isChecked()) << index;
        EXPECT_EQ(manager->currentUseOrderIndex(), -1) << index;
        EXPECT_EQ(box()->currentIndex(), 0) << "no page is opened for " << index;
    }
}

TEST_F(TimeCodeCommandTest, WithoutAPanelTheManagerTakesTheIndexInUse)
{
    // A host without the panel (no tool box to pass it on) follows the sequence in use itself
    run(new AddOrder(order("A", "{a}")));
    run(new AddOrder(order("B", "{b}")));
    runRebuilt(new SetCurrentUseOrder(1));
    EXPECT_EQ(manager->currentUseOrderIndex(), 1);
    runRebuilt(new SetCurrentUseOrder(-1));
    EXPECT_EQ(manager->currentUseOrderIndex(), -1);
}

TEST_F(TimeCodeCommandTest, CalledPreplanMarksItsFirstRow)
{
    attachPanel();
    run(new AddOrder(order("A", "{a}", {entry("{p1}", 0, 0, 1, 0), entry("{p2}", 0, 0, 2, 0), entry("{p2}", 0, 0, 3, 0)})));
    QSignalSpy marked(manager, &ZTimeCodeManager::currentTimeCodePreplanChanged);
    run(new CurrentTimeCodePreplanChange("{p2}"));
    EXPECT_EQ(marked.count(), 0) << "no sequence in use";
    run(new SetCurrentUseOrder(0));
    runRebuilt(new CurrentTimeCodePreplanChange("{p2}"));
    ASSERT_EQ(marked.count(), 1);
    EXPECT_EQ(marked.first().at(0).toInt(), 0);
    EXPECT_EQ(marked.first().at(1).toInt(), 1);
    EXPECT_EQ(panel->listModel(0)->playingRow(), 1);
    run(new CurrentTimeCodePreplanChange("{elsewhere}"));
    EXPECT_EQ(marked.count(), 1);

    run(new SetCurrentUseOrder(-1));
    EXPECT_EQ(panel->listModel(0)->playingRow(), -1) << "leaving the sequence clears its mark";
}

TEST(TimeCodeRecords, MomentTextAndOrder)
{
    TimeCodePreplan__ e = entry("{p}", 1, 2, 3, 4);
    EXPECT_EQ(e.momentString(), QStringLiteral("01:02:03:004"));
    e.unmomentString(QStringLiteral("10:x:30:999"));
    EXPECT_EQ(e.hour, 10);
    EXPECT_EQ(e.minute, 255);
    EXPECT_EQ(e.momentString(), QStringLiteral("--:--:--:---"));
    e.unmomentString(QStringLiteral("1:2:3"));
    EXPECT_EQ(e.millisecond, 65535);

    TimeCodePreplansOrder__ o = order("S", "{s}", {entry("{late}", 5, 0, 0, 0), TimeCodePreplan__(), entry("{early}", 0, 0, 0, 1)});
    o.sortByMoment();
    EXPECT_EQ(o.preplans.at(0).resourceId, QStringLiteral("{early}"));
    EXPECT_EQ(o.preplans.at(1).resourceId, QStringLiteral("{late}"));
    EXPECT_TRUE(o.preplans.at(2).resourceId.isEmpty());

    ZDataPack pack;
    o.kpack(pack);
    EXPECT_EQ(pack.name(), QStringLiteral("PrePlansOrder"));
    ASSERT_EQ(pack.childCount(), 3);
    EXPECT_EQ(pack.child(0).value("moment").toString(), QStringLiteral("00:00:00:001"));
    TimeCodePreplansOrder__ back;
    back.kunpack(pack);
    EXPECT_EQ(back.guid, QStringLiteral("{s}"));
    EXPECT_EQ(back.preplans.size(), 3);
    EXPECT_EQ(back.preplans.at(1).momentString(), QStringLiteral("05:00:00:000"));
}
