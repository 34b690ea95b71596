#include <QCoreApplication>
#include <QPointer>
#include <QStackedWidget>

#include "base/toolkit/widgets/zbuttongroup.h"
#include "surfaces/mediapanels/zgroupnaviitem.h"
#include "surfaces/mediapanels/zgroupnaviwidget.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmediaitembase.h"
#include "surfaces/mediapanels/zmedialibwidget.h"
#include "model/media/zmediamanager.h"
#include "model/project/document/zprojectmanager.h"
#include "base/core/zsafeobjectregistry.h"
#include "base/core/zmessages.h"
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

// The node while it is still in the library, else null
template <class T>
T *alive(T *node)
{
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
    ZProjectManager *project = ZProjectManager::instance();
    switch (id) {
    case ZMsg::MenuCommand:
        if (const auto command = zmsg::read<ZMsg::MenuCommand>(event))
            menuExec(*command);
        break;
    case ZMsg::ProjectOpened:
        connectNavigation(true);
        break;
    case ZMsg::ProjectClosed:
        connectNavigation(false);
        break;
    case ZMsg::ItemCreated: {
        auto *item = alive(zmsg::read<ZMsg::ItemCreated>(event));
        if (item && (quint64(quint32(item->mediaType())) & m_acceptMediaTypes)) {
            if (ZTabContainerWidget *page = homePage(item))
                page->addMediaItem(item);
        }
        break;
    }
    case ZMsg::ItemRemoving: {
        auto *item = zmsg::read<ZMsg::ItemRemoving>(event);
        if (item && (project->isProjectOpen() || project->isProjectBusy())) {
            if (ZTabContainerWidget *page = homePage(item))
                page->removeMediaItem(item);
        }
        break;
    }
    case ZMsg::GroupCreated: {
        auto *group = alive(zmsg::read<ZMsg::GroupCreated>(event));
        if (group && (quint64(group->groupType()) & m_acceptGroupTypes) && group->groupType() != 8)
            addTabForMediaGroup(group);
        break;
    }
    case ZMsg::GroupDeleting: {
        auto *group = alive(zmsg::read<ZMsg::GroupDeleting>(event));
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
        auto *item = alive(zmsg::read<ZMsg::ItemLayoutChanged>(event));
        if (item && !(quint64(quint32(item->mediaType())) & ~m_acceptMediaTypes) && m_currentGroup) {
            if (ZTabContainerWidget *page = m_pages.value(m_currentGroup))
                page->relayoutThumbView();
        }
        break;
    }
    case ZMsg::NodeRemoving:
        if (ZMediaNode *node = alive(zmsg::read<ZMsg::NodeRemoving>(event))) {
            if (ZTabContainerWidget *page = homePage(node))
                page->takeNode(node);
        }
        break;
    case ZMsg::NodeAdded:
        if (ZMediaNode *node = alive(zmsg::read<ZMsg::NodeAdded>(event))) {
            if (ZTabContainerWidget *page = homePage(node))
                page->insertNode(node);
        }
        break;
    case ZMsg::RevealItems:
        if (const auto items = zmsg::read<ZMsg::RevealItems>(event))
            revealItems(*items);
        break;
    case ZMsg::ImageOptimizeChanged:
        if (const auto enabled = zmsg::read<ZMsg::ImageOptimizeChanged>(event)) {
            const bool blocked = m_picStateBtn->blockSignals(true);
            m_picStateBtn->setChecked(*enabled);
            m_picStateBtn->blockSignals(blocked);
        }
        break;
    case ZMsg::CreatorState: {
        // Queued: the pre-plan is found again by its GUID, never through the old pointer
        ZMediaItemBase *item = zmsg::read<ZMsg::CreatorState>(event)
                                   ? ZMediaManager::instance()->findItem(zmsg::senderGuidOf<ZMsg::CreatorState>(event))
                                   : nullptr;
        if (item && (quint64(quint32(item->mediaType())) & m_acceptMediaTypes)) {
            if (ZTabContainerWidget *page = homePage(item))
                page->updateMediaItem(item);
        }
        break;
    }
    case ZMsg::RegionResult:
        if (const auto result = zmsg::read<ZMsg::RegionResult>(event);
            result && (m_acceptMediaTypes & ~quint64(PrePlanMediaType)))
            screenRegionChosen(*result);
        break;
    default:
        break;
    }
    event->accept();
}
