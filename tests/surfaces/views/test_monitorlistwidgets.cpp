// The row label of the editor's lists and the custom split body.

#include <QSignalSpy>
#include <QSpinBox>

#include "model/stage/st_monitoredititem.h"
#include "surfaces/views/zmonitorcustomsplitwidget.h"
#include "surfaces/views/zmonitorlabel.h"
#include "base/toolkit/uilib/ztoolbutton.h"
#include <gtest/gtest.h>

TEST(MonitorLabel, KindsDifferInToggleAndDeleteTip)
{
    ZMonitorLabel output(nullptr, 0);
    ZMonitorLabel screen(nullptr, 1);
    output.show();
    screen.show();
    EXPECT_TRUE(output.visibleButton()->isVisible());
    EXPECT_FALSE(screen.visibleButton()->isVisible());
    EXPECT_EQ(output.deleteButton()->toolTip(), QStringLiteral("删除显示口"));
    EXPECT_EQ(screen.deleteButton()->toolTip(), QStringLiteral("删除屏幕"));
    QSignalSpy deleted(&screen, &ZMonitorLabel::deleteSignal);
    screen.deleteButton()->click();
    EXPECT_EQ(deleted.count(), 1);
}

TEST(MonitorLabel, ToggleClosesTheEntryAndTellsTheEditorOnce)
{
    ZMonitorLabel label(nullptr, 0);
    QSignalSpy changed(&label, &ZMonitorLabel::enabledChangedSignal);
    label.setVisibleChecked(true);
    EXPECT_EQ(changed.count(), 0) << "setting the state emits nothing";
    label.visibleButton()->click();
    EXPECT_EQ(changed.count(), 0) << "no entry attached: nothing happens";

    st_MonitorEditItem item;
    label.setEditItem(&item);
    label.setVisibleChecked(true);
    label.visibleButton()->click();
    EXPECT_TRUE(item.info.bClosed);
    EXPECT_EQ(label.visibleButton()->toolTip(), QStringLiteral("显示口不可视"));
    EXPECT_EQ(changed.count(), 1);
    label.visibleButton()->click();
    EXPECT_FALSE(item.info.bClosed);
    EXPECT_EQ(label.visibleButton()->toolTip(), QStringLiteral("显示口可视"));
}

TEST(MonitorCustomSplit, StartsAtOneByOneWithinNinetyNine)
{
    ZMonitorCustomSplitWidget body;
    EXPECT_EQ(body.rows(), 1);
    EXPECT_EQ(body.columns(), 1);
    body.rowBox()->setValue(0);
    body.columnBox()->setValue(150);
    EXPECT_EQ(body.rows(), 1);
    EXPECT_EQ(body.columns(), 99);
}
