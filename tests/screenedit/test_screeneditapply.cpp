// Apply and Ok of the screen editor: the monitor commands in their order, run for real on the
// monitor manager; and the output binding panel.

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>

#include "screeneditfixture.h"
#include "zmonitorcommands.h"
#include "zmonitoreditwidget.h"
#include "zmonitorlabel.h"
#include "zmonitormanager.h"
#include "zorderlistwidget.h"
#include "zpointrect.h"
#include "zrenderrectbase.h"
#include "zscreenitem.h"
#include "ztoolbutton.h"

using namespace screenedittest;
using MC = ZMonitorCommands::TypeId;

namespace {

QStringList guidsOf(const QList<ZMonitorItem *> &items)
{
    QStringList guids;
    for (ZMonitorItem *item : items)
        guids << item->guid();
    return guids;
}

} // namespace

TEST_F(ScreenEdit, ApplySendsRemoveModifyAddThenTheLayers)
{
    addOutput(QStringLiteral("Monitor1"), 0, 0, 1920, 1080);
    ZMonitorItem *kept = addScreen(QStringLiteral("Kept"), 0, 0, 960, 1080);
    ZMonitorItem *edited = addScreen(QStringLiteral("Edited"), 960, 0, 960, 1080);
    ZMonitorItem *removed = addScreen(QStringLiteral("Removed"), 0, 0, 100, 100);
    const QString removedGuid = removed->guid();
    openEditor();
    editor->removeScreenItem(itemNamed(*editor, QStringLiteral("Removed")));
    st_MonitorEditItem *edit = itemNamed(*editor, QStringLiteral("Edited"));
    edit->info.name = QStringLiteral("Renamed");
    editor->onAddScreenItem();
    st_MonitorEditItem *added = editor->currentItem();
    ZMonitorItem *detached = added->monitor;
    ASSERT_NE(detached, nullptr);

    CommandTrace trace{MC::AddMonitor, MC::AddScreen, MC::Remove, MC::Modify, MC::UpdateScreenLayer};
    editor->onApply();

    // Screens first: removed, then the loaded ones in id order, the new one; then the output.
    EXPECT_EQ(trace.types(), (QList<int>{MC::Remove, MC::Modify, MC::Modify, MC::AddScreen, MC::Modify,
                                         MC::UpdateScreenLayer}));
    EXPECT_EQ(trace.commands.at(0).guid, removedGuid);
    EXPECT_EQ(trace.commands.at(1).guid, kept->guid());
    EXPECT_EQ(trace.commands.at(2).guid, edited->guid());
    const QString freshGuid = trace.commands.at(3).guid;
    EXPECT_NE(freshGuid, detached->guid()) << "a fresh GUID for the new screen";
    EXPECT_EQ(edited->getInfo().name, QStringLiteral("Renamed"));
    EXPECT_EQ(manager->screenCount(), 3);
    EXPECT_FALSE(guidsOf(manager->screenList()).contains(removedGuid));

    // Layers from the bottom row up; the new screen under its new GUID.
    EXPECT_EQ(trace.commands.last().list, (QStringList{kept->guid(), edited->guid(), freshGuid}));
    EXPECT_EQ(added->state, 0);
    ASSERT_NE(added->monitor, nullptr);
    EXPECT_EQ(added->monitor->guid(), freshGuid);
    EXPECT_EQ(added->label->userObject(), added->monitor);

    trace.commands.clear();
    editor->onApply();
    EXPECT_EQ(trace.types(), (QList<int>{MC::Modify, MC::Modify, MC::Modify, MC::Modify, MC::UpdateScreenLayer}))
        << "a second apply modifies everything again";
}

TEST_F(ScreenEdit, ApplyKeepsWarpBlendAndShapeOfTheLiveObjects)
{
    ZMonitorItem *live = addScreen(QStringLiteral("A"), 0, 0, 960, 1080);
    live->getInfo().deformation = QStringLiteral("live-warp");
    openEditor();
    st_MonitorEditItem *item = itemNamed(*editor, QStringLiteral("A"));
    item->info.deformation = QStringLiteral("stale");
    st_MonitorInfoStru before = live->getInfo();
    item->info.name = QStringLiteral("B");
    EXPECT_EQ(live->getInfo().name, QStringLiteral("A")) << "no live change before apply";
    editor->onApply();
    EXPECT_EQ(live->getInfo().deformation, QStringLiteral("live-warp"));
    EXPECT_EQ(live->getInfo().name, QStringLiteral("B"));
    Q_UNUSED(before)
}

TEST_F(ScreenEdit, ApplyWithNoItemsSendsNothing)
{
    openEditor();
    CommandTrace trace{MC::AddMonitor, MC::AddScreen, MC::Remove, MC::Modify, MC::UpdateScreenLayer};
    editor->onApply();
    editor->getParam(nullptr);
    EXPECT_TRUE(trace.commands.isEmpty());
}

TEST_F(ScreenEdit, CancelLeavesTheShowUntouched)
{
    addOutput(QStringLiteral("Monitor1"), 0, 0, 1920, 1080);
    ZMonitorItem *screen = addScreen(QStringLiteral("A"), 0, 0, 960, 1080);
    const PointRect before = screen->getInfo().position;
    {
        CommandTrace trace{MC::AddMonitor, MC::AddScreen, MC::Remove, MC::Modify, MC::UpdateScreenLayer};
        openEditor();
        st_MonitorEditItem *item = itemNamed(*editor, QStringLiteral("A"));
        editor->form().cmb_Correct->setCurrentIndex(1);
        item->layoutRect->rotate(30);
        editor->removeScreenItem(item);
        editor->onAddScreenItem();
        closeEditor();
        EXPECT_TRUE(trace.commands.isEmpty());
    }
    EXPECT_EQ(manager->screenCount(), 1);
    EXPECT_EQ(screen->getInfo().transform, 0);
    EXPECT_TRUE(pointRectEquals(screen->getInfo().position, before));
}

