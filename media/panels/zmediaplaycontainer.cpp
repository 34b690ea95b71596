#include "zmediaplaycontainer.h"

#include <QGridLayout>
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

#include "zconfiger.h"
#include "zmediagroup.h"
#include "zmediamanager.h"
#include "zmediaplayerwidget.h"
#include "zmsgengine.h"
#include "zpreplanmediaitem.h"
#include "ztoolbutton.h"
#include "ztoolbuttonlooks.h"

namespace playgrid {
constexpr int Spacing = 2;
constexpr int PrePlanGroup = 8;
constexpr int PrePlanType = 0x20000;
constexpr int MsgCurrentItem = 1275;
const int Messages[] = {1159, 1151, 1153, 1620, 1621, 1006, 1001, 1002, 1701};
} // namespace playgrid

ZMediaPlayContainer::KeyStateQuery &ZMediaPlayContainer::keyStateQuery()
{
    static KeyStateQuery query = [] { return QGuiApplication::queryKeyboardModifiers(); };
    return query;
}

QList<ZMediaPlayContainer *> &ZMediaPlayContainer::allGrids()
{
    static QList<ZMediaPlayContainer *> grids;
    return grids;
}

void ZMediaPlayContainer::setKeyStateQuery(const KeyStateQuery &query)
{
    keyStateQuery() = query ? query : KeyStateQuery([] { return QGuiApplication::queryKeyboardModifiers(); });
}

ZMediaPlayContainer::ZMediaPlayContainer(QWidget *parent)
    : ZMediaContainerBase(parent), m_scrollArea(new QScrollArea(this)), m_containerArea(new QWidget),
      m_mediaLayout(new QGridLayout), m_bar(new QFrame(this)), m_slider(new QSlider(Qt::Horizontal, m_bar)),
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
    auto *grid = new QGridLayout(m_containerArea);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setSpacing(0);
    grid->setContentsMargins(1, 1, 1, 1);
    m_mediaLayout->setObjectName(QStringLiteral("mediaLayout"));
    m_mediaLayout->setSpacing(playgrid::Spacing);
    m_mediaLayout->setContentsMargins(2, 2, 0, 0);
    grid->addLayout(m_mediaLayout, 0, 0);
    grid->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding), 1, 0);
    grid->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 1);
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
    m_mediaLayout->addWidget(m_addTile, 0, 0);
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
    for (int id : playgrid::Messages)
        ZMsgEngine::instance()->subscribe(this, id);
    setAcceptDrops(true);
    setMouseTracking(true);
    allGrids().append(this);
}

ZMediaPlayContainer::~ZMediaPlayContainer()
{
    allGrids().removeOne(this);
    disconnect(m_childrenConnection);
    m_selection.clear();
    const QList<ZMediaDisplayWidget *> all = m_widgets;
    m_widgets.clear();
    qDeleteAll(all);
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
    for (ZMediaDisplayWidget *widget : m_widgets) {
        if (widget->mediaNode() == node)
            return static_cast<ZMediaPlayerWidget *>(widget);
    }
    return nullptr;
}

ZMediaPlayerWidget *ZMediaPlayContainer::createTile()
{
    QMutexLocker lock(&m_tileLock);
    auto *tile = new ZMediaPlayerWidget(nullptr, this);
    tile->installEventFilter(this);
    tile->setPrePlanPanelMode(m_prePlanPanelMode);
    connect(tile, &ZMediaPlayerWidget::itemMouseReleaseSignal, this, &ZMediaPlayContainer::onItemReleaseChoose);
    connect(tile, &ZMediaPlayerWidget::playSignal, this, &ZMediaPlayContainer::onItemPlay);
    tile->setFixedSize(m_tileWidth, m_tileHeight);
    m_widgets.append(tile);
    return tile;
}

bool ZMediaPlayContainer::addMediaItem(ZMediaNode *node)
{
    ZMediaPlayerWidget *tile = createTile();
    tile->setMediaNode(node);
    selectMediaItem(node);
    if (auto *preplan = qobject_cast<ZPrePlanMediaItem *>(node))
        tile->onShortCutChanged(preplan->shortcut());
    // Inside a group's update (a project read) or a batch (an import) this only owes the
    // relayout: the items, one message each, are placed together at its end
    relayout();
    return true;
}

bool ZMediaPlayContainer::removeMediaItem(ZMediaItemBase *item)
{
    QMutexLocker lock(&m_tileLock);
    ZMediaPlayerWidget *tile = tileOf(item);
    if (!tile)
        return false;
    tile->setSelected(false);
    if (m_selection.contains(tile))
        leaveSelection(tile);
    const bool wasVisible = tile->isVisible();
    m_widgets.removeAll(tile);
    // Deferred: the item may have been deleted from one of this tile's own slots
    m_mediaLayout->removeWidget(tile);
    tile->hide();
    tile->deleteLater();
    if (wasVisible)
        relayout();
    return true;
}

bool ZMediaPlayContainer::updateMediaItem(ZMediaNode *node)
{
    ZMediaPlayerWidget *tile = tileOf(node);
    if (!tile)
        return false;
    tile->updateControls();
    return true;
}

