// The screen editor's operations behind its controls and context menu.

#include "surfaces/views/zmonitoreditwidget.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMutexLocker>
#include <QPushButton>
#include <QStackedWidget>
#include <QUndoStack>

#include "surfaces/views/zaddmonitordialog.h"
#include "model/stage/zcanvasitem.h"
#include "model/stage/zdeformergemanager.h"
#include "surfaces/views/zdeformergepage.h"
#include "surfaces/views/zmonitorcustomsplitwidget.h"
#include "surfaces/views/zmonitorlabel.h"
#include "model/stage/zmonitormanager.h"
#include "base/core/znetworkadatper.h"
#include "base/toolkit/uilib/zorderlistwidget.h"
#include "base/core/zpointrect.h"
#include "surfaces/views/zrendereditundo.h"
#include "surfaces/views/zrendereditwidget.h"
#include "model/rects/zrenderrectbase.h"
#include "base/core/zsafeobjectregistry.h"
#include "model/stage/zscreenitem.h"
#include "base/toolkit/dialogs/ztipdlg.h"
#include "base/toolkit/uilib/ztoolbutton.h"
#include "base/core/zmessageids.h"
#include "base/toolkit/dialogs/zframedialogfor.h"

void ZMonitorEditWidget::onAddMonitorItem()
{
    auto *output = new ZMonitorItem(ZSafeObjectRegistry::createGuid());
    auto *body = new ZAddMonitorDialog(nextOutputName(), MaxCanvasWidth, MaxCanvasHeight);
    body->setParam(this);
    int result = 0;
    {
        ZFrameDialog dialog(tr("添加显示口"), body, ZFrameDialog::Ok | ZFrameDialog::Cancel, this, false);
        dialog.setContentsMargins(18, 13, 18, 11);
        result = execFrameFor(dialog, nullptr, this);
        if (result == ZFrameDialog::Ok)
            dialog.getResult(&output->getInfo());
    }
    if (result != ZFrameDialog::Ok) {
        delete output;
        return;
    }
    st_MonitorInfoStru &record = output->getInfo();
    QPointF start = defaultItemRect(false).topLeft();
    for (const auto &item : qAsConst(m_items)) {
        if (!item->monitor || item->state == st_MonitorEditItem::Removed || !item->mapRect || item->monitor->isScreen())
            continue;
        const PointD corner = item->mapRect->dstRect().pt[1];
        if (corner.x > start.x())
            start = QPointF(corner.x, corner.y);
    }
    const PointRect place = pointRectMakeRotated(PointD{start.x(), start.y()}, 0, record.width, record.height);
    record.posInSrceenMangeDlg = place;
    record.position = place;
    record.bClosed = false;
    addMonitorItem(output, st_MonitorEditItem::Added);
}

void ZMonitorEditWidget::onAddScreenItem()
{
    st_MonitorInfoStru record;
    record.name = nextScreenName();
    const PointRect rect = pointRectFromRect(newScreenRect());
    record.posInSrceenMangeDlg = rect;
    record.position = rect;
    record.angle = 0;
    record.bNameHidden = false;
    SpecialLayerData layer;
    layer.repeatCount = -1;
    layer.rowCount = -1;
    record.spcialShaped = ZScreenItem::LEDSpecialDataToString({layer}, 0);
    record.guid = ZSafeObjectRegistry::createGuid();
    auto *screen = new ZScreenItem(record.guid);
    screen->setInfo(record);
    addScreenItem(screen, st_MonitorEditItem::Added);
}

bool ZMonitorEditWidget::requireCurrentOutput()
{
    if (m_currentItem && m_currentItem->monitor && !m_currentItem->monitor->isScreen())
        return true;
    ZTipDlg::information(this, tr("提示"), tr("请选中显示口再分屏!"), ZFrameDialog::Ok, ZFrameDialog::Ok);
    return false;
}

void ZMonitorEditWidget::onSplitterScreen1X1()
{
    if (!requireCurrentOutput())
        return;
    splitCurrentOutput(1, 1);
}

void ZMonitorEditWidget::onSplitterScreen1X2()
{
    if (!requireCurrentOutput())
        return;
    splitCurrentOutput(1, 2);
}

