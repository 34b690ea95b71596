// The screen editor's items: adding, removing, copying and splitting outputs and screens, free
// room and default names.

#include "surfaces/views/zmonitoreditwidget.h"

#include <QListWidget>
#include <QMutexLocker>
#include <QSpinBox>
#include <cmath>

#include "engine/core/ivideoplayercom.h"
#include "engine/core/izorvaneframe.h"
#include "engine/core/izorvanerendertarget.h"
#include "model/stage/zcanvasitem.h"
#include "model/stage/zdeformergemanager.h"
#include "surfaces/views/zmonitorlabel.h"
#include "model/stage/zmonitormanager.h"
#include "base/toolkit/uilib/zorderlistwidget.h"
#include "base/core/zpointrect.h"
#include "surfaces/views/zrendereditwidget.h"
#include "model/rects/zrenderrectbase.h"
#include "model/rects/zrenderrectmanager.h"
#include "base/core/zsafeobjectregistry.h"
#include "model/stage/zscreenitem.h"
#include "base/core/zshowengine.h"
#include "model/stage/zstageitem.h"
#include "base/toolkit/dialogs/ztipdlg.h"
#include "base/core/zutility.h"

namespace {

PointRect rectFromBox(const QRectF &box)
{
    return pointRectFromRect(box);
}

QSizeF sizeOf(const PointRect &rect)
{
    float width = 0;
    float height = 0;
    pointRectSize(rect, &width, &height);
    return QSizeF(width, height);
}

// Engine updates grouped while many rects change.
struct EngineUpdate
{
    EngineUpdate() : engine(ZShowEngine::player())
    {
        if (engine)
            engine->BeginUpdate();
    }
    ~EngineUpdate()
    {
        if (engine)
            engine->EndUpdate();
    }
    IVideoPlayerCOM *engine;
};

} // namespace

ZRenderRectBase *ZMonitorEditWidget::makeItemRect(const st_MonitorInfoStru &info, bool screen, bool layout)
{
    IVideoPlayerCOM *engine = ZShowEngine::player();
    ZRenderRectManager *manager = ZRenderRectManager::instance();
    ZStageItem *stage = layout ? m_layoutStage : m_mapStage;
    ZCanvasItem *canvas = stage ? stage->backgroundCanvas() : nullptr;
    if (!engine || !manager || !canvas || !canvas->ensureRenderTarget())
        return nullptr;
    IZorvaneFrame *frame = nullptr;
    if (engine->CreateFrame(&frame) < 0 || !frame)
        return nullptr;
    FRAME_PROPERTY look{};
    look.width = 1;
    look.kind = screen ? 0 : 3;
    frame->SetFrameProperty(&look);

    float rotation = 0;
    if (layout)
        rotation = info.angle;
    else if (!screen)
        rotation = float(std::lround(pointRectAngle(info.posInSrceenMangeDlg) * 180.0 / 3.141592653589));
    st_RenderRectInfo rect;
    rect.owner = this;
    rect.srcObj = frame;
    rect.srcType = 2;
    rect.dstObj = canvas->renderTarget();
    rect.dstCanvas = canvas;
    rect.srcRect = info.posInSrceenMangeDlg;
    rect.dstRect = layout ? info.position : info.posInSrceenMangeDlg;
    rect.rotation = rotation;
    rect.frameProperty.color = screen ? 0xFFFF3838 : 0xFF8034DD;
    rect.frameProperty.lineWidth = 1;
    rect.frameProperty.lineStyle = 1;
    rect.frameProperty.angle = rotation;
    rect.frameProperty.textSize = layout ? 3 : 0;
    rect.mode = layout ? 5 : 4;
    rect.visible = !info.bClosed;
    rect.name = QStringLiteral("Frame[%1]->Canvas[%2]").arg(info.name, canvas->name());
    ZRenderRectBase *made = manager->addRenderRect(rect);
    if (!made) {
        frame->Release();
        return nullptr;
    }
    made->setAutoDeleteSrcObj(true);
    made->setName(rect.name);
    return made;
}

ZMonitorLabel *ZMonitorEditWidget::makeLabel(ZMonitorItem *object, bool screen)
{
    auto *label = new ZMonitorLabel(this, screen ? 1 : 0);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setUserObject(object);
    setLabelName(label, object->getInfo().name);
    connect(label, &ZClickedLabel::clicked, this, [this, label] { selectItemOfLabel(label); });
    if (screen) {
        connect(label, &ZMonitorLabel::deleteSignal, this, &ZMonitorEditWidget::deleteScreenOfLabel);
    } else {
        connect(label, &ZMonitorLabel::deleteSignal, this, &ZMonitorEditWidget::onDeleteMonitor);
        connect(label, &ZMonitorLabel::enabledChangedSignal, this, &ZMonitorEditWidget::onItemEnabledChanged);
    }
    m_labels.append(label);
    return label;
}

