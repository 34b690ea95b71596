#include "surfaces/views/zmonitoreditwidget.h"

#include "drivers/devices/omnimanager.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QRegExpValidator>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStackedWidget>
#include <QUndoStack>

#include "model/stage/st_zetamonitorinfostru.h"
#include "model/stage/zcanvasitem.h"
#include "model/stage/zdeformergemanager.h"
#include "model/stage/zmonitorcommands.h"
#include "surfaces/shell/menus/zmenumanager.h"
#include "surfaces/views/zmonitorlabel.h"
#include "model/stage/zmonitormanager.h"
#include "model/stage/zmonitormarker.h"
#include "base/core/zmsgengine.h"
#include "base/core/zmessageids.h"
#include "base/core/zmessages.h"
#include "base/toolkit/uilib/zorderlistwidget.h"
#include "surfaces/views/zrendereditundo.h"
#include "surfaces/views/zrendereditwidget.h"
#include "model/rects/zrenderrectbase.h"
#include "model/rects/zrenderrectmanager.h"
#include "model/stage/zscreenitem.h"
#include "model/stage/zstageitem.h"
#include "model/stage/zstagemanager.h"
#include "base/toolkit/uilib/ztoolbutton.h"
#include "base/toolkit/uilib/ztoolbuttonlooks.h"
#include "base/toolkit/dialogs/zframedialogfor.h"

bool ZMonitorEditWidget::s_screenLinkage = true;

namespace {

// Deletes every open warp and blend page and empties the page map.
void closeBlendPages()
{
    ZDeforMergeManager *manager = DeforMergeManagerGetter();
    if (!manager)
        return;
    // Taken out of the map first: a page leaves the map as it goes
    const QList<QPointer<QObject>> pages = manager->getPageMap().values();
    manager->getPageMap().clear();
    for (const QPointer<QObject> &page : pages)
        delete page.data();
}

} // namespace

ZMonitorEditWidget::ZMonitorEditWidget() : ZDialogContentBase(nullptr)
{
    ui.setupUi(this);
    ui.listWidget_screen->setDragDropMode(QAbstractItemView::InternalMove);
    ZMsgEngine::instance()->subscribe(this, ZMsg::MenuCommand);

    m_undoStack = new QUndoStack(this);
    m_undoStack->setUndoLimit(50);
    QAction *redo = m_undoStack->createRedoAction(this, QString());
    redo->setShortcut(QKeySequence::Redo);
    QAction *undo = m_undoStack->createUndoAction(this, QString());
    undo->setShortcut(QKeySequence::Undo);
    addAction(redo);
    addAction(undo);
    ui.renderWidget_msMapEdit->setUndoStack(m_undoStack);
    ui.renderWidget_ScreenEffectEdit->setUndoStack(m_undoStack);
    ui.renderWidget_msMapEdit->createRenderWindow(tr("屏幕管理_左侧画布"));
    ui.renderWidget_ScreenEffectEdit->createRenderWindow(tr("屏幕管理_右侧画布"));

    auto *linkage = new ZUILIB::ZToolButton(this);
    ZUILIB::setIndicatorImages(
        linkage, QImage(QStringLiteral(":/dialog/Resources/dialog/btn_screenlink_dis_nor_hot_pre.png")),
        QImage(QStringLiteral(":/dialog/Resources/dialog/btn_selscreenlink_dis_nor_hot_pre.png")));
    linkage->setObjectName(QStringLiteral("btnScreenLinkage"));
    linkage->setCheckable(true);
    linkage->setChecked(s_screenLinkage);
    linkage->setToolTip(tr("屏幕联动"));
    linkage->setFixedSize(28, 28);
    connect(linkage, &QAbstractButton::toggled, this, &ZMonitorEditWidget::onScreenLinkageToggled);
    ui.renderWidget_msMapEdit->addToolWidget(linkage);
    ui.renderWidget_msMapEdit->addToolButton(QStringLiteral(":/control/Resources/control/btn_yiping_dis_nor_hot_press.png"),
                                             tr("1:1分屏"), [this] { onSplitterScreen1X1(); });
    ui.renderWidget_msMapEdit->addToolButton(
        QStringLiteral(":/control/Resources/control/btn_liangping_dis_nor_hot_press.png"), tr("1:2分屏"),
        [this] { onSplitterScreen1X2(); });
    ui.renderWidget_msMapEdit->addToolButton(QStringLiteral(":/control/Resources/control/btn_sanping_dis_nor_hot_press.png"),
                                             tr("1:3分屏"), [this] { onSplitterScreen1X3(); });
    ui.renderWidget_msMapEdit->setupCanvasTools();
    ui.renderWidget_ScreenEffectEdit->setupCanvasTools();

    initLists();
    initMapPanel();
    initLayoutPanel();

    ui.scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ui.scrollArea_2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ui.scrollArea->verticalScrollBar()->hide();
    ui.scrollArea->verticalScrollBar()->setEnabled(false);
    ui.listWidget_monitor->verticalScrollBar()->setStyleSheet(
        QStringLiteral("QScrollBar{background:#2c2d2e;width:18; margin:3px,0px,0px,0px;}"));
    ui.listWidget_screen->verticalScrollBar()->setStyleSheet(
        QStringLiteral("QScrollBar{background:#2c2d2e;width:18;margin:3px,0px,0px,0px;}"));
    m_constructed = true;

    {
        const QSignalBlocker blocker(ui.cmb_Correct);
        ui.cmb_Correct->addItem(tr("无"), 0);
        ui.cmb_Correct->addItem(tr("墙角屏"), 1);
        ui.cmb_Correct->addItem(tr("投影融合"), 2);
    }
    // Dots only between the four numbers.
    ui.lineEdit_ip->setValidator(new QRegExpValidator(
        QRegExp(QStringLiteral("((2[0-4]\\d|25[0-5]|[01]?\\d\\d?)\\.){3}(2[0-4]\\d|25[0-5]|[01]?\\d\\d?)")), this));
    closeBlendPages();
}