void ZMonitorEditWidget::onSplitterScreen1X3()
{
    if (!requireCurrentOutput())
        return;
    // A quarter, a half and a quarter of the output.
    splitCurrentOutput(1, 3, [](const PointRect &output, int, int column, PointRect &cell) {
        float width = 0;
        float height = 0;
        pointRectSize(output, &width, &height);
        const float widths[3] = {width / 4, width / 2, width / 4};
        const float offsets[3] = {0, width / 4, 3 * width / 4};
        cell = pointRectMakeRotated(output.pt[0], 0, widths[column], height);
        pointRectTranslate(cell, offsets[column], 0);
        return true;
    });
}

void ZMonitorEditWidget::splitWithMenu(int rows, int columns)
{
    splitCurrentOutput(rows, columns);
}

void ZMonitorEditWidget::customSplit()
{
    auto *body = new ZMonitorCustomSplitWidget;
    int rows = 0;
    int columns = 0;
    {
        ZFrameDialog dialog(tr("自定义分屏"), body, this, ZFrameDialog::Ok | ZFrameDialog::Cancel, ZFrameDialog::Ok,
                            ZFrameDialog::ResizeFlags(10), false, QMargins(20, 26, 20, 10));
        dialog.setStandardGuardian([&](ZFrameDialog::StandardButton button) {
            if (button == ZFrameDialog::Ok) {
                rows = body->rows();
                columns = body->columns();
            }
            return false;
        });
        if (execFrameFor(dialog, nullptr, this) != ZFrameDialog::Ok)
            return;
    }
    splitCurrentOutput(rows, columns);
}

void ZMonitorEditWidget::copySelected()
{
    for (ZRenderRectBase *rect : ui.renderWidget_msMapEdit->selectedRects()) {
        st_MonitorEditItem *item = itemOfRect(rect);
        if (item && item->monitor && item->monitor->isScreen())
            copyItem(item->monitor);
    }
}

void ZMonitorEditWidget::deleteSelected()
{
    const QList<ZRenderRectBase *> selected = ui.renderWidget_msMapEdit->selectedRects();
    QList<st_MonitorEditItem *> doomed;
    if (selected.size() == 1) {
        doomed << m_currentItem;
    } else {
        for (ZRenderRectBase *rect : selected)
            doomed << itemOfRect(rect);
    }
    for (st_MonitorEditItem *item : qAsConst(doomed)) {
        if (!item || !item->monitor || !itemOfId(item->id))
            continue;
        if (item->monitor->isScreen())
            removeScreenItem(item);
        else
            removeMonitorItem(item);
    }
}

std::vector<ZMenuEntry> ZMonitorEditWidget::menuRows()
{
    using Entry = ZMenuEntry;
    const int menu = ZMenuId::MonitorEditMenu;
    const auto rule = [this](int id) { return Entry::Rule([this, id] { return isMenuCommandEnabled(id); }); };
    const auto entry = [&](int id, const char *text, std::function<void()> trigger) {
        return Entry::action(menu, id, text, std::move(trigger)).enabledWhen(rule(id));
    };
    std::vector<Entry> rows{Entry::submenuOf(menu, ZMenuId::SplitMenu, "分屏").enabledWhen(rule(ZMenuId::SplitMenu))};
    const struct
    {
        int id;
        const char *text;
        int rows, columns;
    } splits[] = {{ZMenuId::Split1x1, "1x1", 1, 1}, {ZMenuId::Split1x2, "1x2", 1, 2}, {ZMenuId::Split1x3, "1x3", 1, 3},
                  {ZMenuId::Split2x2, "2x2", 2, 2}, {ZMenuId::Split2x4, "2x4", 2, 4}, {ZMenuId::Split4x2, "4x2", 4, 2},
                  {ZMenuId::Split4x4, "4x4", 4, 4}};
    for (const auto &split : splits) {
        const int across = split.rows, down = split.columns;
        rows.push_back(entry(split.id, split.text, [this, across, down] { splitWithMenu(across, down); })
                           .under(ZMenuId::SplitMenu));
    }
    rows.push_back(entry(ZMenuId::CustomSplit, "自定义", [this] { customSplit(); }).under(ZMenuId::SplitMenu));
    rows.push_back(entry(ZMenuId::CopyMonitor, "复制", [this] { copySelected(); }));
    rows.push_back(entry(ZMenuId::ResetMonitorRotation, "旋转复位", [this] {
        if (m_currentItem && m_currentItem->layoutRect)
            m_currentItem->layoutRect->rotate(0);
    }));
    rows.push_back(entry(ZMenuId::DeleteMonitor, "删除", [this] { deleteSelected(); }));
    return rows;
}

