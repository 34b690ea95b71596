#include "surfaces/mediapanels/zmedialistcontainer.h"

#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QMutexLocker>
#include <QScrollBar>
#include <QSet>
#include <QTimer>
#include <QTreeWidgetItemIterator>

#include "model/media/zmediagroup.h"
#include "model/media/zmediaitembase.h"
#include "surfaces/mediapanels/zmedialistitemwidget.h"
#include "model/media/zmediamanager.h"
#include "surfaces/mediapanels/zmediatreewidget.h"
#include "base/core/zmsgengine.h"
#include "base/core/zmessages.h"
#include "surfaces/mediapanels/zpreplanmedialistitemwidget.h"
#include "model/media/zmediatypes.h"
#include "base/core/zmessageids.h"

namespace {
constexpr int LiveThumbnailMs = 1000;

// An item that pieces cut from it watch.
bool isSplitSource(ZMediaItemBase *item)
{
    for (ZCoreMediaUser *watcher : item->watchers()) {
        auto *piece = dynamic_cast<ZMediaItemBase *>(watcher);
        if (piece && piece->isSplitChild() && piece->splitParent() == item)
            return true;
    }
    return false;
}
} // namespace

ZMediaListContainer::ZMediaListContainer(QWidget *parent)
    : ZMediaContainerBase(parent), m_tree(new ZMediaTreeWidget(this)), m_dropLineTop(new QLabel(this)),
      m_dropLineBottom(new QLabel(this)), m_dropLineLeft(new QLabel(this)), m_dropLineRight(new QLabel(this))
{
    m_tree->setFrameStyle(0);
    m_tree->setIconSize(QSize(50, 30));
    for (QLabel *line : dropLines()) {
        line->setStyleSheet(QStringLiteral("border:0px;background:rgba(255, 255, 255, 180);"));
        line->hide();
    }
    connect(m_tree, &QTreeWidget::currentItemChanged, this, &ZMediaListContainer::onListItemSelected);
    connect(m_tree, &QTreeWidget::itemSelectionChanged, this, &ZMediaListContainer::onItemSelectionChangedSlot);
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, &ZMediaListContainer::onListItemDoubleClicked);
    connect(m_tree, &QTreeWidget::itemExpanded, this, &ZMediaListContainer::onItemExpanded);
    connect(m_tree, &QTreeWidget::itemCollapsed, this, &ZMediaListContainer::onItemCollapsed);
    connect(m_tree, &ZMediaTreeWidget::itemTextEditFinished, this, &ZMediaListContainer::onItemTextEdit);
    connect(m_tree->verticalScrollBar(), &QScrollBar::valueChanged, m_tree->viewport(),
            QOverload<>::of(&QWidget::update));
    ZMsgEngine *engine = ZMsgEngine::instance();
    engine->subscribe(this, ZMsg::ProjectClosed);
    engine->subscribe(this, ZMsg::ShowProperties);
    engine->subscribe(this, ZMsg::ShowSettings);
    engine->subscribe(this, ZMsg::OpenScheduledPreplan);
    setTreeWidgetType(MediaList);
}

ZMediaListContainer::~ZMediaListContainer()
{
    for (const auto &connection : qAsConst(m_refreshes))
        disconnect(connection);
    // The rows own themselves through the list; the tree must not delete them
    const bool blocked = m_tree->blockSignals(true);
    detachAllRows();
    m_tree->blockSignals(blocked);
    m_selection.clear();
    m_rowsOfNode.clear();
    m_rows.clear();
}

QList<QLabel *> ZMediaListContainer::dropLines() const
{
    return {m_dropLineTop, m_dropLineBottom, m_dropLineLeft, m_dropLineRight};
}

void ZMediaListContainer::setTreeWidgetType(int type)
{
    m_treeWidgetType = type;
    if (type == PrePlanList) {
        m_tree->setColumnCount(3);
        m_tree->setHeaderLabels({tr("  缩略图-预案"), tr("快捷键"), tr("操作")});
        m_tree->setIconSize(QSize(128, 30));
        m_tree->setIndentation(0);
        m_tree->setStyleSheet(m_tree->styleSheet() + QStringLiteral("QTreeWidget::item{background:#1d1d1d;}"));
    } else {
        m_tree->setHeaderLabels({tr("  缩略图-名称"), tr("类型"), tr("分辨率"), tr("时长"), tr("路径")});
    }
}

void ZMediaListContainer::setSelectionMode(int mode)
{
    m_tree->setSelectionMode(QAbstractItemView::SelectionMode(mode));
}

