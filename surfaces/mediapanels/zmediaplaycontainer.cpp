#include "surfaces/mediapanels/zmediaplaycontainer.h"

#include <QHash>
#include <QSet>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMutexLocker>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QVBoxLayout>

#include "platform/zconfig/zconfiger.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmediamanager.h"
#include "surfaces/mediapanels/zmediaplayerwidget.h"
#include "base/core/zmsgengine.h"
#include "base/core/zmessages.h"
#include "model/project/preplan/zpreplanmediaitem.h"
#include "base/toolkit/uilib/ztoolbutton.h"
#include "base/toolkit/uilib/ztoolbuttonlooks.h"
#include "model/media/zmediatypes.h"

namespace playgrid {
constexpr int Spacing = 2;
constexpr int PrePlanGroup = 8;
constexpr int PrePlanType = MT_PrePlan;
const int Messages[] = {ZMsg::ProjectClosed, ZMsg::ProjectCreating, ZMsg::ProjectLoading, ZMsg::BatchBegins,
                        ZMsg::BatchEnds, ZMsg::OpenScheduledPreplan, ZMsg::ShowProperties, ZMsg::ShowSettings,
                        ZMsg::PreplanSwitchBegin};
} // namespace playgrid

ZMediaPlayContainer::KeyStateQuery &ZMediaPlayContainer::keyStateQuery()
{
    static KeyStateQuery query = [] { return QGuiApplication::queryKeyboardModifiers(); };
    return query;
}

void ZMediaPlayContainer::setKeyStateQuery(const KeyStateQuery &query)
{
    keyStateQuery() = query ? query : KeyStateQuery([] { return QGuiApplication::queryKeyboardModifiers(); });
}

