// The grid's selection rules, modifier tracking, keyboard navigation in pre-plan groups and the
// messages it answers.

#include <QApplication>
#include <QKeyEvent>
#include <QSet>
#include <QMutexLocker>
#include <algorithm>

#include "model/media/zmediagroup.h"
#include "model/media/zmediamanager.h"
#include "surfaces/mediapanels/zmediaplaycontainer.h"
#include "surfaces/mediapanels/zmediaplayerwidget.h"
#include "model/project/preplan/zpreplanmediaitem.h"
#include "base/core/zmessages.h"
#include "model/media/zmediatypes.h"
#include "base/core/zmessageids.h"

namespace gridselect {
constexpr int PrePlanGroup = 8;
constexpr int EffectsGroup = 64;
constexpr int PrePlanType = MT_PrePlan;

int indexInParent(const ZMediaNode *node)
{
    return node ? node->indexInParent() : -1;
}
} // namespace gridselect

QList<ZMediaItemBase *> ZMediaPlayContainer::selectedItems() const
{
    QList<ZMediaItemBase *> items;
    for (const QPointer<ZMediaItemBase> &item : m_selectedItems) {
        if (item)
            items.append(item.data());
    }
    return items;
}

QList<ZMediaNode *> ZMediaPlayContainer::selectedNodes() const
{
    QList<ZMediaNode *> nodes;
    for (ZMediaItemBase *item : selectedItems())
        nodes.append(item);
    return nodes;
}

QList<ZMediaDisplayWidget *> ZMediaPlayContainer::selectedWidgets() const
{
    QList<ZMediaDisplayWidget *> widgets;
    for (ZMediaItemBase *item : selectedItems()) {
        if (ZMediaPlayerWidget *tile = tileOf(item))
            widgets.append(tile);
    }
    return widgets;
}

ZMediaDisplayWidget *ZMediaPlayContainer::firstSelectedWidget() const
{
    const QList<ZMediaItemBase *> items = selectedItems();
    if (items.isEmpty())
        return nullptr;
    if (ZMediaPlayerWidget *tile = tileOf(items.first()))
        return tile;
    // Scrolled out: the grid scrolls to it, which makes its tile
    return const_cast<ZMediaPlayContainer *>(this)->revealTile(items.first());
}

bool ZMediaPlayContainer::isItemSelected(const ZMediaItemBase *item) const
{
    if (!item)
        return false;
    for (const QPointer<ZMediaItemBase> &selected : m_selectedItems) {
        if (selected == item)
            return true;
    }
    return false;
}

void ZMediaPlayContainer::selectItem(ZMediaItemBase *item)
{
    if (!item || isItemSelected(item))
        return;
    m_selectedItems.append(item);
    if (ZMediaPlayerWidget *tile = tileOf(item))
        tile->setSelected(true);
}

void ZMediaPlayContainer::deselectAll()
{
    for (ZMediaItemBase *item : selectedItems()) {
        if (ZMediaPlayerWidget *tile = tileOf(item))
            tile->setSelected(false);
    }
    m_selectedItems.clear();
}

void ZMediaPlayContainer::followSelection()
{
    ZMediaManager *manager = ZMediaManager::instance();
    const QList<ZMediaItemBase *> items = selectedItems();
    if (items.isEmpty())
        manager->setInsertIndex(m_group ? m_group->children().size() : 0);
    else
        manager->setInsertIndex(gridselect::indexInParent(items.last()));
}

void ZMediaPlayContainer::leaveSelection(ZMediaItemBase *item)
{
    for (int i = m_selectedItems.size() - 1; i >= 0; --i) {
        if (!m_selectedItems.at(i) || m_selectedItems.at(i) == item)
            m_selectedItems.removeAt(i);
    }
    if (ZMediaPlayerWidget *tile = tileOf(item))
        tile->setSelected(false);
    followSelection();
}

void ZMediaPlayContainer::pruneSelection()
{
    ZMediaGroup *group = m_group;
    bool changed = false;
    for (int i = m_selectedItems.size() - 1; i >= 0; --i) {
        ZMediaItemBase *item = m_selectedItems.at(i).data();
        if (!item || item->isRemoved() || item->parentNode() != group) {
            m_selectedItems.removeAt(i);
            changed = true;
        }
    }
    if (changed)
        followSelection();
}

void ZMediaPlayContainer::sortSelection()
{
    if (!m_group || m_selectedItems.isEmpty())
        return;
    ZMediaGroup *group = m_group;
    std::stable_sort(m_selectedItems.begin(), m_selectedItems.end(),
                     [group](const QPointer<ZMediaItemBase> &a, const QPointer<ZMediaItemBase> &b) {
                         return group->indexOfChild(a.data()) < group->indexOfChild(b.data());
                     });
}

