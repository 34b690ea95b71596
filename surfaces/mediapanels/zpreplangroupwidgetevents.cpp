#include <QDataStream>
#include <QDragMoveEvent>
#include <QMimeData>
#include <QTimer>

#include "platform/zconfig/zconfiger.h"
#include "base/core/zcommandmanager.h"
#include "surfaces/shell/menus/zdynamicmenu.h"
#include "surfaces/mediapanels/zmediadisplaywidget.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmediaitembase.h"
#include "surfaces/mediapanels/zmedialibwidget.h"
#include "model/media/zmediamanager.h"
#include "surfaces/shell/menus/zmenumanager.h"
#include "base/core/zmessages.h"
#include "base/toolkit/uilib/zorderlistwidget.h"
#include "surfaces/mediapanels/zpreplangroupwidget.h"
#include "model/project/preplan/zpreplanmediaitem.h"
#include "model/project/document/zprojectmanager.h"
#include "surfaces/mediapanels/zmediaplaycontainer.h"
#include "surfaces/mediapanels/ztabcontainerwidget.h"
#include "actions/media/cmdmediamovenodes.h"
#include "actions/user/zusercallerimpl.h"
#include "actions/user/zuseroperationqueue.h"

namespace {

constexpr int PrePlanGroupBit = 8;
const QString PrePlanDragFormat = QStringLiteral("zmedia/preplan");

QString draggedGuid(const QMimeData *data)
{
    QByteArray bytes = data ? data->data(PrePlanDragFormat) : QByteArray();
    QDataStream stream(&bytes, QIODevice::ReadOnly);
    QString guid;
    stream >> guid;
    return guid;
}

} // namespace

void ZPrePlanGroupWidget::adoptLibrary(ZMediaGroup *preplans)
{
    m_mediaLib->setCatalogMode(ZMediaLibWidget::TabBar);
    m_mediaLib->setCatalogNaviVisible(false);
    m_mediaLib->setThumbViewSliderVisible(true);
    connect(preplans, &ZMediaNode::childrenChanged, this, &ZPrePlanGroupWidget::rebuildGroupList,
            Qt::UniqueConnection);
}

void ZPrePlanGroupWidget::addGroup(ZMediaGroup *group)
{
    if (!group)
        return;
    const bool blocked = m_list->blockSignals(true);
    auto *row = new QListWidgetItem(group->name());
    row->setSizeHint(QSize(108, 30));
    row->setTextAlignment(Qt::AlignCenter);
    m_list->insertItem(qMax(0, group->indexInParent()), row);
    m_list->blockSignals(blocked);
    if (!m_compact)
        m_titleBar->hide();
    ZTabContainerWidget *page = m_mediaLib->getTabContainer(group);
    if (!page)
        page = m_mediaLib->addTabContainer(group);
    const QSize size = m_mediaLib->thumbItemSize();
    page->setThumbItemSize(size.width(), size.height());
    page->setPrePlanPanelMode(true);
    if (ZProjectManager::instance()->isProjectOpen()) {
        m_list->setCurrentRow(m_list->row(row));
        if (m_compact)
            row->setSelected(true);
    }
    connect(group, &ZMediaNode::childrenChanged, page, &ZTabContainerWidget::relayoutThumbView, Qt::UniqueConnection);
}

void ZPrePlanGroupWidget::rebuildGroupList()
{
    ZMediaGroup *preplans = library();
    const bool blocked = m_list->blockSignals(true);
    m_list->clear();
    if (preplans) {
        for (ZMediaNode *child : preplans->children()) {
            auto *group = qobject_cast<ZMediaGroup *>(child);
            auto *row = new QListWidgetItem(group ? group->name() : QString());
            row->setSizeHint(QSize(108, 30));
            row->setTextAlignment(Qt::AlignCenter);
            m_list->addItem(row);
        }
    }
    m_list->blockSignals(blocked);
    if (m_currentGroup && preplans)
        m_list->setCurrentRow(qMin(m_currentGroup->indexInParent(), preplans->childCount() - 1));
}

void ZPrePlanGroupWidget::on_listWidget_currentRowChanged(int row)
{
    if (row < 0)
        return;
    m_currentGroup = groupAtRow(row);
    ZMediaManager::instance()->setCurrentGroup(m_currentGroup);
    m_mediaLib->setCurrentTabContainer(m_currentGroup);
    m_mediaLib->updateKVPic();
    zmsg::post<ZMsg::PreplanGroupRow>(nullptr, row, true);
}