ZMediaPlayContainer::ZMediaPlayContainer(QWidget *parent)
    : ZMediaContainerBase(parent), m_scrollArea(new QScrollArea(this)), m_containerArea(new QWidget),
      m_bar(new QFrame(this)), m_slider(new QSlider(Qt::Horizontal, m_bar)),
      m_btnSub(new ZUILIB::ZToolButton(m_bar)), m_btnAdd(new ZUILIB::ZToolButton(m_bar)),
      m_addTile(new ZUILIB::ZToolButton(m_containerArea)), m_kvToggle(new ZUILIB::ZToolButton(m_addTile)),
      m_dropIndicator(new QLabel(m_containerArea))
{
    auto *box = new QVBoxLayout(this);
    box->setSpacing(0);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(m_scrollArea);
    box->addWidget(m_bar);
    m_scrollArea->setObjectName(QStringLiteral("scrollArea"));
    m_scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollArea->setWidgetResizable(true);
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    m_scrollArea->verticalScrollBar()->setSingleStep(10);
    m_containerArea->setObjectName(QStringLiteral("containerArea"));
    m_containerArea->setStyleSheet(QStringLiteral("QWidget#containerArea{background:#0b0b0b;}"));
    m_scrollArea->setWidget(m_containerArea);

    m_bar->setObjectName(QStringLiteral("frame"));
    m_bar->setFixedHeight(20);
    m_bar->setStyleSheet(QStringLiteral("QFrame#frame{background:#2C2D2E;}"));
    auto *barBox = new QHBoxLayout(m_bar);
    barBox->setContentsMargins(0, 0, 0, 0);
    barBox->addStretch();
    m_btnSub->setObjectName(QStringLiteral("btnSub"));
    m_btnAdd->setObjectName(QStringLiteral("btnAdd"));
    m_slider->setObjectName(QStringLiteral("layoutSizeSlider"));
    ZUILIB::setButtonImageFile(m_btnSub, QStringLiteral(":/control/Resources/control/btn_littleyuan_dis_nor_hover_press.png"));
    ZUILIB::setButtonImageFile(m_btnAdd, QStringLiteral(":/control/Resources/control/btn_bigyuan_dis_nor_hover_press.png"));
    m_slider->setFixedWidth(114);
    m_slider->setRange(0, 2);
    m_slider->setSingleStep(1);
    m_slider->setPageStep(1);
    barBox->addWidget(m_btnSub);
    barBox->addWidget(m_slider);
    barBox->addWidget(m_btnAdd);
    barBox->addSpacing(15);
    m_bar->hide();

    m_timer = startTimer(1000, Qt::CoarseTimer);
    m_addTile->setObjectName(QStringLiteral("addTile"));
    m_addTile->setText(tr("点击添加资源文件"));
    // The add picture at its own size in a framed cell; the hint under it only while the grid is empty
    ZUILIB::setButtonImageWithLayout(
        m_addTile, QImage(QStringLiteral(":/mediaitem/Resources/mediaItem/btn_tianjiawenjianjia_dis_nor_hot_press.png")),
        [](QPainter &painter, const QRectF &target, const QImage &strip, const QRectF &source) {
            painter.save();
            painter.setPen(QColor(QStringLiteral("#3a3d42")));
            painter.drawRect(target.adjusted(0.5, 0.5, -0.5, -0.5));
            painter.restore();
            const QSizeF frame = source.size().boundedTo(target.size() * 0.6);
            const QPointF at(target.center().x() - frame.width() / 2,
                             target.top() + (target.height() * 0.75 - frame.height()) / 2);
            painter.drawImage(QRectF(at, frame), strip, source);
        },
        [this](QPainter &painter, const QString &text) {
            if (!m_addTile->property("hint").toBool())
                return;
            const QRect box = painter.viewport();
            painter.setPen(QColor(QStringLiteral("#8c939c")));
            painter.drawText(QRect(box.left() + 2, box.top() + box.height() * 3 / 5, box.width() - 4, box.height() * 2 / 5),
                             Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, text);
        });
    m_addTile->setProperty("hint", true);
    m_addTile->setFixedSize(m_tileWidth - 4, m_tileHeight - 4);
    m_addTile->move(5, 5);
    m_addTileIndex = 0;
    m_kvToggle->setObjectName(QStringLiteral("kvToggle"));
    ZUILIB::setCheckedImageFiles(m_kvToggle, QStringLiteral(":/control/Resources/control/btn_imgsave_dis_nor_hover_press.png"),
                                 QStringLiteral(":/control/Resources/control/btn_imgsavesel_dis_nor_hover_press.png"));
    m_kvToggle->setGeometry(m_addTile->width() - 25, 5, 20, 20);
    m_kvToggle->hide();
    m_dropIndicator->setStyleSheet(QStringLiteral("border:0px;background:rgba(255, 255, 255, 180);"));
    m_dropIndicator->hide();

    connect(m_addTile, &QPushButton::clicked, this, &ZMediaPlayContainer::onAddResourceLabelClicked);
    connect(m_kvToggle, &QPushButton::clicked, this,
            [](bool checked) { ZConfiger::instance()->setConfigValue(QStringLiteral("RT_PIC_KV"), checked); });
    connect(m_btnAdd, &QPushButton::clicked, this, &ZMediaPlayContainer::onLayoutSizeAdd);
    connect(m_btnSub, &QPushButton::clicked, this, &ZMediaPlayContainer::onLayoutSizeSub);
    m_slider->setValue(ZConfiger::instance()->getConfigInt(QStringLiteral("MediaThumbSize")));
    connect(m_slider, &QSlider::valueChanged, this, &ZMediaPlayContainer::onSliderValueChanged);
    installEventFilter(this);
    m_containerArea->installEventFilter(this);
    connect(m_scrollArea->verticalScrollBar(), &QScrollBar::valueChanged, this, &ZMediaPlayContainer::placeTiles);
    for (int id : playgrid::Messages)
        ZMsgEngine::instance()->subscribe(this, id);
    setAcceptDrops(true);
    setMouseTracking(true);
}

ZMediaPlayContainer::~ZMediaPlayContainer()
{
    disconnect(m_childrenConnection);
    m_selectedItems.clear();
    const QList<ZMediaDisplayWidget *> all = m_widgets;
    m_widgets.clear();
    m_tileOfNode.clear();
    qDeleteAll(all);
    qDeleteAll(m_spare);
    m_spare.clear();
}

QList<ZMediaPlayerWidget *> ZMediaPlayContainer::tiles() const
{
    QList<ZMediaPlayerWidget *> result;
    for (ZMediaDisplayWidget *widget : m_widgets)
        result.append(static_cast<ZMediaPlayerWidget *>(widget));
    return result;
}

ZMediaPlayerWidget *ZMediaPlayContainer::tileOf(const ZMediaNode *node) const
{
    if (!node)
        return nullptr;
    QMutexLocker lock(&m_tileLock);
    ZMediaPlayerWidget *tile = m_tileOfNode.value(node);
    return tile && tile->mediaNode() == node ? tile : nullptr;
}