bool ZMonitorEditWidget::execMenuCommand(int id)
{
    return ZMenuCommands::runRow(menuRows(), id);
}

bool ZMonitorEditWidget::isMenuCommandEnabled(int id)
{
    st_MonitorEditItem *item = m_currentItem;
    if (!item || (item->mapRect && !item->mapRect->isVisible()) || !item->monitor)
        return false;
    ZRenderEditWidget *canvas = ui.renderWidget_msMapEdit;
    const int selected = canvas->selectedRects().size();
    if ((id >= ZMenuId::SplitMenu && id <= ZMenuId::Split4x4) || id == ZMenuId::CustomSplit)
        return item->mapRect && canvas->rectCategory(item->mapRect) == 1 && selected == 1;
    // Delete needs one or more selected rects.
    if (id == ZMenuId::DeleteMonitor)
        return selected >= 1;
    if (id == ZMenuId::CopyMonitor)
        return item->monitor->isScreen();
    return false;
}

void ZMonitorEditWidget::onItemEnabledChanged()
{
    auto *label = qobject_cast<ZMonitorLabel *>(sender());
    st_MonitorEditItem *item = label ? label->editItem() : nullptr;
    if (!item)
        return;
    const bool shown = !item->info.bClosed;
    const QList<QPair<ZRenderEditWidget *, ZRenderRectBase *>> rects = {
        {ui.renderWidget_msMapEdit, item->mapRect}, {ui.renderWidget_ScreenEffectEdit, item->layoutRect}};
    for (const auto &entry : rects) {
        if (!entry.second)
            continue;
        const int flags = entry.first->rectFlags(entry.second);
        if (bool(flags & RenderExtraInfo::Snaps) != shown)
            entry.first->setRectFlags(entry.second, shown ? flags | RenderExtraInfo::Snaps : flags & ~RenderExtraInfo::Snaps);
    }
    if (item->mapRect) {
        item->mapRect->setVisible(shown);
        ui.renderWidget_msMapEdit->setRectVisible(item->mapRect, shown);
    }
}

void ZMonitorEditWidget::setItemVisible(st_MonitorEditItem *item, bool visible)
{
    if (!item)
        return;
    item->info.bClosed = !visible;
    if (item->label) {
        item->label->setVisibleChecked(visible);
        item->label->visibleButton()->setToolTip(visible ? tr("显示口可视") : tr("显示口不可视"));
    }
    if (item->mapRect) {
        item->mapRect->setVisible(visible);
        ui.renderWidget_msMapEdit->setRectVisible(item->mapRect, visible);
    }
    if (item->layoutRect) {
        item->layoutRect->setVisible(visible);
        ui.renderWidget_ScreenEffectEdit->setRectVisible(item->layoutRect, visible);
    }
}

void ZMonitorEditWidget::onUpdateDisplayOutputComboBox(int count)
{
    Q_UNUSED(count)
    refreshOutputList();
}

void ZMonitorEditWidget::renameItemRects(st_MonitorEditItem *item, const QString &name)
{
    const QList<QPair<ZRenderEditWidget *, ZRenderRectBase *>> rects = {
        {ui.renderWidget_msMapEdit, item->mapRect}, {ui.renderWidget_ScreenEffectEdit, item->layoutRect}};
    for (const auto &entry : rects) {
        if (!entry.second)
            continue;
        entry.second->updateFrameText(0, name, 16);
        auto *canvas = qobject_cast<ZCanvasItem *>(entry.second->canvas());
        entry.first->renameRect(entry.second,
                                QStringLiteral("Frame[%1]->Canvas[%2]").arg(name, canvas ? canvas->name() : QString()));
    }
    if (item->layoutRect)
        ui.label_screenEffectEdit_name->setText(name);
    if (item->label)
        setLabelName(item->label, name);
}