const QList<ZMediaListItemWidget *> &ZMediaListContainer::rowsOf(const ZMediaNode *node) const
{
    static const QList<ZMediaListItemWidget *> none;
    const auto found = m_rowsOfNode.constFind(node);
    return found == m_rowsOfNode.constEnd() ? none : *found;
}

ZMediaListItemWidget *ZMediaListContainer::rowOf(const ZMediaNode *node) const
{
    const QList<ZMediaListItemWidget *> &rows = rowsOf(node);
    return rows.isEmpty() ? nullptr : rows.first();
}

int ZMediaListContainer::rowCount() const
{
    return m_rows.size();
}

ZMediaListItemWidget *ZMediaListContainer::makeRow(ZMediaNode *node)
{
    ZMediaListItemWidget *row = m_treeWidgetType == PrePlanList
                                    ? new ZPrePlanMediaListItemWidget(QStringList(), this)
                                    : new ZMediaListItemWidget(QStringList(), this);
    row->setShow(true);
    bool first = false;
    {
        QMutexLocker locker(&m_rowsLock);
        m_rows.append(QSharedPointer<ZMediaListItemWidget>(row));
        first = !m_rowsOfNode.contains(node);
        m_rowsOfNode[node].append(row);
    }
    if (first && node)
        connect(node, &QObject::destroyed, this, [this, node] { forgetNode(node); });
    row->setMediaNode(node);
    return row;
}

void ZMediaListContainer::deleteRow(ZMediaListItemWidget *row)
{
    // Child rows belong to the list, not to this row
    row->takeChildren();
    m_selection.removeAll(row);
    auto rows = m_rowsOfNode.find(row->mediaNode());
    if (rows != m_rowsOfNode.end()) {
        rows->removeAll(row);
        if (rows->isEmpty())
            m_rowsOfNode.erase(rows);
    }
    for (int i = 0; i < m_rows.size(); ++i) {
        if (m_rows.at(i).data() == row) {
            m_rows.removeAt(i);
            return;
        }
    }
}

void ZMediaListContainer::attach(ZMediaListItemWidget *row, QTreeWidgetItem *parentRow, int index)
{
    if (parentRow) {
        if (index < 0 || index > parentRow->childCount())
            parentRow->addChild(row);
        else
            parentRow->insertChild(index, row);
    } else {
        if (index < 0 || index > m_tree->topLevelItemCount())
            m_tree->addTopLevelItem(row);
        else
            m_tree->insertTopLevelItem(index, row);
    }
    placeStrip(row);
}

void ZMediaListContainer::placeStrip(QTreeWidgetItem *item)
{
    // The pre-plan list shows the row's call and insert strip in its "操作" column
    auto *preplanRow = dynamic_cast<ZPrePlanMediaListItemWidget *>(item);
    if (preplanRow && m_treeWidgetType == PrePlanList)
        m_tree->setItemWidget(item, 2, preplanRow->createThirdColumn());
}

void ZMediaListContainer::switchLiveThumbnail(ZMediaNode *node, bool on)
{
    auto *item = qobject_cast<ZMediaItemBase *>(node);
    if (item && isSplitSource(item))
        item->enableRealThumbnail(on, LiveThumbnailMs);
}

void ZMediaListContainer::forgetNode(const ZMediaNode *node)
{
    QList<ZMediaListItemWidget *> rows;
    {
        QMutexLocker locker(&m_rowsLock);
        rows = m_rowsOfNode.take(node);
    }
    for (ZMediaListItemWidget *row : qAsConst(rows)) {
        m_selection.removeAll(row);
        // Child rows belong to the list, not to this row
        row->takeChildren();
        if (QTreeWidgetItem *parent = static_cast<QTreeWidgetItem *>(row)->parent()) {
            parent->removeChild(row);
        } else {
            const int index = m_tree->indexOfTopLevelItem(row);
            if (index >= 0)
                m_tree->takeTopLevelItem(index);
        }
    }
}

void ZMediaListContainer::detachAllRows()
{
    for (int i = m_tree->topLevelItemCount() - 1; i >= 0; --i) {
        QTreeWidgetItem *top = m_tree->takeTopLevelItem(i);
        if (auto *row = dynamic_cast<ZMediaListItemWidget *>(top))
            switchLiveThumbnail(row->mediaNode(), false);
        m_tree->clearItemsRelation(top);
    }
}