void ZMonitorEditWidget::setLabelName(ZMonitorLabel *label, const QString &name)
{
    label->setText(QStringLiteral("  ") + truncateTextBytes(name, 10));
    label->setToolTip(name);
}

void ZMonitorEditWidget::bindMapPanel(ZRenderRectBase *rect)
{
    rect->bindParamWidget(ZRenderRectBase::TopLeftX, ui.spinBox_left_x);
    rect->bindParamWidget(ZRenderRectBase::TopLeftY, ui.spinBox_left_y);
    rect->bindParamWidget(ZRenderRectBase::Width, ui.spinBox_left_w);
    rect->bindParamWidget(ZRenderRectBase::Height, ui.spinBox_left_h);
}

st_MonitorEditItem *ZMonitorEditWidget::storeItem(ZMonitorItem *object, ZMonitorLabel *label, ZRenderRectBase *mapRect,
                                                  ZRenderRectBase *layoutRect, int state)
{
    auto item = std::make_shared<st_MonitorEditItem>();
    item->id = m_nextItemId++;
    item->state = state;
    item->label = label;
    item->monitor = object;
    item->mapRect = mapRect;
    item->layoutRect = layoutRect;
    item->info = object->getInfo();
    label->setEditItem(item.get());
    m_items.insert(item->id, item);
    return item.get();
}

void ZMonitorEditWidget::addMonitorItem(ZMonitorItem *output, int state)
{
    if (!output)
        return;
    output->getInfo().bNameHidden = false;
    const st_MonitorInfoStru &info = output->getInfo();
    ZMonitorLabel *label = makeLabel(output, false);
    ++m_monitorCount;

    ZRenderEditWidget *canvas = ui.renderWidget_msMapEdit;
    ZRenderRectBase *rect = makeItemRect(info, false, false);
    if (rect) {
        rect->setSpecialEdit(false);
        canvas->addRenderRect(rect, 1, 0xFFBF, false, true);
        canvas->moveRectInOrder(rect, m_monitorCount - 1, 255);
        rect->addFrameText(0, info.name, 16, 0xFFFFFFFF, 0xFFFFFF, 1, 4, true);
        bindMapPanel(rect);
    }

    st_MonitorEditItem *item = storeItem(output, label, rect, nullptr, state);
    auto *row = new QListWidgetItem;
    row->setFlags(row->flags() & ~Qt::ItemIsEnabled);
    row->setData(Qt::UserRole, item->id);
    row->setSizeHint(QSize(144, 32));
    ui.listWidget_monitor->addItem(row);
    ui.listWidget_monitor->setItemWidget(row, label);

    setItemVisible(item, !item->info.bClosed);
    updateOmniGrid(item);
}

