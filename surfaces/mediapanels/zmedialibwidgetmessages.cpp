#include <QCoreApplication>
#include <QPointer>
#include <QStackedWidget>

#include "base/core/zanydataevent.h"
#include "base/toolkit/widgets/zbuttongroup.h"
#include "base/core/zdataevent.h"
#include "surfaces/mediapanels/zgroupnaviitem.h"
#include "surfaces/mediapanels/zgroupnaviwidget.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmediaitembase.h"
#include "surfaces/mediapanels/zmedialibwidget.h"
#include "model/media/zmediamanager.h"
#include "model/project/document/zprojectmanager.h"
#include "base/core/zsafeobjectregistry.h"
#include "base/core/zmessageids.h"
#include "surfaces/mediapanels/zsubgroupitem.h"
#include "surfaces/mediapanels/zsubgroupwidget.h"
#include "surfaces/mediapanels/zmediaplaycontainer.h"
#include "surfaces/mediapanels/ztabcontainerwidget.h"
#include "surfaces/mediapanels/ztabnaviwidget.h"
#include "base/toolkit/uilib/ztoolbutton.h"
#include "model/media/zmediatypes.h"

namespace {

constexpr int PrePlanMediaType = MT_PrePlan;

ZMediaGroup *topGroupOf(ZMediaNode *node)
{
    return node ? qobject_cast<ZMediaGroup *>(ZMediaNode::topLevelNode(node)) : nullptr;
}

// The pointer payload of a message, read as the type its poster gave it.
template <class T>
T *payloadOf(QEvent *event)
{
    if (auto *data = dynamic_cast<ZDataEvent *>(event))
        return static_cast<T *>(data->data);
    if (auto *any = dynamic_cast<ZAnyDataEvent *>(event)) {
        if (auto *const *node = std::any_cast<T *>(&any->payload))
            return *node;
        if (auto *const *node = std::any_cast<ZMediaNode *>(&any->payload))
            return qobject_cast<T *>(*node);
        if (auto *const *object = std::any_cast<QObject *>(&any->payload))
            return qobject_cast<T *>(*object);
    }
    return nullptr;
}

// The same, only while the node is still in the library.
template <class T>
T *livePayload(QEvent *event)
{
    T *node = payloadOf<T>(event);
    return node && ZMediaManager::instance()->isNodeAlive(node) ? node : nullptr;
}

} // namespace

ZTabContainerWidget *ZMediaLibWidget::homePage(ZMediaNode *node) const
{
    if (!node)
        return nullptr;
    auto *item = qobject_cast<ZMediaItemBase *>(node);
    if (item && item->mediaType() == PrePlanMediaType)
        return m_pages.value(node->parentGroup());
    return m_pages.value(topGroupOf(node));
}

void ZMediaLibWidget::addTabForMediaGroup(ZMediaGroup *group)
{
    if (!group)
        return;
    if (group->grandParent()) {
        ZMediaGroup *top = topGroupOf(group);
        if (ZTabContainerWidget *page = m_pages.value(top)) {
            page->setShowMode(groupViewMode(top->groupType()));
            page->addGroupNode(group, ZProjectManager::instance()->isProjectOpen());
        }
        return;
    }
    if (m_catalogMode == NaviList) {
        addTabContainer(group);
        if (group->groupType() != 32) {
            if (ZGroupNaviItem *entry = m_groupNavi->addGroupItem(group))
                entry->setRenameEnabled(false);
        }
        if (!m_currentGroup) {
            onSwitchTab(0);
            m_groupNavi->selectItemAt(0);
        }
        return;
    }
    if (!(quint64(group->groupType()) & m_acceptGroupTypes))
        return;
    m_tabNavi->addTab(group, addTabContainer(group));
    if (!m_currentGroup) {
        onSwitchTab(m_tabNavi->groupAt(0));
        m_tabNavi->selectTab(0);
    }
}

void ZMediaLibWidget::removeTabForDeletedGroup(ZMediaGroup *group)
{
    if (!ZMediaManager::instance()->topGroups().contains(group))
        return;
    ZTabContainerWidget *page = m_pages.take(group);
    if (m_currentTab == page)
        m_currentTab = nullptr;
    if (m_catalogMode == TabBar) {
        // The tab bar deletes the page it holds; a page it never held goes here.
        QPointer<ZTabContainerWidget> left(page);
        m_tabNavi->removeTab(group);
        delete left.data();
    } else {
        delete page;
        m_groupNavi->removeGroupItem(group->name());
        m_groupNavi->clearCurrentItem();
    }
    m_groupSub->removeGroupItem(group->name());
}

void ZMediaLibWidget::connectNavigation(bool on)
{
    for (const QMetaObject::Connection &connection : qAsConst(m_naviConnections))
        disconnect(connection);
    m_naviConnections.clear();
    if (!on)
        return;
    m_naviConnections << connect(m_groupNavi, &ZGroupNaviWidget::currentChanged, this,
                                 qOverload<int>(&ZMediaLibWidget::onSwitchTab));
    m_naviConnections << connect(m_tabNavi, &ZTabNaviWidget::currentGroupChanged, this,
                                 qOverload<ZMediaGroup *>(&ZMediaLibWidget::onSwitchTab));
    m_naviConnections << connect(m_groupSub, &ZSubGroupWidget::currentChanged, this, &ZMediaLibWidget::onSwitchSubTab);
}