void ZMediaListContainer::applyColumnsOfType(int type)
{
    const bool device = type == 128;
    const bool tools = type == 16;
    m_tree->header()->setHidden(device);
    if (m_treeWidgetType != MediaList)
        return;
    m_tree->setColumnHidden(0, tools);
    m_tree->setColumnHidden(1, device);
    m_tree->setColumnHidden(2, type == 2 || tools || device);
    m_tree->setColumnHidden(4, type == 2 || tools || device);
    m_tree->setColumnHidden(3, tools || device);
}

void ZMediaListContainer::placeSubtree(ZMediaGroup *group, QTreeWidgetItem *parentRow,
                                       QList<QTreeWidgetItem *> &topLevel)
{
    QList<QTreeWidgetItem *> placed;
    for (ZMediaNode *child : group->children()) {
        if (auto *item = qobject_cast<ZMediaItemBase *>(child)) {
            if (!m_itemFilter || m_itemFilter(item)) {
                for (ZMediaListItemWidget *row : rowsOf(child))
                    placed.append(row);
            }
            switchLiveThumbnail(item, true);
        } else if (auto *sub = qobject_cast<ZMediaGroup *>(child)) {
            for (ZMediaListItemWidget *row : rowsOf(child)) {
                placed.append(row);
                QList<QTreeWidgetItem *> none;
                placeSubtree(sub, row, none);
            }
        }
    }
    // Detached parents take their children without any model work; the top list goes in at once
    if (parentRow)
        parentRow->addChildren(placed);
    else
        topLevel += placed;
}

void ZMediaListContainer::applyExpansion(ZMediaGroup *group)
{
    for (ZMediaNode *child : group->children()) {
        auto *sub = qobject_cast<ZMediaGroup *>(child);
        if (!sub)
            continue;
        for (ZMediaListItemWidget *row : rowsOf(sub))
            row->setExpanded(sub->isUnfold());
        applyExpansion(sub);
    }
}

bool ZMediaListContainer::setGroup(ZMediaGroup *group, const ItemFilter &filter)
{
    if (m_group)
        m_scrollPositions.insert(m_group->guid(), m_tree->verticalScrollBar()->value());
    m_group = group;
    m_itemFilter = filter;
    if (!group)
        return false;
    {
        const bool blocked = m_tree->blockSignals(true);
        detachAllRows();
        m_tree->blockSignals(blocked);
    }
    applyColumnsOfType(group->groupType());
    {
        const bool blocked = m_tree->blockSignals(true);
        QList<QTreeWidgetItem *> topLevel;
        placeSubtree(group, nullptr, topLevel);
        m_tree->addTopLevelItems(topLevel);
        applyExpansion(group);
        if (m_treeWidgetType == PrePlanList) {
            for (QTreeWidgetItemIterator it(m_tree); *it; ++it)
                placeStrip(*it);
        }
        m_tree->blockSignals(blocked);
    }
    const int position = m_scrollPositions.value(group->guid());
    QPointer<ZMediaTreeWidget> tree(m_tree);
    QTimer::singleShot(5, this, [tree, position] {
        if (tree)
            tree->verticalScrollBar()->setValue(position);
    });
    connectRefresh(group);
    return true;
}

void ZMediaListContainer::connectRefresh(ZMediaGroup *group)
{
    const QString guid = group->guid();
    if (m_refreshes.contains(guid))
        return;
    QPointer<ZMediaGroup> watched(group);
    m_refreshes.insert(guid, connect(group, &ZMediaNode::childrenChanged, this, [this, watched] {
        if (watched)
            refreshGroupRows(watched);
    }));
    connect(group, &QObject::destroyed, this, [this, guid] { m_refreshes.remove(guid); });
}

void ZMediaListContainer::refreshGroupRows(ZMediaGroup *group)
{
    QMutexLocker locker(&m_rowsLock);
    const bool topLevel = ZMediaNode::topLevelNode(group) == group;
    ZMediaListItemWidget *groupRow = topLevel ? nullptr : rowOf(group);
    if (!topLevel && !groupRow)
        return;
    if (topLevel && group != m_group)
        return;
    const bool blocked = m_tree->blockSignals(true);
    if (topLevel) {
        while (m_tree->topLevelItemCount() > 0)
            m_tree->takeTopLevelItem(m_tree->topLevelItemCount() - 1);
    } else {
        groupRow->takeChildren();
    }
    for (ZMediaNode *child : group->children()) {
        auto *item = qobject_cast<ZMediaItemBase *>(child);
        if (item && m_itemFilter && !m_itemFilter(item))
            continue;
        for (ZMediaListItemWidget *row : rowsOf(child)) {
            attach(row, groupRow);
            if (auto *sub = qobject_cast<ZMediaGroup *>(child))
                row->setExpanded(sub->isUnfold());
        }
    }
    if (groupRow)
        groupRow->setExpanded(group->isUnfold());
    m_tree->blockSignals(blocked);
    onItemSelectionChangedSlot();
}