ZMonitorEditWidget::~ZMonitorEditWidget()
{
    // A field that loses the focus while the editor goes must not end its edit on a half-gone editor
    for (QLineEdit *edit : findChildren<QLineEdit *>())
        disconnect(edit, nullptr, this, nullptr);
    connectMapCanvas(false);
    connectLayoutCanvas(false);
    for (ZMonitorLabel *label : m_labels)
        label->setEditItem(nullptr);
    ZRenderEditWidget *canvases[2] = {ui.renderWidget_msMapEdit, ui.renderWidget_ScreenEffectEdit};
    ZRenderRectManager *rects = ZRenderRectManager::instance();
    for (ZRenderEditWidget *canvas : canvases) {
        canvas->setEditRect(nullptr);
        for (ZRenderRectBase *rect : canvas->renderRects())
            canvas->removeRenderRect(rect);
    }
    for (const auto &item : qAsConst(m_items)) {
        if (item->state == st_MonitorEditItem::Added)
            delete item->monitor;
        item->monitor = nullptr;
    }
    if (rects)
        rects->removeRenderRectByOwner(this);
    for (ZRenderEditWidget *canvas : canvases)
        canvas->detachEditObject();
    if (ZStageManager *stages = StageManagerGetter()) {
        for (const char *id : {MapStageId, LayoutStageId}) {
            if (ZStageItem *stage = stages->findStage(QString::fromLatin1(id)))
                stages->removeStage(stage);
        }
    }
}

int ZMonitorEditWidget::runDialog(QWidget *parent)
{
    ZMonitorManager *manager = MonitorManagerGetter();
    if (manager)
        manager->holdRefresh();
    auto *editor = new ZMonitorEditWidget;
    int result = 0;
    {
        // The editor's canvases are native windows of the default depth, and so are the widgets
        // around them: a see-through (32-bit) shadow frame cannot show them (X refuses Qt's
        // copies into them, BadMatch), so the frame goes without shadow
        ZFrameDialog dialog(tr("屏幕管理"), editor, ZFrameDialog::Ok | ZFrameDialog::Cancel | ZFrameDialog::Apply,
                            parent, true);
        dialog.setContentsMargins(16, 20, 16, 20);
        result = execFrameFor(dialog, nullptr, parent, true);
        if (result == ZFrameDialog::Ok)
            dialog.getResult(nullptr);
    }
    if (manager)
        manager->releaseRefresh();
    // The identification panels shown from the editor go with it
    if (ZMonitorMarker *marker = MonitorMarkerGetter()) {
        if (marker->isMarking())
            marker->clearMarks();
    }
    return result;
}

void ZMonitorEditWidget::getFixedSize(int &width, int &height)
{
    width = 1322;
    height = 619;
}

ZStageItem *ZMonitorEditWidget::createEditStage(const QString &id, const QString &name)
{
    ZStageManager *stages = StageManagerGetter();
    ZStageItem *stage = stages ? stages->createStage(id, name) : nullptr;
    if (!stage)
        return nullptr;
    if (ZCanvasItem *background = stage->backgroundCanvas())
        background->setBackColor(QColor(QStringLiteral("#0b0b0b")));
    return stage;
}

QMenu *ZMonitorEditWidget::createContextMenu()
{
    // The "MonitorEdit" menu (root 1280) of this editor's rows, its states taken now: the canvas
    // runs it with exec and deletes it afterwards
    ZDynamicMenu *menu =
        ZMenuManager::instance()->buildContextMenu(QStringLiteral("MonitorEdit"), ZMenuId::MonitorEditMenu, menuRows());
    if (menu)
        menu->refresh();
    return menu;
}