st_MonitorEditItem *ZMonitorEditWidget::addScreenItem(ZScreenItem *screen, int state)
{
    if (!screen)
        return nullptr;
    const st_MonitorInfoStru &info = screen->getInfo();
    ZMonitorLabel *label = makeLabel(screen, true);

    ZRenderEditWidget *mapCanvas = ui.renderWidget_msMapEdit;
    ZRenderRectBase *mapRect = makeItemRect(info, true, false);
    if (mapRect) {
        mapRect->setVisible(true);
        mapCanvas->addRenderRect(mapRect, 2, 0xFFBF, false, true);
        mapRect->addFrameText(0, info.name, 16, 0xFFFFFFFF, 0xFFFFFF, 3, 3, !info.bNameHidden);
        bindMapPanel(mapRect);
    }
    ZRenderEditWidget *layoutCanvas = ui.renderWidget_ScreenEffectEdit;
    ZRenderRectBase *layoutRect = makeItemRect(info, true, true);
    if (layoutRect) {
        layoutRect->setSpecialEdit(info.transform == ScreenTransformCorner);
        if (m_shown && s_screenLinkage && mapRect)
            mapRect->addMirroring(layoutRect, true);
        layoutRect->setVisible(true);
        layoutCanvas->addRenderRect(layoutRect, 2, 0xFFFF, false, true);
        layoutRect->addFrameText(0, info.name, 16, 0xFFFFFFFF, 0xFFFFFF, 3, 3, !info.bNameHidden);
        const QList<QPair<ZRenderRectBase::RenderParamType, QSpinBox *>> bindings = {
            {ZRenderRectBase::TopLeftX, ui.spin_right_x},       {ZRenderRectBase::TopLeftY, ui.spin_right_y},
            {ZRenderRectBase::Width, ui.spin_right_w},          {ZRenderRectBase::Height, ui.spin_right_h},
            {ZRenderRectBase::Angle, ui.spin_right_angle},      {ZRenderRectBase::TopLeftX, ui.spin_p[0]},
            {ZRenderRectBase::TopLeftY, ui.spin_p[1]},          {ZRenderRectBase::TopRightX, ui.spin_p[2]},
            {ZRenderRectBase::TopRightY, ui.spin_p[3]},         {ZRenderRectBase::BottomRightX, ui.spin_p[4]},
            {ZRenderRectBase::BottomRightY, ui.spin_p[5]},      {ZRenderRectBase::BottomLeftX, ui.spin_p[6]},
            {ZRenderRectBase::BottomLeftY, ui.spin_p[7]}};
        for (const auto &binding : bindings)
            layoutRect->bindParamWidget(binding.first, binding.second);
    }

    st_MonitorEditItem *item = storeItem(screen, label, mapRect, layoutRect, state);

    auto *row = new QListWidgetItem;
    row->setData(Qt::UserRole, item->id);
    row->setSizeHint(QSize(144, 32));
    ui.listWidget_screen->insertItem(0, row);
    ui.listWidget_screen->setItemWidget(row, label);

    if (m_shown)
        selectItemOfLabel(label);
    return item;
}

void ZMonitorEditWidget::dropLabel(st_MonitorEditItem *item, QListWidget *list)
{
    if (!item->label || !m_labels.contains(item->label))
        return;
    for (int row = 0; row < list->count(); ++row) {
        if (list->item(row)->data(Qt::UserRole).toInt() == item->id) {
            delete list->takeItem(row);
            break;
        }
    }
    m_labels.removeAll(item->label);
    item->label->setEditItem(nullptr);
    item->label->hide();
    item->label->deleteLater();
    item->label = nullptr;
}

void ZMonitorEditWidget::removeMonitorItem(st_MonitorEditItem *item)
{
    if (!item)
        return;
    if (item == m_currentItem)
        m_currentItem = nullptr;
    dropLabel(item, ui.listWidget_monitor);
    releaseItemRects(item);
    --m_monitorCount;
    if (item->state == st_MonitorEditItem::Added) {
        delete item->monitor;
        item->monitor = nullptr;
        m_items.remove(item->id);
    } else {
        item->state = st_MonitorEditItem::Removed;
    }
}

void ZMonitorEditWidget::removeScreenItem(st_MonitorEditItem *item)
{
    if (!item)
        return;
    ZDeforMergeManager *blend = DeforMergeManagerGetter();
    if (blend && item->monitor && blend->getPageMap().contains(item->monitor)) {
        ZTipDlg::information(this, tr("屏幕删除"), tr("当前屏幕投影融合中，不支持删除"), ZFrameDialog::Ok);
        return;
    }
    if (item == m_currentItem)
        m_currentItem = nullptr;
    dropLabel(item, ui.listWidget_screen);
    releaseItemRects(item);
    if (item->state == st_MonitorEditItem::Added) {
        if (blend && item->monitor)
            blend->removeWatchData(item->monitor);
        delete item->monitor;
        item->monitor = nullptr;
        m_items.remove(item->id);
    } else {
        item->state = st_MonitorEditItem::Removed;
    }
}

void ZMonitorEditWidget::releaseItemRects(st_MonitorEditItem *item)
{
    ZRenderRectManager *manager = ZRenderRectManager::instance();
    for (ZRenderRectBase **rect : {&item->mapRect, &item->layoutRect}) {
        if (!*rect)
            continue;
        (*rect)->resetBindedWidget();
        for (ZRenderEditWidget *canvas : {ui.renderWidget_msMapEdit, ui.renderWidget_ScreenEffectEdit}) {
            // The view must not be asked to drop its edit rect while it removes it.
            if (canvas->editRect() == *rect) {
                const QSignalBlocker blocker(canvas);
                canvas->setEditRect(nullptr);
            }
            canvas->removeRenderRect(*rect);
        }
        if (manager)
            manager->removeRenderRect(*rect);
        *rect = nullptr;
    }
}