void ZMediaPlayContainer::selectMediaItems(const QList<ZMediaItemBase *> &items)
{
    deselectAll();
    if (!m_group)
        return;
    const QSet<ZMediaItemBase *> wanted(items.begin(), items.end());
    for (ZMediaItemBase *item : m_group->collectMediaItems({}, false)) {
        if (item->isRemoved() || !wanted.contains(item))
            continue;
        selectItem(item);
        ZMediaManager::instance()->setInsertIndex(item->indexInParent());
        ensureNodeVisible(item);
    }
    sortSelection();
}

void ZMediaPlayContainer::selectMediaItem(ZMediaNode *node)
{
    deselectAll();
    auto *item = qobject_cast<ZMediaItemBase *>(node);
    if (!item || !m_group || item->parentNode() != m_group || item->isRemoved())
        return;
    selectItem(item);
    if (qobject_cast<ZPrePlanMediaItem *>(node))
        ZMediaManager::instance()->setInsertIndex(node->indexInParent());
    ensureNodeVisible(item);
    if (ZMediaPlayerWidget *tile = tileOf(item))
        tile->setFocus();
    sortSelection();
}

void ZMediaPlayContainer::setSelectedMediaItems(const QList<ZMediaNode *> &nodes)
{
    if (nodes.isEmpty())
        return;
    for (ZMediaItemBase *item : selectedItems())
        leaveSelection(item);
    for (ZMediaNode *node : nodes) {
        // A node already gone is not read
        auto *item = ZMediaManager::instance()->isNodeAlive(node) ? qobject_cast<ZMediaItemBase *>(node) : nullptr;
        if (!item || !m_group || item->parentNode() != m_group || item->isRemoved())
            continue;
        selectItem(item);
        ZMediaManager::instance()->setInsertIndex(node->indexInParent());
        ensureNodeVisible(item);
    }
}

void ZMediaPlayContainer::onItemReleaseChoose(bool leftClick)
{
    auto *sender = qobject_cast<ZMediaPlayerWidget *>(QObject::sender());
    if (!sender || !m_widgets.contains(sender))
        return;
    ZMediaItemBase *item = sender->mediaItem();
    if (!item)
        return;
    ZMediaManager *manager = ZMediaManager::instance();
    manager->setInsertIndex(gridselect::indexInParent(item));
    const bool wasSelected = isItemSelected(item);
    // An empty selection takes the item as the anchor of a Shift range, not yet marked
    bool anchorUnmarked = false;
    if (m_selectedItems.isEmpty()) {
        m_selectedItems.append(item);
        anchorUnmarked = true;
    }
    if (m_ctrlDown) {
        if (!wasSelected)
            selectItem(item);
        else
            leaveSelection(item);
        if (!wasSelected)
            sender->setSelected(true);
    } else if (m_shiftDown) {
        QList<ZMediaItemBase *> selection = selectedItems();
        ZMediaItemBase *anchor = nullptr;
        if (selection.size() == 1) {
            anchor = selection.first();
        } else if (m_shiftAnchor && selection.contains(m_shiftAnchor.data())) {
            anchor = m_shiftAnchor.data();
        } else {
            sortSelection();
            anchor = selectedItems().last();
        }
        m_shiftAnchor = anchor;
        for (ZMediaItemBase *other : selection) {
            if (other == anchor)
                continue;
            if (ZMediaPlayerWidget *tile = tileOf(other))
                tile->setSelected(false);
        }
        m_selectedItems = {anchor};
        // Shift on the marked anchor alone takes it out; on any other item the range is made
        const bool on = item != anchor || !wasSelected || anchorUnmarked;
        if (on && item != anchor && m_group) {
            const int from = m_group->indexOfChild(anchor);
            const int to = m_group->indexOfChild(item);
            const int low = to > from ? from + 1 : to;
            const int high = to > from ? to : from - 1;
            const bool senderPrePlan = qobject_cast<ZPrePlanMediaItem *>(item) != nullptr;
            for (ZMediaItemBase *other : m_group->collectMediaItems({}, false)) {
                if (other->isRemoved())
                    continue;
                const int index = m_group->indexOfChild(other);
                if (index < low || index > high)
                    continue;
                if (qobject_cast<ZPrePlanMediaItem *>(other) && !(senderPrePlan && other->isSiblingOf(item)))
                    continue;
                selectItem(other);
            }
            for (ZMediaItemBase *selected : selectedItems()) {
                if (ZMediaPlayerWidget *tile = tileOf(selected))
                    tile->setSelected(true);
            }
        } else if (on) {
            sender->setSelected(true);
        } else {
            leaveSelection(item);
        }
    } else if (leftClick || !wasSelected) {
        deselectAll();
        selectItem(item);
    }
    sortSelection();
    if (isItemSelected(item)) {
        sender->setSelected(true);
        auto *parent = qobject_cast<ZMediaGroup *>(item->parentNode());
        if (!parent || parent->groupType() != gridselect::EffectsGroup)
            zmsg::post<ZMsg::CurrentItem>(nullptr, item, false);
    }
}

