// The screen editor's items: edit stages, loading, splits, copies, cascades, names and the
// context menu.

#include <QAbstractButton>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTest>
#include <QSpinBox>
#include <QUndoStack>

#include "screeneditfixture.h"
#include "model/stage/zcanvasitem.h"
#include "model/stage/zdeformergemanager.h"
#include "surfaces/views/zdeformergepage.h"
#include "surfaces/shell/menus/zdynamicmenu.h"
#include "surfaces/views/zmonitoreditwidget.h"
#include "model/stage/zmonitormarker.h"
#include "surfaces/views/zmonitorlabel.h"
#include "model/stage/zmonitormanager.h"
#include "base/toolkit/uilib/zorderlistwidget.h"
#include "base/core/zpointrect.h"
#include "surfaces/views/zrendereditwidget.h"
#include "model/rects/zrenderrectbase.h"
#include "model/stage/zscreenitem.h"
#include "model/stage/zstageitem.h"
#include "model/stage/zstagemanager.h"

using namespace screenedittest;

namespace {

const QString MapId = QStringLiteral("{83CC08A9-509C-445C-930E-8DF667B1C625}");
const QString LayoutId = QStringLiteral("{EC872149-A375-4D63-907D-D571BBEC742F}");

// Live screen items of the editor added after the given id, in id order.
QList<st_MonitorEditItem *> screensAfter(const ZMonitorEditWidget &editor, int id)
{
    QList<st_MonitorEditItem *> screens;
    for (const auto &item : editor.items()) {
        if (item->id > id && item->monitor && item->monitor->isScreen() && item->state != 2)
            screens << item.get();
    }
    return screens;
}

void expectBox(const PointRect &rect, double x, double y, double w, double h)
{
    const QRectF got = boxOf(rect);
    EXPECT_NEAR(got.x(), x, 0.5);
    EXPECT_NEAR(got.y(), y, 0.5);
    EXPECT_NEAR(got.width(), w, 0.5);
    EXPECT_NEAR(got.height(), h, 0.5);
}

} // namespace

TEST_F(ScreenEdit, EditStagesLiveExactlyAsLongAsTheEditor)
{
    ZStageManager *stages = StageManagerGetter();
    EXPECT_EQ(stages->findStage(MapId), nullptr);
    openEditor();
    ZStageItem *left = stages->findStage(MapId);
    ZStageItem *right = stages->findStage(LayoutId);
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(left->name(), QStringLiteral("Monitor_Left"));
    EXPECT_EQ(right->name(), QStringLiteral("Monitor_Right"));
    EXPECT_EQ(left->backgroundCanvas()->backColor(), QColor(QStringLiteral("#0b0b0b")));
    EXPECT_EQ(editor->undoStack()->undoLimit(), 50);
    int width = 0;
    int height = 0;
    editor->getFixedSize(width, height);
    EXPECT_EQ(QSize(width, height), QSize(1322, 619));
    EXPECT_EQ(editor->form().lineEdit_name->maxLength(), 15);
    closeEditor();
    EXPECT_EQ(stages->findStage(MapId), nullptr);
    EXPECT_EQ(stages->findStage(LayoutId), nullptr);
}

TEST_F(ScreenEdit, LoadingListsOutputsAndPutsTheLastScreenOnTop)
{
    addOutput(QStringLiteral("Monitor1"), 0, 0, 1920, 1080);
    addScreen(QStringLiteral("A"), 0, 0, 960, 1080);
    addScreen(QStringLiteral("B"), 960, 0, 960, 1080);
    openEditor();
    EXPECT_EQ(editor->items().size(), 3);
    EXPECT_EQ(editor->monitorCount(), 1);
    const auto &ui = editor->form();
    ASSERT_EQ(ui.listWidget_screen->count(), 2);
    auto *top = qobject_cast<ZMonitorLabel *>(ui.listWidget_screen->itemWidget(ui.listWidget_screen->item(0)));
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->toolTip(), QStringLiteral("B"));
    ASSERT_NE(editor->currentItem(), nullptr);
    EXPECT_EQ(editor->currentItem()->info.name, QStringLiteral("B")) << "the last loaded screen is current";
    EXPECT_EQ(ui.renderWidget_msMapEdit->rectCategory(itemNamed(*editor, QStringLiteral("Monitor1"))->mapRect), 1);
    EXPECT_EQ(ui.renderWidget_msMapEdit->rectCategory(itemNamed(*editor, QStringLiteral("A"))->mapRect), 2);
    for (const auto &item : editor->items())
        EXPECT_EQ(item->state, 0);
}