QList<ZMediaItemBase *> ZMediaPlayContainer::laidOutItems() const
{
    QList<ZMediaItemBase *> items;
    items.reserve(m_laidOut.size());
    for (const QPointer<ZMediaItemBase> &item : m_laidOut)
        items.append(item.data());
    return items;
}

ZMediaPlayerWidget *ZMediaPlayContainer::revealTile(const ZMediaNode *node)
{
    const int index = node ? m_cellOfNode.value(node, -1) : -1;
    if (index < 0 || index >= m_laidOut.size() || m_laidOut.at(index) != node)
        return nullptr;
    ensureNodeVisible(node);
    placeTiles();
    if (ZMediaPlayerWidget *tile = tileOf(node))
        return tile;
    // Not scrollable to yet (the area not sized before the grid is shown): made where it belongs
    return bindTile(m_laidOut.at(index).data(), index);
}

ZMediaPlayerWidget *ZMediaPlayContainer::createTile()
{
    QMutexLocker lock(&m_tileLock);
    auto *tile = new ZMediaPlayerWidget(nullptr, this, m_containerArea);
    tile->installEventFilter(this);
    tile->setPrePlanPanelMode(m_prePlanPanelMode);
    connect(tile, &ZMediaPlayerWidget::itemMouseReleaseSignal, this, &ZMediaPlayContainer::onItemReleaseChoose);
    connect(tile, &ZMediaPlayerWidget::playSignal, this, &ZMediaPlayContainer::onItemPlay);
    tile->setFixedSize(m_tileWidth, m_tileHeight);
    return tile;
}

ZMediaPlayerWidget *ZMediaPlayContainer::bindTile(ZMediaItemBase *item, int index)
{
    QMutexLocker lock(&m_tileLock);
    ZMediaPlayerWidget *tile = m_spare.isEmpty() ? createTile() : m_spare.takeLast();
    if (tile->size() != QSize(m_tileWidth, m_tileHeight))
        tile->setFixedSize(m_tileWidth, m_tileHeight);
    tile->setMediaNode(item);
    tile->setSelected(isItemSelected(item));
    if (auto *preplan = qobject_cast<ZPrePlanMediaItem *>(item)) {
        tile->setIndexNumber(preplan->listIndex());
        tile->onShortCutChanged(preplan->shortcut());
        tile->onLoadingStateChanged(preplan->cacheState());
        tile->onPreplanStateChange();
        tile->updateControls();
    }
    tile->setGeometry(cellRect(index));
    m_tileOfNode.insert(item, tile);
    m_widgets.append(tile);
    tile->show();
    return tile;
}

void ZMediaPlayContainer::releaseTile(ZMediaPlayerWidget *tile)
{
    QMutexLocker lock(&m_tileLock);
    m_widgets.removeAll(tile);
    forgetTile(tile);
    tile->hide();
    tile->unbind();
    // As many spare as a screen of rows takes; more go
    const int keep = qMax(16, 4 * m_columns * qMax(1, height() / qMax(1, m_tileHeight)));
    if (m_spare.size() < keep)
        m_spare.append(tile);
    else
        tile->deleteLater();
}

void ZMediaPlayContainer::forgetTile(ZMediaPlayerWidget *tile)
{
    // By the tile: its item may be gone already
    for (auto it = m_tileOfNode.begin(); it != m_tileOfNode.end();) {
        if (it.value() == tile)
            it = m_tileOfNode.erase(it);
        else
            ++it;
    }
}

bool ZMediaPlayContainer::isHeld(const ZMediaPlayerWidget *tile)
{
    return tile->isHeld() || tile->isPreviewOpen() || tile->isRenaming() || tile->hasFocus();
}

QRect ZMediaPlayContainer::cellRect(int index) const
{
    const int columns = qMax(1, m_columns);
    const int row = index / columns;
    const int column = index % columns;
    // The area's margin of 1 and the grid's of 2 on the top and left
    return QRect(3 + column * (m_tileWidth + playgrid::Spacing), 3 + row * (m_tileHeight + playgrid::Spacing),
                 m_tileWidth, m_tileHeight);
}