void ZMediaPlayContainer::onItemReleased()
{
    auto *sender = qobject_cast<ZMediaPlayerWidget *>(QObject::sender());
    ZMediaItemBase *item = sender ? sender->mediaItem() : nullptr;
    if (!item)
        return;
    ZMediaManager::instance()->setInsertIndex(gridselect::indexInParent(item));
    if (m_ctrlDown || m_shiftDown || (m_selectedItems.size() > 1 && isItemSelected(item)))
        return;
    deselectAll();
    selectItem(item);
}

void ZMediaPlayContainer::checkModifiers()
{
    const Qt::KeyboardModifiers down = keyStateQuery()();
    if (!(down & Qt::ShiftModifier))
        m_shiftDown = false;
    if (!(down & Qt::ControlModifier))
        m_ctrlDown = false;
}

void ZMediaPlayContainer::timerEvent(QTimerEvent *event)
{
    if (event->timerId() == m_timer)
        checkModifiers();
    else
        ZMediaContainerBase::timerEvent(event);
}

QList<ZMediaItemBase *> ZMediaPlayContainer::navigationItems() const
{
    QList<ZMediaItemBase *> result;
    const QList<ZMediaItemBase *> selection = selectedItems();
    ZMediaNode *node = selection.isEmpty() ? nullptr : selection.first();
    if (!node)
        return result;
    ZMediaNode *group = node->parentNode();
    for (const auto &entry : ZMediaManager::instance()->prePlanGroups()) {
        ZPrePlanMediaItem *preplan = entry.second;
        if (!preplan || preplan->parentNode() != group || !m_cellOfNode.contains(preplan))
            continue;
        result.append(preplan);
    }
    return result;
}

void ZMediaPlayContainer::selectNavigationItem(const QList<ZMediaItemBase *> &items, int index)
{
    if (index < 0 || index >= items.size())
        return;
    ZMediaItemBase *target = items.at(index);
    deselectAll();
    selectItem(target);
    ZMediaManager::instance()->setInsertIndex(gridselect::indexInParent(target));
    ensureNodeVisible(target);
    // The keys follow the selection: the tile left behind is free to show other rows
    auto *focused = qobject_cast<ZMediaPlayerWidget *>(QApplication::focusWidget());
    if (focused && focused->container() == this) {
        if (ZMediaPlayerWidget *tile = tileOf(target))
            tile->setFocus();
    }
}

void ZMediaPlayContainer::handleNavigationKey(int key)
{
    if (m_selectedItems.isEmpty())
        return;
    const QList<ZMediaItemBase *> list = navigationItems();
    const QList<ZMediaItemBase *> selection = selectedItems();
    ZMediaItemBase *current = selection.isEmpty() ? nullptr : selection.first();
    const int index = list.indexOf(current);
    switch (key) {
    case Qt::Key_Left:
        selectNavigationItem(list, index - 1);
        break;
    case Qt::Key_Right:
        selectNavigationItem(list, index + 1);
        break;
    case Qt::Key_Up:
        selectNavigationItem(list, index - m_columns);
        break;
    case Qt::Key_Down:
        selectNavigationItem(list, index + m_columns);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        ZMediaPlayerWidget *tile = current ? revealTile(current) : nullptr;
        if (tile && !tile->isRenaming()) {
            zmsg::post<ZMsg::OpenTile>(nullptr, tile, false);
            zmsg::post<ZMsg::CurrentItem>(nullptr, current, false);
        }
        return;
    }
    default:
        return;
    }
    const QList<ZMediaItemBase *> now = selectedItems();
    if (!now.isEmpty())
        zmsg::post<ZMsg::CurrentItem>(nullptr, now.first(), false);
}