TEST_F(ScreenEdit, SplitsMakeCellsInReadingOrder)
{
    addOutput(QStringLiteral("Monitor1"), 0, 0, 1920, 1080);
    const struct
    {
        int menuId;
        int rows;
        int columns;
    } cases[] = {{1285, 2, 2}, {1286, 2, 4}, {1287, 4, 2}, {1284, 1, 3}};
    for (const auto &entry : cases) {
        openEditor();
        st_MonitorEditItem *output = itemNamed(*editor, QStringLiteral("Monitor1"));
        ASSERT_NE(output, nullptr);
        editor->selectItemOfLabel(output->label);
        ASSERT_EQ(editor->currentItem(), output);
        EXPECT_TRUE(editor->isMenuCommandEnabled(entry.menuId));
        const int last = editor->items().lastKey();
        EXPECT_TRUE(editor->execMenuCommand(entry.menuId));
        const QList<st_MonitorEditItem *> cells = screensAfter(*editor, last);
        ASSERT_EQ(cells.size(), entry.rows * entry.columns) << entry.menuId;
        const double w = 1920.0 / entry.columns;
        const double h = 1080.0 / entry.rows;
        for (int i = 0; i < cells.size(); ++i) {
            SCOPED_TRACE(entry.menuId * 100 + i);
            expectBox(cells.at(i)->mapRect->dstRect(), (i % entry.columns) * w, (i / entry.columns) * h, w, h);
            EXPECT_NEAR(cells.at(i)->info.width, w, 0.01);
            EXPECT_EQ(cells.at(i)->state, 1);
        }
        // The list shows the last one made at the top.
        const auto &list = editor->form().listWidget_screen;
        EXPECT_EQ(list->item(0)->data(Qt::UserRole).toInt(), cells.last()->id);
        closeEditor();
    }
}

TEST_F(ScreenEdit, ToolBarOneToThreeSplitsAQuarterAHalfAndAQuarter)
{
    addOutput(QStringLiteral("Monitor1"), 0, 0, 1920, 1080);
    openEditor();
    st_MonitorEditItem *output = itemNamed(*editor, QStringLiteral("Monitor1"));
    editor->selectItemOfLabel(output->label);
    const int last = editor->items().lastKey();
    editor->onSplitterScreen1X3();
    const QList<st_MonitorEditItem *> cells = screensAfter(*editor, last);
    ASSERT_EQ(cells.size(), 3);
    expectBox(cells.at(0)->mapRect->dstRect(), 0, 0, 480, 1080);
    expectBox(cells.at(1)->mapRect->dstRect(), 480, 0, 960, 1080);
    expectBox(cells.at(2)->mapRect->dstRect(), 1440, 0, 480, 1080);
    for (st_MonitorEditItem *cell : cells)
        EXPECT_NEAR(cell->info.width, 640, 0.01) << "each record says a third";
}

TEST_F(ScreenEdit, AnIdTheEditorHasNoRowOfRunsNothing)
{
    addOutput(QStringLiteral("Monitor1"), 0, 0, 1920, 1080);
    openEditor();
    const int before = editor->items().size();
    EXPECT_FALSE(editor->execMenuCommand(ZMenuId::SaveProject));
    EXPECT_EQ(editor->items().size(), before);
}