void ZMediaPlayContainer::resizeArea()
{
    const int cells = m_laidOutCount + (m_addTileIndex >= 0 ? 1 : 0);
    const int columns = qMax(1, m_columns);
    const int rows = (cells + columns - 1) / columns;
    const int height = 3 + rows * (m_tileHeight + playgrid::Spacing) + 1;
    if (m_containerArea->minimumHeight() != height)
        m_containerArea->setMinimumHeight(height);
    const QSize view = m_scrollArea->viewport()->size();
    const QSize size(view.width(), qMax(height, view.height()));
    if (m_containerArea->size() != size)
        m_containerArea->resize(size);
}

void ZMediaPlayContainer::placeTiles()
{
    QMutexLocker lock(&m_tileLock);
    const int rowHeight = m_tileHeight + playgrid::Spacing;
    const int top = m_scrollArea->verticalScrollBar()->value();
    const int viewHeight = qMax(m_scrollArea->viewport()->height(), height());
    constexpr int MarginRows = 2;
    const int columns = qMax(1, m_columns);
    const int firstRow = qMax(0, top / rowHeight - MarginRows);
    const int lastRow = (top + viewHeight) / rowHeight + MarginRows;
    const int first = qMin(m_laidOut.size(), firstRow * columns);
    const int last = qMin(m_laidOut.size(), (lastRow + 1) * columns);
    // Bound tiles may stay a margin further out: a small scroll back or a narrower grid binds none
    const int keepFirst = qMax(0, firstRow - MarginRows) * columns;
    const int keepLast = (lastRow + MarginRows + 1) * columns;
    // Tiles out of the rows go spare unless held; a held one keeps its cell, or hides without one
    const QList<ZMediaPlayerWidget *> bound = tiles();
    for (ZMediaPlayerWidget *tile : bound) {
        ZMediaNode *node = tile->mediaNode();
        const int index = node ? m_cellOfNode.value(node, -1) : -1;
        const bool laidOut = index >= 0 && index < m_laidOut.size() && m_laidOut.at(index) == node;
        if (laidOut && m_tileOfNode.value(node) != tile) {
            releaseTile(tile);
            continue;
        }
        if (laidOut && ((index >= keepFirst && index < keepLast) || isHeld(tile))) {
            const QRect cell = cellRect(index);
            if (tile->geometry() != cell)
                tile->setGeometry(cell);
            if (tile->isHidden())
                tile->show();
        } else if (!laidOut && isHeld(tile)) {
            forgetTile(tile);
            tile->hide();
        } else {
            releaseTile(tile);
        }
    }
    for (int index = first; index < last; ++index) {
        ZMediaItemBase *item = m_laidOut.at(index).data();
        if (item && !tileOf(item))
            bindTile(item, index);
    }
}

bool ZMediaPlayContainer::addMediaItem(ZMediaNode *node)
{
    // The item is selected as it comes; its tile is made when its row is laid out in view
    selectMediaItem(node);
    // Inside a group's update (a project read) or a batch (an import) this only owes the
    // relayout: the items, one message each, are placed together at its end
    relayout();
    return true;
}

bool ZMediaPlayContainer::removeMediaItem(ZMediaItemBase *item)
{
    QMutexLocker lock(&m_tileLock);
    const bool laidOut = m_cellOfNode.contains(item);
    const bool selected = isItemSelected(item);
    if (!laidOut && !selected && !m_tileOfNode.contains(item))
        return false;
    if (selected)
        leaveSelection(item);
    // The tile is only unbound: the item may have been deleted from one of this tile's own slots
    if (ZMediaPlayerWidget *tile = m_tileOfNode.value(item)) {
        if (isHeld(tile)) {
            forgetTile(tile);
            tile->hide();
        } else {
            releaseTile(tile);
        }
    }
    if (laidOut)
        relayout();
    return true;
}

bool ZMediaPlayContainer::updateMediaItem(ZMediaNode *node)
{
    ZMediaPlayerWidget *tile = tileOf(node);
    if (!tile)
        return m_cellOfNode.contains(node);
    tile->updateControls();
    return true;
}

void ZMediaPlayContainer::clearItems()
{
    QMutexLocker lock(&m_tileLock);
    m_selectedItems.clear();
    const QList<ZMediaDisplayWidget *> all = m_widgets;
    m_widgets.clear();
    m_tileOfNode.clear();
    m_laidOut.clear();
    m_cellOfNode.clear();
    m_laidOutCount = 0;
    for (ZMediaDisplayWidget *tile : all) {
        tile->hide();
        tile->deleteLater();
    }
    for (ZMediaPlayerWidget *tile : qAsConst(m_spare))
        tile->deleteLater();
    m_spare.clear();
}