st_MonitorEditItem *ZMonitorEditWidget::itemOfRect(ZRenderRectBase *rect) const
{
    if (!rect)
        return nullptr;
    for (const auto &item : m_items) {
        if (item->mapRect == rect || item->layoutRect == rect)
            return item.get();
    }
    return nullptr;
}

st_MonitorEditItem *ZMonitorEditWidget::itemOfId(int id) const
{
    const auto item = m_items.value(id);
    return item ? item.get() : nullptr;
}

ZMonitorItem *ZMonitorEditWidget::copyItem(ZMonitorItem *object)
{
    if (!object)
        return nullptr;
    st_MonitorEditItem *item = nullptr;
    for (const auto &candidate : qAsConst(m_items)) {
        if (candidate->monitor == object) {
            item = candidate.get();
            break;
        }
    }
    if (!item || !item->mapRect)
        return nullptr;
    st_MonitorInfoStru record = object->getInfo();
    record.guid = ZSafeObjectRegistry::createGuid();
    const bool screen = object->isScreen();
    PointRect moved = item->mapRect->dstRect();
    pointRectTranslate(moved, 40, 40);
    record.posInSrceenMangeDlg = moved;
    record.position = moved;
    record.name = screen ? nextScreenName() : nextOutputName();
    if (screen) {
        auto *copy = new ZScreenItem(record.guid);
        copy->setInfo(record);
        addScreenItem(copy, st_MonitorEditItem::Added);
        return copy;
    }
    auto *copy = new ZMonitorItem(record.guid);
    copy->setInfo(record);
    addMonitorItem(copy, st_MonitorEditItem::Added);
    return copy;
}

void ZMonitorEditWidget::splitCurrentOutput(int rows, int columns, const CellRule &rule)
{
    if (!m_currentItem || !m_currentItem->mapRect || rows < 1 || columns < 1)
        return;
    const PointRect output = m_currentItem->mapRect->dstRect();
    const QSizeF size = sizeOf(output);
    const float angle = m_currentItem->mapRect->angle();
    const float cellWidth = float(size.width() / columns);
    const float cellHeight = float(size.height() / rows);
    EngineUpdate update;
    QList<PointRect> cells;
    PointRect rowStart = output;
    for (int row = 0; row < rows; ++row) {
        PointD start = row == 0 ? output.pt[0] : rowStart.pt[2];
        for (int column = 0; column < columns; ++column) {
            PointRect cell = pointRectMakeRotated(start, angle, cellWidth, cellHeight);
            if (rule)
                rule(output, row, column, cell);
            if (column == 0)
                rowStart = cell;
            cells << cell;
            start = cell.pt[1];
        }
    }
    for (const PointRect &cell : qAsConst(cells)) {
        st_MonitorInfoStru record;
        record.name = nextScreenName();
        record.width = cellWidth;
        record.height = cellHeight;
        record.angle = angle;
        record.bNameHidden = false;
        record.posInSrceenMangeDlg = cell;
        record.position = cell;
        record.guid = ZSafeObjectRegistry::createGuid();
        auto *screen = new ZScreenItem(record.guid);
        screen->setInfo(record);
        addScreenItem(screen, st_MonitorEditItem::Added);
    }
}

int ZMonitorEditWidget::itemCount(bool screens) const
{
    int count = 0;
    for (const auto &item : m_items) {
        if (item->monitor && item->state != st_MonitorEditItem::Removed && item->monitor->isScreen() == screens)
            ++count;
    }
    return count;
}

QStringList ZMonitorEditWidget::itemNames(bool screens) const
{
    QStringList names;
    for (const auto &item : m_items) {
        if (item->monitor && item->state != st_MonitorEditItem::Removed && item->monitor->isScreen() == screens)
            names << item->monitor->getInfo().name;
    }
    return names;
}