bool ZMediaListContainer::addMediaItem(ZMediaNode *node)
{
    auto *item = qobject_cast<ZMediaItemBase *>(node);
    if (!item)
        return false;
    ZMediaListItemWidget *row = makeRow(node);
    item->setInitState(item->initState());
    ZMediaGroup *parent = node->parentGroup();
    if (!parent)
        return true;
    if (parent == m_group)
        attach(row, nullptr);
    else
        attach(row, rowOf(parent), node->indexInParent());
    return true;
}

bool ZMediaListContainer::addGroupNode(ZMediaNode *node, bool select)
{
    auto *group = qobject_cast<ZMediaGroup *>(node);
    if (!group)
        return true;
    if (m_group) {
        if (ZMediaNode::topLevelNode(node) != m_group) {
            makeRow(node)->setShow(node->isVisible());
        } else {
            const int index = node->indexInParent();
            if (index < 0)
                return false;
            ZMediaListItemWidget *row = makeRow(node);
            attach(row, rowOf(node->parentNode()), index);
            row->setShow(node->isVisible());
            row->setExpanded(group->isUnfold());
            if (select) {
                if (m_tree->topLevelItemCount() > 0)
                    m_tree->setCurrentItem(m_tree->topLevelItem(0));
                m_tree->setCurrentItem(row);
            }
        }
    }
    connectRefresh(group);
    return true;
}

bool ZMediaListContainer::insertNode(ZMediaNode *node)
{
    ZMediaListItemWidget *row = rowOf(node);
    if (!row || row->treeWidget())
        return true;
    attach(row, rowOf(node->parentNode()), node->indexInParent());
    return true;
}

bool ZMediaListContainer::takeNode(ZMediaNode *node)
{
    ZMediaListItemWidget *row = rowOf(node);
    if (!row)
        return true;
    if (QTreeWidgetItem *parent = row->QTreeWidgetItem::parent())
        parent->removeChild(row);
    else if (m_tree->indexOfTopLevelItem(row) >= 0)
        m_tree->takeTopLevelItem(m_tree->indexOfTopLevelItem(row));
    return true;
}

bool ZMediaListContainer::updateMediaItem(ZMediaNode *node)
{
    for (ZMediaListItemWidget *row : rowsOf(node))
        row->updateControls();
    return false;
}

void ZMediaListContainer::makeNeighbourCurrent(ZMediaListItemWidget *row)
{
    if (m_tree->selectionMode() != QAbstractItemView::ExtendedSelection || !row->treeWidget())
        return;
    const QRect rect = m_tree->visualItemRect(row);
    const QPoint centre = rect.center();
    QTreeWidgetItem *below = m_tree->itemAt(centre + QPoint(0, rect.height()));
    QTreeWidgetItem *above = m_tree->itemAt(centre - QPoint(0, rect.height()));
    if (below && below != row)
        m_tree->setCurrentItem(below);
    else if (above && above != row)
        m_tree->setCurrentItem(above);
}

bool ZMediaListContainer::removeMediaItem(ZMediaItemBase *item)
{
    QMutexLocker locker(&m_rowsLock);
    ZMediaListItemWidget *row = rowOf(item);
    if (!row)
        return true;
    ZMediaGroup *parent = item->parentGroup();
    if (m_group && parent && parent->groupType() == m_group->groupType())
        makeNeighbourCurrent(row);
    deleteRow(row);
    return true;
}

bool ZMediaListContainer::removeGroup(ZMediaGroup *group)
{
    QMutexLocker locker(&m_rowsLock);
    for (int i = m_rows.size() - 1; i >= 0; --i) {
        ZMediaListItemWidget *row = m_rows.at(i).data();
        if (row->mediaNode() != group)
            continue;
        makeNeighbourCurrent(row);
        deleteRow(row);
    }
    return true;
}

void ZMediaListContainer::moveMediaItem(ZMediaNode *node, int index)
{
    Q_UNUSED(node)
    Q_UNUSED(index)
}

void ZMediaListContainer::clearItems()
{
    const bool blocked = m_tree->blockSignals(true);
    detachAllRows();
    m_tree->blockSignals(blocked);
    m_selection.clear();
    QMutexLocker locker(&m_rowsLock);
    m_rowsOfNode.clear();
    m_rows.clear();
}