void ZMonitorEditWidget::onNamedited()
{
    st_MonitorEditItem *item = m_currentItem;
    if (!item)
        return;
    if (m_nameEditStart) {
        if (item->mapRect)
            m_nameBeforeEdit = item->info.name;
        m_nameEditStart = false;
    }
    item->info.name = ui.lineEdit_name->text();
    renameItemRects(item, item->info.name);
}

void ZMonitorEditWidget::restoreName(st_MonitorEditItem *item)
{
    ui.lineEdit_name->setText(m_nameBeforeEdit);
    item->info.name = m_nameBeforeEdit;
    renameItemRects(item, m_nameBeforeEdit);
}

void ZMonitorEditWidget::onNameEditFinished()
{
    m_nameEditStart = true;
    st_MonitorEditItem *item = m_currentItem;
    if (!item || !item->monitor || !item->label || !item->mapRect)
        return;
    const QString name = ui.lineEdit_name->text();
    if (name.simplified().isEmpty()) {
        ZTipDlg::warning(this, tr("设备名称为空"), tr("修改后的设备名称为空,系统已置为原名称"), ZFrameDialog::Ok);
        restoreName(item);
        return;
    }
    for (const auto &other : qAsConst(m_items)) {
        if (other.get() == item || !other->monitor || other->state == st_MonitorEditItem::Removed
            || other->info.name != name)
            continue;
        restoreName(item);
        const QString text = item->monitor->isScreen() ? tr("屏幕名称重复") : tr("显示口名称重复");
        ZTipDlg::warning(this, text, text, ZFrameDialog::Ok);
        return;
    }
}

void ZMonitorEditWidget::onRestoreScreenSize()
{
    st_MonitorEditItem *item = m_currentItem;
    if (!item || !item->layoutRect || !item->mapRect)
        return;
    float width = 0;
    float height = 0;
    pointRectSize(item->mapRect->dstRect(), &width, &height);
    const PointRect target =
        pointRectMakeRotated(item->layoutRect->dstRect().pt[0], item->layoutRect->angle(), width, height);
    m_undoStack->push(new _RenderEditUndo_::Resize(QUuid::createUuid(), item->layoutRect, target));
}

void ZMonitorEditWidget::onRestoreScreenAngle()
{
    st_MonitorEditItem *item = m_currentItem;
    if (!item || !item->layoutRect)
        return;
    m_undoStack->push(new _RenderEditUndo_::Rotate(QUuid::createUuid(), item->layoutRect, 0));
}

void ZMonitorEditWidget::onResoreSpecialEdit()
{
    st_MonitorEditItem *item = m_currentItem;
    if (!item || item->info.transform != ScreenTransformCorner || !item->layoutRect)
        return;
    const PointRect bounds = pointRectBoundingRect({item->layoutRect->dstRect()});
    m_undoStack->beginMacro(QStringLiteral("RestoreSpecialEdit"));
    m_undoStack->push(new _RenderEditUndo_::Rotate(QUuid::createUuid(), item->layoutRect, 0));
    m_undoStack->push(new _RenderEditUndo_::Resize(QUuid::createUuid(), item->layoutRect, bounds));
    m_undoStack->endMacro();
}

void ZMonitorEditWidget::moveScreenRects(st_MonitorEditItem *item, int position)
{
    if (!item)
        return;
    if (item->mapRect)
        ui.renderWidget_msMapEdit->moveRectInOrder(item->mapRect, position, 2);
    if (item->layoutRect)
        ui.renderWidget_ScreenEffectEdit->moveRectInOrder(item->layoutRect, position, 2);
}

void ZMonitorEditWidget::onScreenLayerChanged(int from, int to)
{
    QListWidgetItem *row = ui.listWidget_screen->item(from);
    if (!row)
        return;
    const int count = ui.listWidget_screen->count();
    moveScreenRects(itemOfId(row->data(Qt::UserRole).toInt()), count - to - 1);
}