QList<std::shared_ptr<st_MonitorEditItem>> ZMonitorEditWidget::outputsInReadingOrder() const
{
    QList<std::shared_ptr<st_MonitorEditItem>> outputs;
    QList<PointRect> corners;
    for (const auto &item : m_items) {
        if (item->monitor && item->state != st_MonitorEditItem::Removed && !item->monitor->isScreen()
            && item->mapRect) {
            outputs << item;
            corners << item->mapRect->dstRect();
        }
    }
    QList<std::shared_ptr<st_MonitorEditItem>> result;
    if (outputs.isEmpty())
        return result;
    const QRectF bounds = pointRectToRectF(pointRectBoundingRect(corners));
    // Bands of at least one unit, from the top band on, so the loop always ends.
    const int band = qMax(1, int(bounds.bottom() / 50));
    for (int c = 0; c == 0 || c * band < bounds.bottom(); ++c) {
        QRectF strip(bounds.left(), bounds.top() + c * band, bounds.width(), band);
        strip.adjust(1, 1, -1, -1);
        const PointRect stripCorners = rectFromBox(strip);
        QMap<int, std::shared_ptr<st_MonitorEditItem>> row;
        for (int i = 0; i < outputs.size(); ++i) {
            if (result.contains(outputs.at(i)) || !pointRectIntersects(corners.at(i), stripCorners, false))
                continue;
            int key = int(corners.at(i).pt[0].x);
            while (row.contains(key))
                ++key;
            row.insert(key, outputs.at(i));
        }
        for (const auto &output : qAsConst(row))
            result << output;
    }
    return result;
}

QRectF ZMonitorEditWidget::defaultItemRect(bool screen) const
{
    QSizeF size(1920, 1080);
    for (const auto &item : m_items) {
        if (!item->monitor || item->state == st_MonitorEditItem::Removed || item->monitor->isScreen() || !item->mapRect)
            continue;
        const QSizeF output = sizeOf(item->mapRect->dstRect());
        if (output.width() * output.height() < size.width() * size.height())
            size = output;
    }
    QRectF rect(0, 0, size.width(), size.height());
    const auto outputs = outputsInReadingOrder();
    if (!outputs.isEmpty()) {
        const PointD first = outputs.first()->mapRect->dstRect().pt[0];
        rect.moveTopLeft(QPointF(first.x, first.y));
    }
    int shift = 0;
    bool moved = true;
    while (moved) {
        moved = false;
        for (const auto &item : m_items) {
            if (!item->monitor || item->state == st_MonitorEditItem::Removed || !item->mapRect
                || item->monitor->isScreen() != screen)
                continue;
            const QRectF box = pointRectToRectF(item->mapRect->dstRect());
            if (qAbs(box.left() - rect.left()) < 2 && qAbs(box.top() - rect.top()) < 2
                && qAbs(box.width() - rect.width()) < 2 && qAbs(box.height() - rect.height()) < 2) {
                shift += 40;
                rect.translate(shift, shift);
                moved = true;
                break;
            }
        }
    }
    return rect;
}

QRectF ZMonitorEditWidget::newScreenRect() const
{
    const QRectF rect = defaultItemRect(true);
    for (const auto &output : outputsInReadingOrder()) {
        const PointRect area = output->mapRect->dstRect();
        QList<PointRect> covered;
        for (const auto &item : m_items) {
            if (!item->monitor || item->state == st_MonitorEditItem::Removed || !item->monitor->isScreen()
                || !item->mapRect)
                continue;
            if (pointRectIntersects(item->mapRect->dstRect(), area, true))
                covered << item->mapRect->dstRect();
        }
        if (covered.isEmpty())
            return pointRectToRectF(area);
        const PointRect bounds = pointRectBoundingRect(covered);
        const double free = area.pt[1].x - bounds.pt[1].x;
        if (free > 50) {
            const QSizeF size = sizeOf(area);
            return pointRectToRectF(pointRectMakeRotated(bounds.pt[1], 0, float(free), float(size.height())));
        }
    }
    return rect;
}

QStringList ZMonitorEditWidget::takenNames() const
{
    QStringList taken;
    for (const auto &item : m_items) {
        if (item->state != st_MonitorEditItem::Removed)
            taken << item->info.name;
    }
    return taken;
}

QString ZMonitorEditWidget::nextOutputName() const
{
    return ZMonitorManager::nextFreeName(tr("Monitor"), takenNames());
}

QString ZMonitorEditWidget::nextScreenName() const
{
    return ZMonitorManager::nextFreeName(tr("屏幕"), takenNames());
}

void ZMonitorEditWidget::deleteScreenOfLabel()
{
    QMutexLocker locker(&m_mutex);
    auto *label = qobject_cast<ZMonitorLabel *>(sender());
    if (label)
        removeScreenItem(label->editItem());
}

void ZMonitorEditWidget::onDeleteScreen()
{
    deleteScreenOfLabel();
}

void ZMonitorEditWidget::onDeleteMonitor()
{
    QMutexLocker locker(&m_mutex);
    auto *label = qobject_cast<ZMonitorLabel *>(sender());
    if (label)
        removeMonitorItem(label->editItem());
}