bool ZMediaPlayContainer::eventFilter(QObject *watched, QEvent *event)
{
    auto *tile = qobject_cast<ZMediaPlayerWidget *>(watched);
    if (tile && tile->container() == this) {
        if (event->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(event);
            if (key->modifiers() & Qt::ControlModifier)
                m_ctrlDown = true;
            if (key->modifiers() & Qt::ShiftModifier)
                m_shiftDown = true;
            if (m_group && (m_group->groupType() & gridselect::PrePlanGroup)) {
                handleNavigationKey(key->key());
                if (key->key() != Qt::Key_PageUp && key->key() != Qt::Key_PageDown)
                    return true;
            }
        } else if (event->type() == QEvent::KeyRelease) {
            m_ctrlDown = false;
            m_shiftDown = false;
        }
        return false;
    }
    if (watched == this || watched == m_containerArea) {
        if (event->type() == QEvent::ContextMenu) {
            auto *menu = static_cast<QContextMenuEvent *>(event);
            if (ZMediaPlayerWidget *under = tileAt(menu->globalPos())) {
                // The tile is selected unless it already was, then shows its own menu
                emit under->itemMouseReleaseSignal(false);
                showTileMenu(under, menu->globalPos());
                return true;
            }
            if (watched == m_containerArea) {
                contextMenuEvent(menu);
                return true;
            }
        } else if (event->type() == QEvent::MouseButtonPress) {
            auto *press = static_cast<QMouseEvent *>(event);
            if (!tileAt(press->globalPos())) {
                if (press->button() == Qt::LeftButton)
                    deselectAll();
                zmsg::post<ZMsg::CurrentItem>(nullptr, static_cast<ZMediaItemBase *>(nullptr), false);
            }
        }
    }
    return ZMediaContainerBase::eventFilter(watched, event);
}

void ZMediaPlayContainer::onItemPlay()
{
    auto *playing = qobject_cast<ZMediaPlayerWidget *>(QObject::sender());
    for (ZMediaPlayerWidget *tile : tiles()) {
        if (tile != playing && tile->isPreviewOpen() && tile->mediaItem())
            tile->onBtnClicked_Stop();
    }
}

void ZMediaPlayContainer::selectOpenedPrePlan(ZPrePlanMediaItem *preplan)
{
    if (!ZMediaManager::instance()->isNodeAlive(preplan))
        return;
    ZPrePlanMediaItem *root = preplan->cloneSource(true);
    if (!root)
        root = preplan;
    deselectAll();
    if (m_cellOfNode.contains(root)) {
        selectItem(root);
        ZMediaManager::instance()->setInsertIndex(root->indexInParent());
    }
}

void ZMediaPlayContainer::customEvent(QEvent *event)
{
    event->accept();
    const int id = int(event->type());
    ZMediaGroup *group = m_group;
    const bool prePlanGroup = group && group->groupType() == gridselect::PrePlanGroup;
    switch (id) {
    case ZMsg::ShowProperties:
    case ZMsg::ShowSettings: {
        ZMediaItemBase *node = id == ZMsg::ShowProperties ? zmsg::read<ZMsg::ShowProperties>(event)
                                                          : zmsg::read<ZMsg::ShowSettings>(event);
        if (!ZMediaManager::instance()->isNodeAlive(node))
            return;
        auto *parent = qobject_cast<ZMediaGroup *>(node->parentNode());
        if (!group || !parent || parent->groupType() != group->groupType() || !isVisible())
            return;
        // One dialog per page: only the view on show answers
        if (ZMediaPlayerWidget *tile = revealTile(node))
            tile->menuExec(id == ZMsg::ShowProperties ? ZMenuId::MediaProperties : ZMenuId::MediaSettings);
        return;
    }
    case ZMsg::OpenScheduledPreplan:
        takeScheduledCall(event);
        return;
    case ZMsg::ProjectCreating:
    case ZMsg::ProjectLoading:
        m_projectOpen = true;
        return;
    case ZMsg::ProjectClosed:
        m_projectOpen = false;
        clearItems();
        disconnect(m_childrenConnection);
        m_group = nullptr;
        takeAddTileOut();
        return;
    case ZMsg::BatchBegins:
        m_managerBatch = true;
        if (group && !prePlanGroup) {
            takeAddTileOut();
        }
        return;
    case ZMsg::BatchEnds:
        m_managerBatch = false;
        if (group && (m_relayoutPending || (group->groupType() & ~(8 | 16 | 64))))
            relayout();
        return;
    case ZMsg::PreplanSwitchBegin:
        if (const auto opened = zmsg::read<ZMsg::PreplanSwitchBegin>(event); prePlanGroup && opened)
            selectOpenedPrePlan(opened->first);
        return;
    default:
        return;
    }
}