void ZMediaPlayContainer::clearItems()
{
    QMutexLocker lock(&m_tileLock);
    m_selection.clear();
    const QList<ZMediaDisplayWidget *> all = m_widgets;
    m_widgets.clear();
    for (ZMediaDisplayWidget *tile : all) {
        m_mediaLayout->removeWidget(tile);
        tile->hide();
        tile->deleteLater();
    }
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
    ZMediaPlayerWidget *tile = tileOf(node);
    const int from = m_widgets.indexOf(tile);
    if (!tile || from < 0 || index < 0 || index >= m_widgets.size() || from == index)
        return;
    m_widgets.move(from, index);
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
    // Every cell is emptied from the end (each removeWidget would search the layout) and refilled
    // with items of its own: addWidget would search the container's layouts for each tile again.
    // The area's layout is off meanwhile: each tile shown would have it place every tile.
    QLayout *areaLayout = m_containerArea->layout();
    const bool areaLayoutOn = areaLayout->isEnabled();
    areaLayout->setEnabled(false);
    while (QLayoutItem *cell = m_mediaLayout->takeAt(m_mediaLayout->count() - 1))
        delete cell;
    QHash<const ZMediaNode *, ZMediaPlayerWidget *> tileOfNode;
    tileOfNode.reserve(m_widgets.size());
    for (ZMediaDisplayWidget *tile : qAsConst(m_widgets)) {
        ZMediaItemBase *item = tile->mediaItem();
        const bool shown = item && item->parentNode() == group && (!m_itemFilter || m_itemFilter(item));
        if (!shown)
            tile->hide();
        if (ZMediaNode *node = tile->mediaNode())
            tileOfNode.insert(node, static_cast<ZMediaPlayerWidget *>(tile));
    }
    m_laidOutCount = 0;
    int number = 1;
    QSet<ZMediaDisplayWidget *> kept;
    kept.reserve(m_widgets.size());
    for (ZMediaItemBase *item : group->collectMediaItems({}, false)) {
        if (item->isRemoved())
            continue;
        const bool visible = item->parentNode() == group && (!m_itemFilter || m_itemFilter(item));
        ZMediaPlayerWidget *tile = tileOfNode.value(item);
        const bool made = !tile;
        if (made) {
            tile = createTile();
            tile->setMediaNode(item);
            tileOfNode.insert(item, tile);
        }
        kept.insert(tile);
        if (item->mediaType() == playgrid::PrePlanType) {
            if (auto *preplan = qobject_cast<ZPrePlanMediaItem *>(item))
                preplan->setListIndex(number);
            // A tile's own changes come through its item's signals: here only its number
            if (made || tile->indexNumber() != number) {
                tile->setIndexNumber(number);
                tile->updateControls();
            }
            ++number;
        }
        if (visible) {
            if (tile->parentWidget() != m_containerArea)
                tile->setParent(m_containerArea);
            m_mediaLayout->addItem(new QWidgetItem(tile), m_laidOutCount / m_columns, m_laidOutCount % m_columns);
            ++m_laidOutCount;
            tile->show();
            if (item->mediaType() == playgrid::PrePlanType && tile->isSelected())
                manager->setInsertIndex(group->indexOfChild(item));
        }
    }
    if (m_projectOpen) {
        takeAddTileOut();
        if (group->groupType() & ~(4 | 16 | 64)) {
            m_mediaLayout->addWidget(m_addTile, m_laidOutCount / m_columns, m_laidOutCount % m_columns);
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
    // Placed on the screen at the next turn of the event loop (the layout request the cells
    // posted), as every relayout was
    areaLayout->setEnabled(areaLayoutOn);
    QList<ZMediaDisplayWidget *> stale;
    for (ZMediaDisplayWidget *tile : qAsConst(m_widgets)) {
        if (!kept.contains(tile))
            stale.append(tile);
    }
    for (ZMediaDisplayWidget *tile : qAsConst(stale)) {
        QMutexLocker lock(&m_tileLock);
        if (m_selection.contains(tile))
            leaveSelection(tile);
        tile->hide();
        tile->deleteLater();
        m_widgets.removeAll(tile);
    }
    if (isVisible())
        announceCurrent();
}

void ZMediaPlayContainer::removeTile(ZMediaPlayerWidget *tile)
{
    QMutexLocker lock(&m_tileLock);
    if (m_selection.contains(tile))
        leaveSelection(tile);
    if (!m_widgets.contains(tile))
        return;
    tile->deleteLater();
    m_widgets.removeAll(tile);
    relayout();
}

QPoint ZMediaPlayContainer::cellOf(QWidget *widget) const
{
    const int index = m_mediaLayout->indexOf(widget);
    if (index < 0)
        return QPoint(-1, -1);
    int row = 0;
    int column = 0;
    int rowSpan = 0;
    int columnSpan = 0;
    m_mediaLayout->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
    return QPoint(row, column);
}

ZMediaPlayerWidget *ZMediaPlayContainer::tileAt(const QPoint &globalPos) const
{
    for (int row = 0; row < m_mediaLayout->rowCount(); ++row) {
        for (int column = 0; column < m_mediaLayout->columnCount(); ++column) {
            QLayoutItem *cell = m_mediaLayout->itemAtPosition(row, column);
            auto *tile = cell ? qobject_cast<ZMediaPlayerWidget *>(cell->widget()) : nullptr;
            if (tile && tile->isVisible() && ZMediaPlayerWidget::globalRect(tile).contains(globalPos))
                return tile;
        }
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
    ZMediaDisplayWidget *first = firstSelectedWidget();
    ZMediaItemBase *item = first ? first->mediaItem() : nullptr;
    ZMsgEngine::instance()->postMessage(playgrid::MsgCurrentItem, item, false);
}

void ZMediaPlayContainer::ensureTileVisible(QWidget *tile)
{
    // A tile not placed yet (shown by the next relayout) has no place to scroll to
    if (tile && !tile->isHidden())
        m_scrollArea->ensureWidgetVisible(tile, 50, 50);
}

void ZMediaPlayContainer::takeAddTileOut()
{
    m_addTile->hide();
    m_mediaLayout->removeWidget(m_addTile);
}
