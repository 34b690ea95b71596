// The grid's selection rules, modifier tracking, keyboard navigation in pre-plan groups and the
// messages it answers.

#include <QKeyEvent>
#include <QMutexLocker>
#include <algorithm>

#include "cmdglobalplaypause.h"
#include "zanydataevent.h"
#include "zcommandmanager.h"
#include "zconfiger.h"
#include "zmediagroup.h"
#include "zmediamanager.h"
#include "zmediaplaycontainer.h"
#include "zmediaplayerwidget.h"
#include "zmsgengine.h"
#include "zpreplanmediaitem.h"
#include "zshowengine.h"
#include "zstageitem.h"
#include "zstagemanager.h"

namespace gridselect {
constexpr int PrePlanGroup = 8;
constexpr int EffectsGroup = 64;
constexpr int PrePlanType = 0x20000;
constexpr int MsgCurrentItem = 1275;
constexpr int MsgOpenTile = 1011;
const QString OutputStage = QStringLiteral("{149E763C-327B-4438-A932-65C8D4131485}");
const QString PreEditStage = QStringLiteral("{2C9AD52A-8AD8-42CD-B2AE-22F718A46C62}");

int indexInParent(ZMediaDisplayWidget *tile)
{
    ZMediaNode *node = tile ? tile->mediaNode() : nullptr;
    return node ? node->indexInParent() : -1;
}
} // namespace gridselect

void ZMediaPlayContainer::deselectAll()
{
    for (ZMediaDisplayWidget *tile : qAsConst(m_selection))
        tile->setSelected(false);
    m_selection.clear();
}

void ZMediaPlayContainer::followSelection()
{
    ZMediaManager *manager = ZMediaManager::instance();
    if (m_selection.isEmpty())
        manager->setInsertIndex(m_group ? m_group->children().size() : 0);
    else
        manager->setInsertIndex(gridselect::indexInParent(m_selection.last()));
}

void ZMediaPlayContainer::leaveSelection(ZMediaDisplayWidget *tile)
{
    m_selection.removeAll(tile);
    followSelection();
}

void ZMediaPlayContainer::sortSelection()
{
    if (!m_group || m_selection.isEmpty())
        return;
    ZMediaGroup *group = m_group;
    std::stable_sort(m_selection.begin(), m_selection.end(), [group](ZMediaDisplayWidget *a, ZMediaDisplayWidget *b) {
        return group->indexOfChild(a->mediaNode()) < group->indexOfChild(b->mediaNode());
    });
}

void ZMediaPlayContainer::selectMediaItems(const QList<ZMediaItemBase *> &items)
{
    deselectAll();
    for (ZMediaDisplayWidget *tile : qAsConst(m_widgets)) {
        ZMediaItemBase *item = tile->mediaItem();
        if (!item || !items.contains(item))
            continue;
        tile->setSelected(true);
        m_selection.append(tile);
        ZMediaManager::instance()->setInsertIndex(item->indexInParent());
        ensureTileVisible(tile);
    }
    sortSelection();
}

void ZMediaPlayContainer::selectMediaItem(ZMediaNode *node)
{
    deselectAll();
    ZMediaPlayerWidget *tile = tileOf(node);
    if (!tile)
        return;
    tile->setSelected(true);
    tile->setFocus();
    m_selection.append(tile);
    if (qobject_cast<ZPrePlanMediaItem *>(node))
        ZMediaManager::instance()->setInsertIndex(node->indexInParent());
    ensureTileVisible(tile);
    sortSelection();
}

void ZMediaPlayContainer::setSelectedMediaItems(const QList<ZMediaNode *> &nodes)
{
    if (nodes.isEmpty())
        return;
    const QList<ZMediaDisplayWidget *> selected = m_selection;
    for (ZMediaDisplayWidget *tile : selected) {
        tile->setSelected(false);
        leaveSelection(tile);
    }
    for (ZMediaNode *node : nodes) {
        ZMediaPlayerWidget *tile = tileOf(node);
        if (!tile)
            continue;
        tile->setSelected(true);
        m_selection.append(tile);
        ZMediaManager::instance()->setInsertIndex(node->indexInParent());
        ensureTileVisible(tile);
    }
}