void ZMonitorEditWidget::onStepMoveScreenLayer(int step)
{
    QListWidget *list = ui.listWidget_screen;
    const int count = list->count();
    const int from = list->currentRow();
    const int to = from + step;
    if (from < 0 || to < 0 || to >= count)
        return;
    QListWidgetItem *rowFrom = list->item(from);
    QListWidgetItem *rowTo = list->item(to);
    st_MonitorEditItem *moving = itemOfId(rowFrom->data(Qt::UserRole).toInt());
    st_MonitorEditItem *other = itemOfId(rowTo->data(Qt::UserRole).toInt());
    moveScreenRects(moving, count - to - 1);
    const QVariant idFrom = rowFrom->data(Qt::UserRole);
    rowFrom->setData(Qt::UserRole, rowTo->data(Qt::UserRole));
    rowTo->setData(Qt::UserRole, idFrom);
    auto *labelFrom = qobject_cast<ZMonitorLabel *>(list->itemWidget(rowFrom));
    auto *labelTo = qobject_cast<ZMonitorLabel *>(list->itemWidget(rowTo));
    if (labelFrom && labelTo) {
        const QString text = labelFrom->text();
        const QString tip = labelFrom->toolTip();
        QObject *user = labelFrom->userObject();
        labelFrom->setText(labelTo->text());
        labelFrom->setToolTip(labelTo->toolTip());
        labelFrom->setUserObject(labelTo->userObject());
        labelTo->setText(text);
        labelTo->setToolTip(tip);
        labelTo->setUserObject(user);
        labelFrom->setEditItem(other);
        labelTo->setEditItem(moving);
        if (other)
            other->label = labelFrom;
        if (moving)
            moving->label = labelTo;
        const int a = m_labels.indexOf(labelFrom);
        const int b = m_labels.indexOf(labelTo);
        if (a >= 0 && b >= 0)
            m_labels.swapItemsAt(a, b);
        list->setCurrentRow(to);
        const QSignalBlocker blockFrom(labelFrom);
        const QSignalBlocker blockTo(labelTo);
        labelFrom->setSelected(false);
        labelTo->setSelected(true);
    } else {
        list->setCurrentRow(to);
    }
}

void ZMonitorEditWidget::onCurrentOututChanged(int index)
{
    st_MonitorEditItem *item = m_currentItem;
    if (index < 0 || !item || !item->monitor)
        return;
    const QVariantList data = ui.comboBox_output->itemData(index).toList();
    item->info.iBindPort = data.value(0, -1).toInt();
    item->info.edid = data.value(1).toString();
    item->info.omni = data.value(2, -1).toInt();
    QRect original(0, 0, 0, 0);
    const int port = item->info.iBindPort;
    if (ZMonitorManager *manager = MonitorManagerGetter()) {
        if (isLocalAddress(item->info.address)) {
            const QVector<st_DisplayOutputStru> table = manager->displayOutputRecords();
            if (port >= 0 && port < table.size())
                original = table.at(port).desktopRect();
        } else {
            const QList<st_MonitorInfoStru> remote = manager->remoteMonitorsOf(item->info.address);
            if (port >= 0 && port < remote.size())
                original = remote.at(port).originalrect;
        }
    }
    item->info.originalrect = original;
    updateOmniGrid(item);
}

void ZMonitorEditWidget::onSplicingModeChanged(int index)
{
    if (index >= 0 && m_currentItem && m_currentItem->monitor)
        m_currentItem->info.splicing = index;
}