void ZMonitorEditWidget::customEvent(QEvent *event)
{
    if (const auto command = zmsg::read<ZMsg::MenuCommand>(event))
        execMenuCommand(*command);
}

bool ZMonitorEditWidget::eventFilter(QObject *watched, QEvent *event)
{
    const bool watchedWidget = watched == ui.listWidget_monitor || watched == ui.listWidget_screen
        || watched == ui.renderWidget_msMapEdit || watched == ui.renderWidget_ScreenEffectEdit;
    if (watchedWidget && event->type() == QEvent::KeyRelease
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
        execMenuCommand(ZMenuId::DeleteMonitor);
        return true;
    }
    return ZDialogContentBase::eventFilter(watched, event);
}

void ZMonitorEditWidget::showEvent(QShowEvent *event)
{
    if (!m_shown) {
        loadItems();
        m_shown = true;
        ui.renderWidget_msMapEdit->fitView();
        ui.renderWidget_ScreenEffectEdit->fitView();
    }
    ZDialogContentBase::showEvent(event);
}

void ZMonitorEditWidget::resizeEvent(QResizeEvent *event)
{
    if (m_constructed) {
        const int half = int(ui.splitter_Edit->width() * 0.5);
        ui.splitter_Edit->setSizes({half, half});
    }
    ZDialogContentBase::resizeEvent(event);
}

void ZMonitorEditWidget::loadItems()
{
    ZMonitorManager *manager = MonitorManagerGetter();
    if (!manager)
        return;
    for (ZMonitorItem *output : manager->monitorList())
        addMonitorItem(output, st_MonitorEditItem::Loaded);
    st_MonitorEditItem *last = nullptr;
    for (ZMonitorItem *screen : manager->screenList()) {
        if (auto *item = addScreenItem(dynamic_cast<ZScreenItem *>(screen), st_MonitorEditItem::Loaded))
            last = item;
    }
    if (last)
        selectItemOfLabel(last->label);
    if (s_screenLinkage) {
        for (const auto &item : qAsConst(m_items)) {
            if (item->mapRect && item->layoutRect)
                item->mapRect->addMirroring(item->layoutRect, true);
        }
    }
}

void ZMonitorEditWidget::onScreenLinkageToggled(bool checked)
{
    s_screenLinkage = checked;
    for (const auto &item : qAsConst(m_items)) {
        if (!item->mapRect || !item->layoutRect)
            continue;
        if (checked) {
            item->mapRect->addMirroring(item->layoutRect, true);
            item->mapRect->mirror();
        } else {
            item->mapRect->removeMirroring(item->layoutRect);
        }
    }
}

void ZMonitorEditWidget::onRestoreFromLeft()
{
    st_MonitorEditItem *item = m_currentItem;
    if (!item || !item->mapRect || !item->layoutRect)
        return;
    const PointRect target = item->mapRect->dstRect();
    m_undoStack->beginMacro(QStringLiteral("RestoreSpecialEdit"));
    m_undoStack->push(new _RenderEditUndo_::Rotate(QUuid::createUuid(), item->layoutRect, 0));
    m_undoStack->push(new _RenderEditUndo_::Resize(QUuid::createUuid(), item->layoutRect, target));
    m_undoStack->endMacro();
}

void ZMonitorEditWidget::onOmniSettings()
{
    OmniManager::instance()->showOmniCfgDlg();
    refreshOutputList();
}

void ZMonitorEditWidget::onCorrectModeChanged(int index)
{
    st_MonitorEditItem *item = m_currentItem;
    if (!item || !item->monitor || !item->monitor->isScreen())
        return;
    m_undoStack->clear();
    const int mode = ui.cmb_Correct->itemData(index).toInt();
    auto *screen = dynamic_cast<ZScreenItem *>(item->monitor);
    // A screen of the manager keeps its live record until apply sends Modify with the new mode,
    // so Cancel leaves the show as it was.
    if (item->layoutRect && item->layoutRect->isSpecialEdit() != (mode == 1))
        item->layoutRect->setSpecialEdit(mode == 1);
    if (screen && item->state != st_MonitorEditItem::Loaded)
        screen->setTransform(E_ScreenTransformMode(mode));
    item->info.transform = mode;
    ui.specialStacked->setCurrentIndex(mode == 1 ? 1 : 0);
    ui.btn_Correct->setVisible(mode == 2 || mode == 3);
    ui.frame_9->setVisible(mode == 1);
}

std::any ZMonitorEditWidget::applyZetaOutputRecord(const QString &guid, const st_ZetaMonitorInfoStru &record)
{
    return std::any(ZMonitorCommands::runModifyMonitorCommand(guid, record, true));
}