void ZMediaPlayContainer::onItemReleaseChoose(bool leftClick)
{
    auto *sender = qobject_cast<ZMediaPlayerWidget *>(QObject::sender());
    if (!sender || !m_widgets.contains(sender))
        return;
    ZMediaManager *manager = ZMediaManager::instance();
    manager->setInsertIndex(gridselect::indexInParent(sender));
    const bool wasSelected = m_selection.contains(sender);
    if (m_selection.isEmpty())
        m_selection.append(sender);
    if (m_ctrlDown) {
        const bool on = !sender->isSelected();
        sender->setSelected(on);
        if (on && !m_selection.contains(sender))
            m_selection.append(sender);
        else if (!on)
            leaveSelection(sender);
    } else if (m_shiftDown) {
        ZMediaDisplayWidget *anchor = nullptr;
        if (m_selection.size() == 1) {
            anchor = m_selection.first();
        } else if (m_shiftAnchor && m_selection.contains(m_shiftAnchor)) {
            anchor = m_shiftAnchor;
        } else {
            sortSelection();
            anchor = m_selection.last();
        }
        m_shiftAnchor = anchor;
        for (ZMediaDisplayWidget *tile : qAsConst(m_selection)) {
            if (tile != anchor)
                tile->setSelected(false);
        }
        m_selection = {anchor};
        const bool on = !sender->isSelected();
        sender->setSelected(on);
        if (on && sender != anchor && m_group) {
            const int from = m_group->indexOfChild(anchor->mediaNode());
            const int to = m_group->indexOfChild(sender->mediaNode());
            const int low = to > from ? from + 1 : to;
            const int high = to > from ? to : from - 1;
            ZMediaNode *senderNode = sender->mediaNode();
            const bool senderPrePlan = qobject_cast<ZPrePlanMediaItem *>(senderNode) != nullptr;
            for (ZMediaDisplayWidget *tile : qAsConst(m_widgets)) {
                ZMediaNode *node = tile->mediaNode();
                const int index = m_group->indexOfChild(node);
                if (index < low || index > high || m_selection.contains(tile))
                    continue;
                if (qobject_cast<ZPrePlanMediaItem *>(node) && !(senderPrePlan && node->isSiblingOf(senderNode)))
                    continue;
                m_selection.append(tile);
            }
            for (ZMediaDisplayWidget *tile : qAsConst(m_selection))
                tile->setSelected(true);
        } else if (!on) {
            leaveSelection(sender);
        }
    } else if (leftClick || !wasSelected) {
        deselectAll();
        sender->setSelected(true);
        m_selection.append(sender);
    }
    sortSelection();
    if (sender->isSelected()) {
        ZMediaItemBase *item = sender->mediaItem();
        auto *parent = item ? qobject_cast<ZMediaGroup *>(item->parentNode()) : nullptr;
        if (!parent || parent->groupType() != gridselect::EffectsGroup)
            ZMsgEngine::instance()->postMessage(gridselect::MsgCurrentItem, item, false);
    }
}

