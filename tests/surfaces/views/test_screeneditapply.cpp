// Apply and Ok of the screen editor: the monitor commands in their order, run for real on the
// monitor manager; and the output binding panel.

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>

#include "screeneditfixture.h"
#include "base/core/zcommandbase.h"
#include "surfaces/views/zaddmonitordialog.h"
#include "base/toolkit/dialogs/zframedialog.h"
#include "model/rects/zrenderrectframe.h"
#include "actions/commands/cmdaddmonitor.h"
#include "actions/commands/cmdaddscreen.h"
#include "actions/commands/cmdmonitormodify.h"
#include "actions/commands/cmdmonitorremove.h"
#include "actions/commands/cmdupdatescreenlayer.h"
#include "model/stage/zmonitorcommands.h"
#include "surfaces/views/zmonitoreditwidget.h"
#include "surfaces/views/zmonitorlabel.h"
#include "model/stage/zmonitormanager.h"
#include "model/stage/zmonitormarker.h"
#include "base/toolkit/uilib/zorderlistwidget.h"
#include "base/core/zpointrect.h"
#include "model/rects/zrenderrectbase.h"
#include "model/stage/zscreenitem.h"
#include "base/toolkit/uilib/ztoolbutton.h"

using namespace screenedittest;
// The monitor commands' type ids
namespace MC {
constexpr int AddMonitor = CmdImpl::Monitor::AddMonitor::TypeId;
constexpr int AddScreen = CmdImpl::Monitor::AddScreen::TypeId;
constexpr int Remove = CmdImpl::Monitor::Remove::TypeId;
constexpr int Modify = CmdImpl::Monitor::Modify::TypeId;
constexpr int UpdateScreenLayer = CmdImpl::Monitor::UpdateScreenLayer::TypeId;
} // namespace MC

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
    ASSERT_NE(added->monitor, nullptr);
    const QString detachedGuid = added->monitor->guid();

    CommandTrace trace{MC::AddMonitor, MC::AddScreen, MC::Remove, MC::Modify, MC::UpdateScreenLayer};
    editor->onApply();

    // Screens first: removed, then the loaded ones in id order, the new one; then the output.
    EXPECT_EQ(trace.types(), (QList<int>{MC::Remove, MC::Modify, MC::Modify, MC::AddScreen, MC::Modify,
                                         MC::UpdateScreenLayer}));
    EXPECT_EQ(trace.commands.at(0).guid, removedGuid);
    EXPECT_EQ(trace.commands.at(1).guid, kept->guid());
    EXPECT_EQ(trace.commands.at(2).guid, edited->guid());
    const QString freshGuid = trace.commands.at(3).guid;
    EXPECT_NE(freshGuid, detachedGuid) << "a fresh GUID for the new screen";
    EXPECT_EQ(edited->getInfo().name, QStringLiteral("Renamed"));
    EXPECT_EQ(manager->screenCount(), 3);
    EXPECT_FALSE(guidsOf(manager->screenList()).contains(removedGuid));

    // Layers from the bottom row up; the new screen under its new GUID.
    EXPECT_EQ(trace.commands.last().list, (QStringList{kept->guid(), edited->guid(), freshGuid}));
    EXPECT_EQ(added->state, 0);
    ASSERT_NE(added->monitor, nullptr);
    EXPECT_EQ(added->monitor->guid(), freshGuid);
    EXPECT_EQ(added->label->userObject(), added->monitor);
    // Every change keeps the command's own flag word, so the related hosts take it too
    for (const TracedCommand &command : trace.commands) {
        ASSERT_FALSE(command.made.isNull()) << command.type;
        EXPECT_NE(command.made->flags(), 0) << command.type;
    }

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

TEST_F(ScreenEdit, OmniOutputsLabelTheirRegionsByDeviceIndex)
{
    const struct
    {
        int omni;
        QStringList labels;
    } cases[] = {{0, {"DVI-1/3", "DVI-2/4"}}, {2, {"DVI2-1/3", "DVI2-2/4"}}, {-1, {}}};
    for (const auto &entry : cases) {
        ZMonitorItem *output = addOutput(QStringLiteral("Omni"), 0, 0, 3840, 1080, 0);
        st_MonitorInfoStru record = output->getInfo();
        record.omni = entry.omni;
        ZMonitorCommands::runModifyMonitorCommand(record.guid, record);
        openEditor();
        st_MonitorEditItem *item = itemNamed(*editor, QStringLiteral("Omni"));
        ASSERT_NE(item, nullptr);
        QStringList labels;
        for (ZRenderRectFrame *grid : item->mapRect->gridItems())
            labels << grid->frameText(3); // the grid's label
        labels.sort();
        EXPECT_EQ(labels, entry.labels) << entry.omni;
        closeEditor();
        manager->clearAll();
    }
}