TEST_F(ScreenEdit, SplitWithoutACurrentOutputTellsTheOperator)
{
    addScreen(QStringLiteral("A"), 0, 0, 960, 1080);
    openEditor();
    QString title;
    acceptNextModal(&title);
    const int before = editor->items().size();
    editor->onSplitterScreen1X2();
    EXPECT_EQ(title, QStringLiteral("提示"));
    EXPECT_EQ(editor->items().size(), before);
}

TEST_F(ScreenEdit, NewScreensCascadeFromTheDefaultRect)
{
    openEditor();
    const double expected[] = {0, 40, 120, 240};
    for (double shift : expected) {
        editor->onAddScreenItem();
        st_MonitorEditItem *item = editor->currentItem();
        ASSERT_NE(item, nullptr);
        expectBox(item->mapRect->dstRect(), shift, shift, 1920, 1080);
        expectBox(item->layoutRect->dstRect(), shift, shift, 1920, 1080);
    }
    EXPECT_EQ(itemNamed(*editor, QStringLiteral("屏幕4"))->state, 1);
}

TEST_F(ScreenEdit, CopyPlacesTheCopyFortyRightAndDownUnderAFreshGuid)
{
    ZMonitorItem *source = addScreen(QStringLiteral("A"), 100, 100, 960, 540);
    const QString sourceGuid = source->guid();
    openEditor();
    ZMonitorItem *copy = editor->copyItem(source);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->guid(), sourceGuid);
    EXPECT_EQ(source->getInfo().guid, sourceGuid);
    st_MonitorEditItem *item = editor->currentItem();
    ASSERT_EQ(item->monitor, copy);
    expectBox(item->mapRect->dstRect(), 140, 140, 960, 540);
    expectBox(item->layoutRect->dstRect(), 140, 140, 960, 540);
    EXPECT_EQ(item->info.name, QStringLiteral("屏幕1"));
}

TEST_F(ScreenEdit, NamesAreCheckedWhenTheEditEnds)
{
    addOutput(QStringLiteral("Monitor1"), 0, 0, 1920, 1080);
    addScreen(QStringLiteral("A"), 0, 0, 960, 1080);
    openEditor();
    QLineEdit *name = editor->form().lineEdit_name;
    st_MonitorEditItem *screen = itemNamed(*editor, QStringLiteral("A"));
    ASSERT_EQ(editor->currentItem(), screen);
    const struct
    {
        QString typed;
        QString title;
    } refused[] = {{QString(), QStringLiteral("设备名称为空")},
                   {QStringLiteral("   "), QStringLiteral("设备名称为空")},
                   {QStringLiteral("Monitor1"), QStringLiteral("屏幕名称重复")}};
    for (const auto &entry : refused) {
        name->setFocus();
        name->selectAll();
        QTest::keyClicks(name, QStringLiteral("xy"));
        EXPECT_EQ(screen->info.name, QStringLiteral("xy"));
        name->setText(entry.typed);
        emit name->textEdited(entry.typed);
        QString title;
        acceptNextModal(&title);
        editor->onNameEditFinished();
        EXPECT_EQ(title, entry.title) << entry.typed.toStdString();
        EXPECT_EQ(screen->info.name, QStringLiteral("A"));
        EXPECT_EQ(name->text(), QStringLiteral("A"));
        EXPECT_EQ(screen->label->toolTip(), QStringLiteral("A"));
    }
    name->setText(QStringLiteral(" B "));
    emit name->textEdited(name->text());
    editor->onNameEditFinished();
    EXPECT_EQ(screen->info.name, QStringLiteral(" B ")) << "kept exactly as typed";
}