void ZMediaPlayContainer::setPrePlanPanelMode(bool on)
{
    m_prePlanPanelMode = on;
    for (ZMediaPlayerWidget *tile : qAsConst(m_spare))
        tile->deleteLater();
    m_spare.clear();
}

bool ZMediaPlayContainer::setGroup(ZMediaGroup *group, const ItemFilter &filter)
{
    // One connection: the current group's
    disconnect(m_childrenConnection);
    m_group = group;
    if (group)
        m_childrenConnection = connect(group, &ZMediaNode::childrenChanged, this, &ZMediaPlayContainer::relayout);
    if (!group) {
        m_itemFilter = ItemFilter();
        return false;
    }
    if (group->groupType() == 2) {
        m_addTile->setText(tr("点击添加播放列表"));
        m_kvToggle->hide();
    } else if (group->groupType() == playgrid::PrePlanGroup) {
        const bool kv = group->isKVGroup();
        m_addTile->setText(kv ? tr("保存主KV") : tr("保存预案"));
        m_kvToggle->setVisible(kv);
    } else {
        m_addTile->setText(tr("点击添加资源文件"));
        m_kvToggle->hide();
    }
    m_itemFilter = filter;
    relayout();
    return true;
}

void ZMediaPlayContainer::moveMediaItem(ZMediaNode *node, int index)
{
    // Cells follow the group's order at the next relayout
    Q_UNUSED(node)
    Q_UNUSED(index)
}

bool ZMediaPlayContainer::addTileShowsHint() const
{
    return m_addTile->property("hint").toBool();
}

void ZMediaPlayContainer::setTileSize(int width, int height)
{
    m_tileWidth = width;
    m_tileHeight = height;
    for (ZMediaDisplayWidget *tile : qAsConst(m_widgets))
        tile->setFixedSize(width, height);
    for (ZMediaPlayerWidget *tile : qAsConst(m_spare))
        tile->setFixedSize(width, height);
    m_addTile->setFixedSize(width - 4, height - 4);
    m_kvToggle->setGeometry(m_addTile->width() - 25, 5, 20, 20);
}

int ZMediaPlayContainer::columnsFor(int containerWidth, int scrollBarWidth, int tileWidth)
{
    return qMax(1, (containerWidth - scrollBarWidth) / (playgrid::Spacing + tileWidth));
}

void ZMediaPlayContainer::relayout()
{
    ZMediaGroup *group = m_group;
    if (!group)
        return;
    // Owed: the group's end of update or the batch's end runs it
    if (group->isUpdating() || m_managerBatch) {
        m_relayoutPending = true;
        return;
    }
    m_relayoutPending = false;
    m_columns = columnsFor(width(), m_scrollArea->verticalScrollBar()->sizeHint().width(), m_tileWidth);
    const bool prePlanGroup = group->groupType() & playgrid::PrePlanGroup;
    ZMediaManager *manager = ZMediaManager::instance();
    if (prePlanGroup)
        manager->setInsertIndex(-2);
    // One pass over the group: the cells in order; tiles are bound only for the rows in view
    m_laidOut.clear();
    m_cellOfNode.clear();
    int number = 1;
    for (ZMediaItemBase *item : group->collectMediaItems({}, false)) {
        if (item->isRemoved())
            continue;
        const bool visible = item->parentNode() == group && (!m_itemFilter || m_itemFilter(item));
        if (item->mediaType() == playgrid::PrePlanType) {
            if (auto *preplan = qobject_cast<ZPrePlanMediaItem *>(item))
                preplan->setListIndex(number);
            // A tile's own changes come through its item's signals: here only its number
            ZMediaPlayerWidget *tile = m_tileOfNode.value(item);
            if (tile && tile->mediaNode() == item && tile->indexNumber() != number) {
                tile->setIndexNumber(number);
                tile->updateControls();
            }
            ++number;
        }
        if (visible) {
            m_cellOfNode.insert(item, m_laidOut.size());
            m_laidOut.append(item);
            if (item->mediaType() == playgrid::PrePlanType && isItemSelected(item))
                manager->setInsertIndex(group->indexOfChild(item));
        }
    }
    m_laidOutCount = m_laidOut.size();
    m_addTileIndex = -1;
    if (m_projectOpen) {
        takeAddTileOut();
        if (group->groupType() & ~(4 | 16 | 64)) {
            m_addTileIndex = m_laidOutCount;
            const QRect cell = cellRect(m_addTileIndex);
            m_addTile->move(cell.topLeft() + QPoint(2, 2));
            m_addTile->show();
            m_kvToggle->setGeometry(m_addTile->width() - 25, 5, 20, 20);
        }
        // Once the grid shows tiles the add tile keeps its picture; its hint moves to the tool tip
        const bool empty = m_laidOutCount == 0;
        if (m_addTile->property("hint").toBool() != empty) {
            m_addTile->setProperty("hint", empty);
            m_addTile->update();
        }
        m_addTile->setToolTip(empty ? QString() : m_addTile->text());
    }
    pruneSelection();
    resizeArea();
    placeTiles();
    if (isVisible())
        announceCurrent();
}