void ZMonitorEditWidget::onCurrentRectChanged(ZRenderRectBase *rect)
{
    ZRenderEditWidget *mapCanvas = ui.renderWidget_msMapEdit;
    ZRenderEditWidget *layoutCanvas = ui.renderWidget_ScreenEffectEdit;
    const QSignalBlocker mapBlocker(mapCanvas);
    const QSignalBlocker layoutBlocker(layoutCanvas);
    st_MonitorEditItem *item = itemOfRect(rect);
    if (item != m_currentItem) {
        if (m_currentItem && m_currentItem->label)
            m_currentItem->label->setSelected(false);
        m_currentItem = item;
        if (item && item->label)
            item->label->setSelected(true);
    }
    if (item) {
        mapCanvas->setEditRect(item->mapRect);
        if (item->mapRect)
            mapCanvas->setRectSelected(item->mapRect, true, true);
        layoutCanvas->setEditRect(item->layoutRect);
        if (item->layoutRect)
            layoutCanvas->setRectSelected(item->layoutRect, true, true);
        if (item->monitor && item->monitor->isScreen()) {
            for (int row = 0; row < ui.listWidget_screen->count(); ++row) {
                if (ui.listWidget_screen->item(row)->data(Qt::UserRole).toInt() == item->id)
                    ui.listWidget_screen->setCurrentRow(row);
            }
        }
    } else {
        mapCanvas->setEditRect(nullptr);
        layoutCanvas->setEditRect(nullptr);
    }
    showMapPanel(m_currentItem);
    const QSignalBlocker panelBlocker(ui.frame_rightPanel);
    ui.frame_rightPanel->setEnabled(m_currentItem && m_currentItem->layoutRect && m_currentItem->layoutRect->isVisible());
    if (m_currentItem && m_currentItem->monitor && m_currentItem->monitor->isScreen()) {
        if (m_currentItem->layoutRect)
            ui.label_screenEffectEdit_name->setText(m_currentItem->info.name);
        ui.frame_9->setVisible(m_currentItem->monitor->transform() == ScreenTransformCorner);
    }
}

void ZMonitorEditWidget::onRenderRectSelectedChanged(ZRenderRectBase *rect, bool selected)
{
    st_MonitorEditItem *item = itemOfRect(rect);
    if (!item)
        return;
    if (sender() == ui.renderWidget_msMapEdit && item->layoutRect) {
        const QSignalBlocker blocker(ui.renderWidget_ScreenEffectEdit);
        ui.renderWidget_ScreenEffectEdit->setRectSelected(item->layoutRect, selected, true);
    } else if (sender() == ui.renderWidget_ScreenEffectEdit && item->mapRect) {
        const QSignalBlocker blocker(ui.renderWidget_msMapEdit);
        ui.renderWidget_msMapEdit->setRectSelected(item->mapRect, selected, true);
    }
}

void ZMonitorEditWidget::selectItemOfLabel(ZMonitorLabel *label)
{
    st_MonitorEditItem *item = label ? label->editItem() : nullptr;
    if (!item || !item->mapRect)
        return;
    ui.renderWidget_msMapEdit->keepSelected({item->mapRect});
    ui.renderWidget_msMapEdit->setRectSelected(item->mapRect, true, true);
    onCurrentRectChanged(item->mapRect);
}

void ZMonitorEditWidget::onScrrenCorrect()
{
    if (ui.cmb_Correct->currentData().toInt() != 2)
        return;
    if (sender() != ui.btn_Correct && !(QApplication::keyboardModifiers() & Qt::AltModifier))
        return;
    openBlendPage();
}

void ZMonitorEditWidget::openBlendPage()
{
    st_MonitorEditItem *item = m_currentItem;
    if (!item || !item->monitor || !item->monitor->isScreen()) {
        ZTipDlg::information(this, tr("投影融合"), tr("当前未选择屏幕"), ZFrameDialog::Ok);
        return;
    }
    if (item->info.transform != ScreenTransformProjection) {
        ZTipDlg::information(this, tr("投影融合"), tr("墙角屏不支持投影融合"), ZFrameDialog::Ok);
        return;
    }
    ZDeforMergeManager *blend = DeforMergeManagerGetter();
    if (!blend)
        return;
    auto &pages = blend->getPageMap();
    if (auto *page = qobject_cast<ZDeforMergePage *>(pages.value(item->monitor).data())) {
        page->activateWindow();
        return;
    }
    onApply();
    item = m_currentItem;
    if (!item || !item->monitor)
        return;
    auto *page = new ZDeforMergePage(this);
    pages.insert(item->monitor, page);
    page->setScreenItem(m_items.value(item->id));
    page->setModal(false);
    page->show();
}