TEST_F(ScreenEdit, MenuRulesFollowTheSelection)
{
    addOutput(QStringLiteral("Monitor1"), 0, 0, 1920, 1080);
    addScreen(QStringLiteral("A"), 0, 0, 960, 1080);
    addScreen(QStringLiteral("B"), 960, 0, 960, 1080);
    openEditor();
    ZRenderEditWidget *canvas = editor->form().renderWidget_msMapEdit;
    st_MonitorEditItem *a = itemNamed(*editor, QStringLiteral("A"));
    st_MonitorEditItem *b = itemNamed(*editor, QStringLiteral("B"));
    editor->selectItemOfLabel(a->label);
    EXPECT_FALSE(editor->isMenuCommandEnabled(1285)) << "a screen is current";
    EXPECT_TRUE(editor->isMenuCommandEnabled(1292));
    EXPECT_TRUE(editor->isMenuCommandEnabled(1289)) << "one selected rect";
    EXPECT_FALSE(editor->isMenuCommandEnabled(1291));
    canvas->setRectSelected(b->mapRect, true, true);
    EXPECT_TRUE(editor->isMenuCommandEnabled(1289)) << "two selected rects";
    // The menu manager's "MonitorEdit" menu, its entries enabled by the editor's rule
    std::unique_ptr<QMenu> menu(editor->createContextMenu());
    auto *dynamic = qobject_cast<ZDynamicMenu *>(menu.get());
    ASSERT_NE(dynamic, nullptr);
    EXPECT_EQ(dynamic->menuId(), 1280);
    EXPECT_EQ(dynamic->ids(), (QList<int>{1280, 1281, 1282, 1283, 1284, 1285, 1286, 1287, 1288, 1289, 1291, 1292, 1293}));
    EXPECT_EQ(menu->actions().size(), 4);
    QStringList texts;
    for (QAction *action : menu->actions())
        texts << action->text();
    EXPECT_EQ(texts, (QStringList{"分屏", "复制", "旋转复位", "删除"}));
    texts.clear();
    for (QAction *action : dynamic->item(1281)->action->menu()->actions())
        texts << action->text();
    EXPECT_EQ(texts, (QStringList{"1x1", "1x2", "1x3", "2x2", "2x4", "4x2", "4x4", "自定义"}));
    for (int id : {1281, 1285, 1293, 1291})
        EXPECT_FALSE(dynamic->item(id)->action->isEnabled()) << id;
    for (int id : {1292, 1289})
        EXPECT_TRUE(dynamic->item(id)->action->isEnabled()) << id;

    // Delete removes both selected screens: loaded ones wait for apply.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QCoreApplication::sendEvent(editor->form().listWidget_screen, &press);
    EXPECT_EQ(a->state, 0) << "a key press does nothing";
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Delete, Qt::NoModifier);
    QCoreApplication::sendEvent(editor->form().listWidget_screen, &release);
    EXPECT_EQ(a->state, 2);
    EXPECT_EQ(b->state, 2);
    EXPECT_EQ(a->mapRect, nullptr);
    EXPECT_EQ(editor->form().listWidget_screen->count(), 0);
}

// The marks button shows one identification panel per display output and clears them again.
TEST_F(ScreenEdit, MarksButtonShowsAndClearsTheIdentificationPanels)
{
    openEditor();
    QAbstractButton *marks = editor->form().btnDisplayMark;
    ZMonitorMarker *marker = MonitorMarkerGetter();
    ASSERT_FALSE(marker->isMarking());
    marks->toggle();
    EXPECT_EQ(marker->marks().size(), 2);
    EXPECT_EQ(marks->text(), QStringLiteral("关闭标识"));
    marks->toggle();
    EXPECT_FALSE(marker->isMarking());
    EXPECT_EQ(marks->text(), QStringLiteral("显示标识"));
    // Checked while panels already show (another editor showed them): the panels go
    marker->showMarks();
    marks->toggle();
    EXPECT_FALSE(marker->isMarking());
    EXPECT_EQ(marks->text(), QStringLiteral("显示标识"));
}