void ZMediaPlayContainer::removeTile(ZMediaPlayerWidget *tile)
{
    QMutexLocker lock(&m_tileLock);
    if (!m_widgets.contains(tile))
        return;
    releaseTile(tile);
    relayout();
}

QPoint ZMediaPlayContainer::cellOfNode(const ZMediaNode *node) const
{
    const int index = node ? m_cellOfNode.value(node, -1) : -1;
    if (index < 0)
        return QPoint(-1, -1);
    const int columns = qMax(1, m_columns);
    return QPoint(index / columns, index % columns);
}

QPoint ZMediaPlayContainer::cellOf(QWidget *widget) const
{
    if (!widget)
        return QPoint(-1, -1);
    if (widget == m_addTile) {
        if (m_addTileIndex < 0)
            return QPoint(-1, -1);
        const int columns = qMax(1, m_columns);
        return QPoint(m_addTileIndex / columns, m_addTileIndex % columns);
    }
    auto *tile = qobject_cast<ZMediaPlayerWidget *>(widget);
    if (!tile || !m_widgets.contains(tile) || tileOf(tile->mediaNode()) != tile)
        return QPoint(-1, -1);
    return cellOfNode(tile->mediaNode());
}

ZMediaPlayerWidget *ZMediaPlayContainer::tileAt(const QPoint &globalPos) const
{
    for (ZMediaDisplayWidget *widget : m_widgets) {
        auto *tile = static_cast<ZMediaPlayerWidget *>(widget);
        if (tile->isVisible() && tile->mediaNode() && ZMediaPlayerWidget::globalRect(tile).contains(globalPos))
            return tile;
    }
    return nullptr;
}

void ZMediaPlayContainer::setThumbViewSliderVisible(bool visible)
{
    m_bar->setVisible(visible);
}

void ZMediaPlayContainer::resizeEvent(QResizeEvent *event)
{
    ZMediaContainerBase::resizeEvent(event);
    relayout();
}

void ZMediaPlayContainer::showEvent(QShowEvent *event)
{
    ZMediaContainerBase::showEvent(event);
    m_kvToggle->setChecked(ZConfiger::instance()->getConfigBool(QStringLiteral("RT_PIC_KV")));
    announceCurrent();
}

void ZMediaPlayContainer::announceCurrent()
{
    const QList<ZMediaItemBase *> selection = selectedItems();
    ZMediaItemBase *item = selection.isEmpty() ? nullptr : selection.first();
    zmsg::post<ZMsg::CurrentItem>(nullptr, item, false);
}

void ZMediaPlayContainer::ensureTileVisible(QWidget *tile)
{
    // A tile not placed yet (shown by the next relayout) has no place to scroll to
    if (tile && !tile->isHidden())
        m_scrollArea->ensureWidgetVisible(tile, 50, 50);
}

void ZMediaPlayContainer::ensureNodeVisible(const ZMediaNode *node)
{
    const int index = node ? m_cellOfNode.value(node, -1) : -1;
    if (index < 0)
        return;
    const QRect cell = cellRect(index);
    m_scrollArea->ensureVisible(cell.center().x(), cell.center().y(), cell.width() / 2 + 50, cell.height() / 2 + 50);
}

void ZMediaPlayContainer::takeAddTileOut()
{
    m_addTile->hide();
    m_addTileIndex = -1;
}