void ZMediaLibWidget::revealItems(const QList<ZMediaItemBase *> &items)
{
    ZMediaManager *manager = ZMediaManager::instance();
    if (manager->isBatchUpdating())
        return;
    // Held guarded: the navigation settles in the event loop, where items may go
    QList<QPointer<ZMediaItemBase>> selection;
    ZMediaGroup *target = nullptr;
    for (ZMediaItemBase *item : items) {
        if (!item || !manager->isNodeAlive(item))
            continue;
        if (quint64(quint32(item->mediaType())) & ~m_acceptMediaTypes)
            continue;
        ZMediaGroup *parent = item->parentGroup();
        if (!parent)
            continue;
        target = (parent->groupType() & 8) ? parent : topGroupOf(parent);
        if (target != m_currentGroup) {
            if (m_catalogMode == TabBar)
                m_tabNavi->selectTabByName(target->name());
            else
                m_groupNavi->selectGroupByName(target->name());
        }
        selection << item;
    }
    ZTabContainerWidget *page = target ? m_pages.value(target) : nullptr;
    if (!page)
        return;
    QPointer<ZTabContainerWidget> guard(page);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    QList<ZMediaNode *> left;
    for (const QPointer<ZMediaItemBase> &item : qAsConst(selection)) {
        if (item && manager->isNodeAlive(item))
            left << item.data();
    }
    if (guard)
        guard->setSelectedMediaItems(left);
}

void ZMediaLibWidget::customEvent(QEvent *event)
{
    const int id = int(event->type());
    auto *any = dynamic_cast<ZAnyDataEvent *>(event);
    ZProjectManager *project = ZProjectManager::instance();
    switch (id) {
    case ZMsg::MenuCommand:
        if (any && any->holds<int>())
            menuExec(any->value<int>());
        break;
    case ZMsg::ProjectOpened:
        connectNavigation(true);
        break;
    case ZMsg::ProjectClosed:
        connectNavigation(false);
        break;
    case ZMsg::ItemCreated: {
        auto *item = livePayload<ZMediaItemBase>(event);
        if (item && (quint64(quint32(item->mediaType())) & m_acceptMediaTypes)) {
            if (ZTabContainerWidget *page = homePage(item))
                page->addMediaItem(item);
        }
        break;
    }
    case ZMsg::ItemRemoving: {
        auto *item = payloadOf<ZMediaItemBase>(event);
        if (item && (project->isProjectOpen() || project->isProjectBusy())) {
            if (ZTabContainerWidget *page = homePage(item))
                page->removeMediaItem(item);
        }
        break;
    }
    case ZMsg::GroupCreated: {
        auto *group = livePayload<ZMediaGroup>(event);
        if (group && (quint64(group->groupType()) & m_acceptGroupTypes) && group->groupType() != 8)
            addTabForMediaGroup(group);
        break;
    }
    case ZMsg::GroupDeleting: {
        auto *group = livePayload<ZMediaGroup>(event);
        if (!group || !(quint64(group->groupType()) & m_acceptGroupTypes))
            break;
        if (group->grandParent()) {
            if (ZTabContainerWidget *page = m_pages.value(topGroupOf(group)))
                page->removeGroup(group);
        } else {
            removeTabForDeletedGroup(group);
        }
        if (m_currentGroup == group)
            m_currentGroup = nullptr;
        break;
    }
    case ZMsg::ItemLayoutChanged: {
        auto *item = livePayload<ZMediaItemBase>(event);
        if (item && !(quint64(quint32(item->mediaType())) & ~m_acceptMediaTypes) && m_currentGroup) {
            if (ZTabContainerWidget *page = m_pages.value(m_currentGroup))
                page->relayoutThumbView();
        }
        break;
    }
    case ZMsg::NodeRemoving:
    case ZMsg::NodeAdded:
        if (ZMediaNode *node = livePayload<ZMediaNode>(event)) {
            if (ZTabContainerWidget *page = homePage(node))
                id == ZMsg::NodeRemoving ? page->takeNode(node) : page->insertNode(node);
        }
        break;
    case ZMsg::RevealItems:
        if (any && any->holds<QList<ZMediaItemBase *>>())
            revealItems(any->value<QList<ZMediaItemBase *>>());
        break;
    case ZMsg::ImageOptimizeChanged:
        if (any) {
            const bool blocked = m_picStateBtn->blockSignals(true);
            m_picStateBtn->setChecked(any->holds<bool>() ? any->value<bool>() : any->value<int>() != 0);
            m_picStateBtn->blockSignals(blocked);
        }
        break;
    case ZMsg::CreatorState: {
        // Queued: the pre-plan is found again by its GUID, never through the old pointer
        ZMediaItemBase *item = any ? ZMediaManager::instance()->findItem(any->senderGuid) : nullptr;
        if (item && (quint64(quint32(item->mediaType())) & m_acceptMediaTypes)) {
            if (ZTabContainerWidget *page = homePage(item))
                page->updateMediaItem(item);
        }
        break;
    }
    case ZMsg::RegionResult:
        if (any && (m_acceptMediaTypes & ~quint64(PrePlanMediaType)))
            screenRegionChosen(any->payload);
        break;
    default:
        break;
    }
    event->accept();
}