void ZPrePlanGroupWidget::itemPosChanged(int from, int to)
{
    if (from == -1 || to == -1 || from == to)
        return;
    if (from == 0 || to == 0) {
        // The first row stays first: the list is put back once it has moved the row
        QPointer<ZUILIB::ZOrderListWidget> list(m_list);
        QTimer::singleShot(10, this, [list, from, to] {
            if (!list)
                return;
            if (QListWidgetItem *item = list->takeItem(to))
                list->insertItem(from, item);
        });
        return;
    }
    ZMediaGroup *moved = groupAtRow(from);
    ZMediaGroup *target = groupAtRow(to);
    if (moved && target)
        ZUserCallerImpl::instance()->moveMediaNodes({moved->guid()}, target->guid(), from > to ? 1 : 3);
}

void ZPrePlanGroupWidget::movePrePlanToGroup(ZMediaItemBase *item, const QList<ZPrePlanMediaItem *> &preplans,
                                              const QString &groupName)
{
    Q_UNUSED(item)
    const int index = getGroupIndex(groupName);
    ZMediaGroup *preplansLibrary = library();
    ZMediaGroup *target = index >= 0 && preplansLibrary ? preplansLibrary->childGroupAt(index) : nullptr;
    if (!target)
        return;
    QStringList guids;
    for (ZPrePlanMediaItem *preplan : preplans) {
        if (preplan && preplan->parentNode() != target)
            guids << preplan->guid();
    }
    on_listWidget_currentRowChanged(m_list->currentRow());
    if (guids.isEmpty()) {
        zmsg::post<ZMsg::PreplansMoved>(nullptr, false);
    } else {
        ZUserCallerImpl::instance()->moveMediaNodes(guids, target->guid(), 2);
        // The move is a queued command: its news follows it through the command queue, so that the
        // readers (the jump target of the file property page) find the pre-plans in their new group
        ZCMD::postToMainThread([] {
            ZCMD::ZCommandManager::instance()->runPosted([] { zmsg::post<ZMsg::PreplansMoved>(nullptr, false); });
        });
    }
    update();
}

bool ZPrePlanGroupWidget::listEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::ContextMenu: {
        ZDynamicMenu *menu =
            ZMenuManager::instance()->buildContextMenu(QStringLiteral("MediaGroup"), ZMenuId::MediaLibMenu, menuRows());
        menu->showAt(static_cast<QContextMenuEvent *>(event)->globalPos());
        delete menu;
        return false;
    }
    case QEvent::DragEnter: {
        auto *drag = static_cast<QDragEnterEvent *>(event);
        if (drag->mimeData()->formats().contains(PrePlanDragFormat)) {
            drag->setDropAction(Qt::MoveAction);
            drag->accept();
        }
        return true;
    }
    case QEvent::DragMove: {
        auto *drag = static_cast<QDragMoveEvent *>(event);
        if (!drag->mimeData()->formats().contains(PrePlanDragFormat))
            return false;
        auto *preplan =
            qobject_cast<ZPrePlanMediaItem *>(ZMediaManager::instance()->findItem(draggedGuid(drag->mimeData())));
        QListWidgetItem *row = m_list->itemAt(drag->pos());
        m_dropRow = row ? m_list->row(row) : -1;
        m_list->viewport()->update();
        ZMediaGroup *own = preplan ? preplan->parentGroup() : nullptr;
        ZMediaGroup *rowGroup = groupAtRow(m_dropRow);
        if (!row || !preplan || !rowGroup || (own && own->isKVGroup()) != rowGroup->isKVGroup() || own == rowGroup) {
            drag->ignore();
            return true;
        }
        drag->setDropAction(Qt::MoveAction);
        drag->accept();
        return true;
    }
    case QEvent::DragLeave:
        m_dropRow = -1;
        m_list->viewport()->update();
        return false;
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        QListWidgetItem *row = m_list->itemAt(drop->pos());
        ZMediaGroup *rowGroup = row ? groupAtRow(m_list->row(row)) : nullptr;
        if (!rowGroup || !drop->mimeData()->formats().contains(PrePlanDragFormat))
            return false;
        auto *dragged =
            qobject_cast<ZPrePlanMediaItem *>(ZMediaManager::instance()->findItem(draggedGuid(drop->mimeData())));
        if (!rowGroup->isKVGroup()) {
            QStringList guids;
            QList<ZMediaItemBase *> items;
            ZTabContainerWidget *page = m_currentGroup ? m_mediaLib->getTabContainer(m_currentGroup) : nullptr;
            for (ZMediaItemBase *item : page ? page->selectedItems() : QList<ZMediaItemBase *>()) {
                guids << item->guid();
                items << item;
            }
            if (!guids.isEmpty()) {
                if (!dragged)
                    return false;
                // The move runs at once; the row of its group becomes current and the library
                // panels then select the moved pre-plans on its page
                QPointer<ZPrePlanGroupWidget> self(this);
                QPointer<ZMediaGroup> target(rowGroup);
                zuseroperation::runAsSent<CmdImpl::Media::MoveMediaNodes>(guids, rowGroup->guid(), 2);
                if (!self)
                    return true;
                m_dropRow = -1;
                for (int row = 0; target && row < m_list->count(); ++row) {
                    if (groupAtRow(row) == target) {
                        m_list->setCurrentRow(row);
                        break;
                    }
                }
                zmsg::post<ZMsg::RevealItems>(nullptr, items, true);
                m_list->viewport()->update();
                return true;
            }
        }
        m_dropRow = -1;
        on_listWidget_currentRowChanged(m_list->currentRow());
        m_list->viewport()->update();
        return true;
    }
    default:
        return false;
    }
}