TEST_F(ScreenEdit, CorrectionModeChangeClearsUndoAndLeavesTheLiveScreen)
{
    ZMonitorItem *live = addScreen(QStringLiteral("A"), 0, 0, 960, 1080);
    openEditor();
    st_MonitorEditItem *item = itemNamed(*editor, QStringLiteral("A"));
    editor->onRestoreScreenAngle();
    EXPECT_EQ(editor->undoStack()->count(), 1);
    editor->form().cmb_Correct->setCurrentIndex(1);
    EXPECT_EQ(editor->undoStack()->count(), 0);
    EXPECT_EQ(item->info.transform, 1);
    EXPECT_TRUE(item->layoutRect->isSpecialEdit());
    EXPECT_EQ(live->getInfo().transform, 0) << "Cancel must leave the show untouched";
}

TEST_F(ScreenEdit, RemovingAnUnappliedItemForgetsIt)
{
    openEditor();
    editor->onAddScreenItem();
    st_MonitorEditItem *item = editor->currentItem();
    const int id = item->id;
    editor->removeScreenItem(item);
    EXPECT_FALSE(editor->items().contains(id));
    EXPECT_EQ(editor->currentItem(), nullptr);
}

TEST_F(ScreenEdit, ScreenLinkageSnapsLayoutRectsAndOutlivesTheEditor)
{
    addScreen(QStringLiteral("A"), 0, 0, 960, 1080);
    openEditor();
    ASSERT_TRUE(ZMonitorEditWidget::screenLinkage()) << "on at program start";
    st_MonitorEditItem *item = itemNamed(*editor, QStringLiteral("A"));
    EXPECT_TRUE(item->mapRect->mirrors().contains(item->layoutRect));
    auto *toggle = editor->findChild<QAbstractButton *>(QStringLiteral("btnScreenLinkage"));
    ASSERT_NE(toggle, nullptr);
    toggle->click();
    EXPECT_FALSE(item->mapRect->mirrors().contains(item->layoutRect));
    item->layoutRect->setDstRect(box(500, 500, 100, 100));
    toggle->click();
    expectBox(item->layoutRect->dstRect(), 0, 0, 960, 1080);
    toggle->click();
    closeEditor();
    openEditor();
    EXPECT_FALSE(editor->findChild<QAbstractButton *>(QStringLiteral("btnScreenLinkage"))->isChecked());
    editor->onScreenLinkageToggled(true);
}

TEST_F(ScreenEdit, TheCorrectionButtonOpensOneWarpPagePerScreen)
{
    ZMonitorItem *live = addScreen(QStringLiteral("W"), 0, 0, 960, 540);
    openEditor();
    st_MonitorEditItem *item = itemNamed(*editor, QStringLiteral("W"));
    ASSERT_TRUE(item);
    editor->form().cmb_Correct->setCurrentIndex(2);
    ASSERT_EQ(item->info.transform, 2);
    editor->form().btn_Correct->click();
    QMap<ZMonitorItem *, QPointer<QObject>> &pages = DeforMergeManagerGetter()->getPageMap();
    ASSERT_TRUE(pages.value(live));
    QPointer<ZDeforMergePage> page = qobject_cast<ZDeforMergePage *>(pages.value(live));
    EXPECT_EQ(page->windowTitle(), QStringLiteral("投影融合-W"));
    EXPECT_TRUE(page->isVisible());
    ASSERT_TRUE(page->warp());
    // The editor's copy of the record follows the dark compensation
    page->findChild<QSpinBox *>("spinBox_dark")->setValue(25);
    EXPECT_EQ(itemNamed(*editor, QStringLiteral("W"))->info.darkCompensate, 25);
    // Clicked again: the open page is kept
    editor->form().btn_Correct->click();
    EXPECT_EQ(pages.value(live).data(), page.data());
    EXPECT_EQ(pages.size(), 1);
    // Closing the editor without applying takes its pages, which hand their objects back
    closeEditor();
    EXPECT_TRUE(page.isNull());
    EXPECT_TRUE(pages.isEmpty());
    EXPECT_FALSE(live->getInfo().deformation.isEmpty());
}