TEST_F(ScreenEdit, AFailedAddScreenLeavesNoGuidInTheLayers)
{
    ZMonitorItem *kept = addScreen(QStringLiteral("Kept"), 0, 0, 960, 1080);
    openEditor();
    editor->onAddScreenItem();
    st_MonitorEditItem *added = editor->currentItem();
    const QString detachedGuid = added->monitor->guid();
    CommandTrace trace{MC::AddScreen, MC::Modify, MC::UpdateScreenLayer};
    // The manager refuses the screen: its container makes none.
    manager->setMonitorSet(nullptr);
    editor->onApply();
    manager->setMonitorSet(&container);
    ASSERT_EQ(trace.types().last(), int(MC::UpdateScreenLayer));
    const QStringList layers = trace.commands.last().list;
    EXPECT_FALSE(layers.contains(detachedGuid));
    EXPECT_EQ(added->monitor, nullptr);
    Q_UNUSED(kept)
}

TEST_F(ScreenEdit, OutputListShowsTheHostsOutputsAndTheBinding)
{
    addOutput(QStringLiteral("Monitor1"), 0, 0, 1920, 1080, 1);
    openEditor();
    st_MonitorEditItem *output = itemNamed(*editor, QStringLiteral("Monitor1"));
    editor->selectItemOfLabel(output->label);
    QComboBox *combo = editor->form().comboBox_output;
    ASSERT_EQ(combo->count(), 3);
    EXPECT_EQ(combo->itemText(0), QStringLiteral("无"));
    EXPECT_EQ(combo->itemText(1), QStringLiteral("1,1920*1080,主屏,不推荐"));
    EXPECT_EQ(combo->itemText(2), QStringLiteral("2,1280*720-已绑定"));
    EXPECT_EQ(combo->currentIndex(), 2) << "port 1 is row 2";

    combo->setCurrentIndex(1);
    EXPECT_EQ(output->info.iBindPort, 0);
    EXPECT_EQ(output->info.edid, QStringLiteral("EDID-A"));
    EXPECT_EQ(output->info.originalrect, QRect(0, 0, 1920, 1080));

    // A display host the manager does not know offers only "无".
    editor->form().chkLocal->setChecked(false);
    editor->form().lineEdit_ip->setText(QStringLiteral("10.0.0.9"));
    EXPECT_EQ(combo->count(), 1);
    EXPECT_EQ(output->info.address, QStringLiteral("10.0.0.9"));
    EXPECT_EQ(output->info.iBindPort, -1);
    EXPECT_TRUE(output->info.userName.isEmpty());
    EXPECT_EQ(output->info.originalrect, QRect(0, 0, 0, 0));
    editor->form().chkLocal->setChecked(true);
    EXPECT_TRUE(output->info.address.isEmpty());
    EXPECT_EQ(combo->count(), 3);
}

TEST_F(ScreenEdit, ClosingAnOutputHidesItsRectAndDropsSnapping)
{
    addOutput(QStringLiteral("Monitor1"), 0, 0, 1920, 1080);
    openEditor();
    st_MonitorEditItem *output = itemNamed(*editor, QStringLiteral("Monitor1"));
    auto *canvas = editor->form().renderWidget_msMapEdit;
    EXPECT_TRUE(canvas->rectFlags(output->mapRect) & 0x100);
    output->label->visibleButton()->click();
    EXPECT_TRUE(output->info.bClosed);
    EXPECT_FALSE(canvas->rectFlags(output->mapRect) & 0x100);
    EXPECT_FALSE(output->mapRect->isVisible());
    output->label->visibleButton()->click();
    EXPECT_TRUE(canvas->rectFlags(output->mapRect) & 0x100);
    EXPECT_TRUE(output->mapRect->isVisible());
}

TEST_F(ScreenEdit, LayerStepsMoveRowsAndKeepLabelsWithTheirItems)
{
    addScreen(QStringLiteral("A"), 0, 0, 100, 100);
    addScreen(QStringLiteral("B"), 100, 0, 100, 100);
    openEditor();
    ZUILIB::ZOrderListWidget *list = editor->form().listWidget_screen;
    st_MonitorEditItem *b = itemNamed(*editor, QStringLiteral("B"));
    ASSERT_EQ(list->currentRow(), 0);
    editor->onStepMoveScreenLayer(-1);
    EXPECT_EQ(list->item(0)->data(Qt::UserRole).toInt(), b->id) << "stepping the top row up changes nothing";
    editor->onStepMoveScreenLayer(1);
    EXPECT_EQ(list->currentRow(), 1);
    EXPECT_EQ(list->item(1)->data(Qt::UserRole).toInt(), b->id);
    EXPECT_EQ(b->label->toolTip(), QStringLiteral("B"));
    EXPECT_EQ(b->label->editItem(), b);
    EXPECT_EQ(qobject_cast<ZMonitorLabel *>(list->itemWidget(list->item(1))), b->label);
}