TEST_F(ScreenEdit, AddressFieldsTakeDottedAddressesOnly)
{
    openEditor();
    ZAddMonitorDialog dialog(QStringLiteral("Monitor1"), 49920, 27904);
    for (const QValidator *validator : {editor->form().lineEdit_ip->validator(), dialog.addressEdit()->validator()}) {
        ASSERT_NE(validator, nullptr);
        const struct
        {
            QString text;
            bool acceptable;
        } cases[] = {{QStringLiteral("192.168.1.20"), true},
                     {QStringLiteral("1\\2\\3\\4"), false},
                     {QStringLiteral("256.1.1.1"), false},
                     {QStringLiteral("10.0.0"), false}};
        for (const auto &entry : cases) {
            QString text = entry.text;
            int pos = 0;
            EXPECT_EQ(validator->validate(text, pos) == QValidator::Acceptable, entry.acceptable)
                << entry.text.toStdString();
        }
    }
}

TEST_F(ScreenEdit, ReadingOrderEndsAndKeepsTheTopBandForTinyLayouts)
{
    addOutput(QStringLiteral("B"), 30, 0, 20, 10);
    addOutput(QStringLiteral("A"), 0, 0, 20, 10);
    addOutput(QStringLiteral("C"), 0, 20, 20, 10);
    openEditor();
    QStringList order;
    for (const auto &item : editor->outputsInReadingOrder())
        order << item->info.name;
    EXPECT_EQ(order, (QStringList{"A", "B", "C"}));
}

TEST_F(ScreenEdit, TheDialogAppliesOnApplyAndOkAndNothingOnCancel)
{
    addScreen(QStringLiteral("A"), 0, 0, 960, 1080);
    const struct
    {
        QList<ZFrameDialog::StandardButton> clicks;
        int modifies;
    } cases[] = {{{ZFrameDialog::Cancel}, 0}, {{ZFrameDialog::Apply, ZFrameDialog::Cancel}, 1}, {{ZFrameDialog::Ok}, 1}};
    for (const auto &entry : cases) {
        CommandTrace trace{MC::Modify};
        onModal([&entry](QDialog *dialog) {
            auto *frame = dialog->findChild<ZFrameDialog *>();
            for (ZFrameDialog::StandardButton button : entry.clicks)
                frame->button(button)->click();
        });
        ZMonitorEditWidget::runDialog(nullptr);
        EXPECT_EQ(trace.commands.size(), entry.modifies) << entry.clicks.size();
        EXPECT_EQ(manager->holdCount(), 0) << "refreshes are resumed";
    }
}

TEST_F(ScreenEdit, TheIdentificationPanelsShownFromTheEditorGoWithIt)
{
    addOutput(QStringLiteral("Monitor1"), 0, 0, 1920, 1080);
    bool marked = false;
    onModal([&marked](QDialog *dialog) {
        auto *shown = dialog->findChild<ZMonitorEditWidget *>();
        ASSERT_NE(shown, nullptr);
        shown->form().btnDisplayMark->click();
        marked = MonitorMarkerGetter()->isMarking();
        dialog->findChild<ZFrameDialog *>()->button(ZFrameDialog::Cancel)->click();
    });
    ZMonitorEditWidget::runDialog(nullptr);
    EXPECT_TRUE(marked) << "the button shows the panels";
    EXPECT_FALSE(MonitorMarkerGetter()->isMarking());
}

TEST_F(ScreenEdit, AddedOutputStartsRightOfTheOutputReachingFurthest)
{
    addOutput(QStringLiteral("Monitor1"), 0, 0, 1920, 1080);
    addOutput(QStringLiteral("Monitor2"), 1920, 100, 1280, 720);
    openEditor();
    onModal([](QDialog *dialog) { dialog->findChild<ZFrameDialog *>()->button(ZFrameDialog::Ok)->click(); });
    editor->onAddMonitorItem();
    st_MonitorEditItem *added = itemNamed(*editor, QStringLiteral("Monitor3"));
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->state, 1);
    EXPECT_EQ(boxOf(added->mapRect->dstRect()), QRectF(3200, 100, 1920, 1080));
    EXPECT_EQ(editor->monitorCount(), 3);

    onModal([](QDialog *dialog) { dialog->findChild<ZFrameDialog *>()->button(ZFrameDialog::Cancel)->click(); });
    editor->onAddMonitorItem();
    EXPECT_EQ(editor->monitorCount(), 3) << "a cancelled dialog adds nothing";
}

TEST_F(ScreenEdit, OkHandsNewItemsToTheManagerForGood)
{
    openEditor();
    editor->onAddScreenItem();
    editor->getParam(nullptr);
    closeEditor();
    ASSERT_EQ(manager->screenCount(), 1) << "the editor leaves the new screen alive";
    EXPECT_EQ(manager->screenList().first()->getInfo().name, QStringLiteral("屏幕1"));
}