bool ZPrePlanGroupWidget::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == m_leftStrip || watched == m_rightStrip) && event->type() == QEvent::Paint) {
        paintStrip(static_cast<QWidget *>(watched));
        return true;
    }
    if (watched == m_list->viewport() && listEvent(event))
        return true;
    return QWidget::eventFilter(watched, event);
}

void ZPrePlanGroupWidget::customEvent(QEvent *event)
{
    ZMediaGroup *group = zmsg::read<ZMsg::GroupCreated>(event);
    if (!group)
        group = zmsg::read<ZMsg::GroupDeleting>(event);
    if (!group)
        group = zmsg::read<ZMsg::GroupRenamed>(event);
    if (group && !ZMediaManager::instance()->isNodeAlive(group))
        group = nullptr;
    const bool accepted = group && (group->groupType() & PrePlanGroupBit);
    switch (int(event->type())) {
    case ZMsg::ProjectOpened: {
        ZMediaGroup *preplans = library();
        if (!preplans)
            break;
        ZMediaGroup *chosen = preplans->findGroupIf([](ZMediaGroup *g) { return g->isSelected(); }, false);
        if (!chosen)
            chosen = preplans->findGroupIf([](ZMediaGroup *g) { return !g->isKVGroup(); }, false);
        if (chosen) {
            const int row = chosen->indexInParent();
            m_list->setCurrentRow(row);
            on_listWidget_currentRowChanged(row);
        }
        break;
    }
    case ZMsg::ProjectClosed: {
        const bool blocked = m_list->blockSignals(true);
        m_list->clear();
        m_list->blockSignals(blocked);
        m_currentGroup = nullptr;
        break;
    }
    case ZMsg::GroupCreated:
        if (!accepted)
            break;
        if (group->grandParent())
            addGroup(group);
        else
            adoptLibrary(group);
        break;
    case ZMsg::GroupDeleting:
        if (!accepted || !group->grandParent())
            break;
        if (m_currentGroup == group)
            m_currentGroup = nullptr;
        m_mediaLib->removeTabContainer(group);
        delete m_list->takeItem(group->indexInParent());
        break;
    case ZMsg::GroupRenamed:
        if (accepted && group->grandParent())
            setGroupName(group->name(), group->indexInParent());
        break;
    case ZMsg::PreplanSwitchBegin:
        update();
        m_list->viewport()->update();
        break;
    case ZMsg::SelectPreplanGroup:
        if (const auto row = zmsg::read<ZMsg::SelectPreplanGroup>(event))
            m_list->setCurrentRow(*row);
        break;
    case ZMsg::PreplanGroupShowChanged:
        m_naviWidget->setVisible(ZConfiger::instance()->getConfigBool(QStringLiteral("PreplanGroupShow")));
        break;
    default:
        break;
    }
}