QList<ZMediaDisplayWidget *> ZMediaListContainer::selectedWidgets() const
{
    QList<ZMediaDisplayWidget *> widgets;
    for (ZMediaListItemWidget *row : m_tree->getSelectedItems())
        widgets.append(row);
    return widgets;
}

void ZMediaListContainer::selectMediaItems(const QList<ZMediaItemBase *> &items)
{
    const QSet<ZMediaItemBase *> wanted(items.begin(), items.end());
    for (const auto &row : m_rows) {
        ZMediaItemBase *item = row->mediaItem();
        const bool on = item && wanted.contains(item);
        row->ZMediaDisplayWidget::setSelected(on);
        row->QTreeWidgetItem::setSelected(on);
    }
}

void ZMediaListContainer::selectMediaItem(ZMediaNode *node)
{
    if (m_tree->topLevelItemCount() > 0)
        m_tree->setCurrentItem(m_tree->topLevelItem(0));
    if (ZMediaListItemWidget *row = rowOf(node))
        m_tree->setCurrentItem(row);
}

void ZMediaListContainer::setSelectedMediaItems(const QList<ZMediaNode *> &nodes)
{
    if (m_tree->topLevelItemCount() > 0) {
        m_tree->setCurrentItem(m_tree->topLevelItem(0));
        m_tree->topLevelItem(0)->setSelected(false);
    }
    for (ZMediaNode *node : nodes) {
        ZMediaListItemWidget *row = rowOf(node);
        if (!row || !row->treeWidget())
            continue;
        static_cast<QTreeWidgetItem *>(row)->setSelected(true);
        m_tree->scrollToItem(row);
    }
}

void ZMediaListContainer::onItemSelectionChangedSlot()
{
    m_selection = selectedWidgets();
}

void ZMediaListContainer::onListItemSelected(QTreeWidgetItem *current, QTreeWidgetItem *previous)
{
    Q_UNUSED(previous)
    auto *row = dynamic_cast<ZMediaListItemWidget *>(current);
    ZMediaItemBase *item = row ? row->mediaItem() : nullptr;
    if (!item)
        return;
    ZMediaManager *manager = ZMediaManager::instance();
    if (item->sourceState() == 6)
        manager->checkDriveFiles(item->path());
    if (manager->isNodeAlive(item) && item->mediaType() == MT_PrePlan)
        zmsg::post<ZMsg::CurrentItem>(nullptr, item, false);
}

void ZMediaListContainer::onItemExpanded(QTreeWidgetItem *item)
{
    auto *row = dynamic_cast<ZMediaListItemWidget *>(item);
    auto *group = row ? qobject_cast<ZMediaGroup *>(row->mediaNode()) : nullptr;
    if (!group)
        return;
    group->setUnfold(true);
    if (!group->children().isEmpty())
        switchLiveThumbnail(group->children().first(), true);
}

void ZMediaListContainer::onItemCollapsed(QTreeWidgetItem *item)
{
    auto *row = dynamic_cast<ZMediaListItemWidget *>(item);
    auto *group = row ? qobject_cast<ZMediaGroup *>(row->mediaNode()) : nullptr;
    if (!group)
        return;
    group->setUnfold(false);
    if (!group->children().isEmpty())
        switchLiveThumbnail(group->children().first(), false);
}

void ZMediaListContainer::customEvent(QEvent *event)
{
    if (takeScheduledCall(event))
        return;
    const int id = int(event->type());
    if (id == ZMsg::ProjectClosed) {
        clearItems();
        return;
    }
    ZMediaItemBase *item = id == ZMsg::ShowProperties ? zmsg::read<ZMsg::ShowProperties>(event)
                           : id == ZMsg::ShowSettings ? zmsg::read<ZMsg::ShowSettings>(event)
                                                      : nullptr;
    if (!item || !ZMediaManager::instance()->isNodeAlive(item))
        return;
    ZMediaGroup *parent = item ? item->parentGroup() : nullptr;
    // One dialog per page: only the view on show answers
    if (!parent || !m_group || !(parent->groupType() & m_group->groupType()) || !isVisible())
        return;
    if (ZMediaListItemWidget *row = rowOf(item))
        row->menuExec(id == ZMsg::ShowProperties ? ZMenuId::MediaProperties : ZMenuId::MediaSettings);
}

void ZMediaListContainer::resizeEvent(QResizeEvent *event)
{
    ZMediaContainerBase::resizeEvent(event);
    m_tree->setGeometry(rect());
}

void ZMediaListContainer::showEvent(QShowEvent *event)
{
    ZMediaContainerBase::showEvent(event);
    if (m_firstShow) {
        m_firstShow = false;
        m_tree->setColumnWidth(0, 250);
    }
}