void ZMediaPlayContainer::onItemReleased()
{
    auto *sender = qobject_cast<ZMediaPlayerWidget *>(QObject::sender());
    if (!sender)
        return;
    ZMediaManager::instance()->setInsertIndex(gridselect::indexInParent(sender));
    if (m_ctrlDown || m_shiftDown || (m_selection.size() > 1 && m_selection.contains(sender)))
        return;
    deselectAll();
    sender->setSelected(true);
    m_selection.append(sender);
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

QList<ZMediaPlayerWidget *> ZMediaPlayContainer::navigationTiles() const
{
    QList<ZMediaPlayerWidget *> result;
    ZMediaDisplayWidget *current = firstSelectedWidget();
    ZMediaNode *node = current ? current->mediaNode() : nullptr;
    if (!node)
        return result;
    ZMediaNode *group = node->parentNode();
    for (const auto &entry : ZMediaManager::instance()->prePlanGroups()) {
        ZPrePlanMediaItem *preplan = entry.second;
        if (!preplan || preplan->parentNode() != group)
            continue;
        if (ZMediaPlayerWidget *tile = tileOf(preplan))
            result.append(tile);
    }
    return result;
}

void ZMediaPlayContainer::selectNavigationTile(const QList<ZMediaPlayerWidget *> &tiles, int index)
{
    if (index < 0 || index >= tiles.size())
        return;
    ZMediaPlayerWidget *target = tiles.at(index);
    deselectAll();
    target->setSelected(true);
    m_selection.append(target);
    ZMediaManager::instance()->setInsertIndex(gridselect::indexInParent(target));
    ensureTileVisible(target);
}

void ZMediaPlayContainer::handleNavigationKey(int key)
{
    if (m_selection.isEmpty())
        return;
    const QList<ZMediaPlayerWidget *> list = navigationTiles();
    auto *current = static_cast<ZMediaPlayerWidget *>(firstSelectedWidget());
    const int index = list.indexOf(current);
    switch (key) {
    case Qt::Key_Left:
        selectNavigationTile(list, index - 1);
        break;
    case Qt::Key_Right:
        selectNavigationTile(list, index + 1);
        break;
    case Qt::Key_Up:
        selectNavigationTile(list, index - m_columns);
        break;
    case Qt::Key_Down:
        selectNavigationTile(list, index + m_columns);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (current && !current->isRenaming()) {
            ZMsgEngine::instance()->postMessage(gridselect::MsgOpenTile, current, false);
            ZMsgEngine::instance()->postMessage(gridselect::MsgCurrentItem, current->mediaItem(), false);
        }
        return;
    default:
        return;
    }
    if (ZMediaDisplayWidget *now = firstSelectedWidget())
        ZMsgEngine::instance()->postMessage(gridselect::MsgCurrentItem, now->mediaItem(), false);
}

bool ZMediaPlayContainer::eventFilter(QObject *watched, QEvent *event)
{
    auto *tile = qobject_cast<ZMediaPlayerWidget *>(watched);
    if (tile && m_widgets.contains(tile)) {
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
                ZMsgEngine::instance()->postMessage(gridselect::MsgCurrentItem, static_cast<ZMediaItemBase *>(nullptr),
                                                    false);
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

void ZMediaPlayContainer::openScheduled(const QString &guid)
{
    auto *preplan = qobject_cast<ZPrePlanMediaItem *>(ZMediaManager::instance()->findItem(guid));
    if (!preplan || !m_group || preplan->parentNode() != m_group)
        return;
    // Several grids may show the group (panels, pages): the call runs once
    for (ZMediaPlayContainer *grid : allGrids()) {
        if (grid->m_group != m_group)
            continue;
        if (grid != this)
            return;
        break;
    }
    const bool real = ZConfiger::instance()->getConfigBool(QStringLiteral("RealMode"));
    ZStageItem *stage = ZStageManager::instance()->findStage(real ? gridselect::OutputStage : gridselect::PreEditStage);
    if (!stage)
        return;
    ZPrePlanMediaItem::openPrePlanOnStage(preplan, stage, 2, false);
    if (ZStageItem *current = ZStageManager::instance()->currentStage())
        ZCMD::executeCommand(ZCMD::ZCommandPtr(
            new CmdImpl::GlobalCtrl::PlayPause(current->guid(), true, qint64(ZShowEngine::correctClock(2)))));
}

void ZMediaPlayContainer::selectOpenedPrePlan(ZMediaNode *opened)
{
    auto *preplan = qobject_cast<ZPrePlanMediaItem *>(opened);
    if (!preplan)
        return;
    ZPrePlanMediaItem *root = preplan->cloneSource(true);
    if (!root)
        root = preplan;
    deselectAll();
    for (ZMediaPlayerWidget *tile : tiles()) {
        if (tile->mediaNode() == root) {
            tile->setSelected(true);
            m_selection.append(tile);
            ZMediaManager::instance()->setInsertIndex(root->indexInParent());
        } else if (qobject_cast<ZPrePlanMediaItem *>(tile->mediaNode())) {
            tile->setSelected(false);
        }
    }
}

void ZMediaPlayContainer::customEvent(QEvent *event)
{
    event->accept();
    const int id = int(event->type());
    ZMediaGroup *group = m_group;
    const bool prePlanGroup = group && group->groupType() == gridselect::PrePlanGroup;
    switch (id) {
    case 1001:
    case 1002: {
        ZMediaNode *node = ZMediaDisplayWidget::nodeOfMessage(event);
        auto *parent = node ? qobject_cast<ZMediaGroup *>(node->parentNode()) : nullptr;
        if (!group || !parent || parent->groupType() != group->groupType() || !isVisible())
            return;
        // One dialog per page: only the view on show answers
        if (ZMediaPlayerWidget *tile = tileOf(node))
            tile->menuExec(id == 1001 ? 1385 : 1386);
        return;
    }
    case 1006: {
        auto *any = dynamic_cast<ZAnyDataEvent *>(event);
        if (!prePlanGroup || !any)
            return;
        QString guid;
        if (const auto *text = std::any_cast<std::string>(&any->payload))
            guid = QString::fromLocal8Bit(text->c_str());
        else if (const auto *qtext = std::any_cast<QString>(&any->payload))
            guid = *qtext;
        else if (const auto *bytes = std::any_cast<QByteArray>(&any->payload))
            guid = QString::fromLocal8Bit(*bytes);
        openScheduled(guid);
        return;
    }
    case 1151:
    case 1153:
        m_projectOpen = true;
        return;
    case 1159:
        m_projectOpen = false;
        clearItems();
        disconnect(m_childrenConnection);
        m_group = nullptr;
        takeAddTileOut();
        return;
    case 1620:
        m_managerBatch = true;
        if (group && !prePlanGroup) {
            takeAddTileOut();
        }
        return;
    case 1621:
        m_managerBatch = false;
        if (group && (m_relayoutPending || (group->groupType() & ~(8 | 16 | 64))))
            relayout();
        return;
    case 1701:
        if (prePlanGroup)
            selectOpenedPrePlan(ZMediaDisplayWidget::nodeOfMessage(event));
        return;
    default:
        return;
    }
}
