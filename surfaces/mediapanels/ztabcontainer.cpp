#include "surfaces/mediapanels/ztabcontainer.h"

#include <QStackedWidget>
#include <QVBoxLayout>

#include "surfaces/mediapanels/zcontainerlistviewwidget.h"
#include "surfaces/mediapanels/zprogramlibnodes.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmediaitembase.h"
#include "surfaces/mediapanels/ztabnaviwidget.h"

ZTabContainer::ZTabContainer(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ZTabContainer"));
    resize(1082, 728);
    auto *layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    m_tabNavi = new ZTabNaviWidget(this);
    m_tabNavi->setObjectName(QStringLiteral("tabNavi"));
    m_tabNavi->setFixedHeight(34);
    m_tabNavi->setStyleSheet(QStringLiteral("border-bottom:1px solid black"));
    m_stacked = new QStackedWidget(this);
    m_stacked->setObjectName(QStringLiteral("stackedWidget"));
    m_stacked->setLineWidth(0);
    auto *placeholder = new QWidget(m_stacked);
    placeholder->setObjectName(QStringLiteral("page_2"));
    m_stacked->addWidget(placeholder);
    layout->addWidget(m_tabNavi);
    layout->addWidget(m_stacked);
    clear();
    m_tabNavi->setAddButtonVisible(false);
    m_tabNavi->hide();
    connect(m_tabNavi, &ZTabNaviWidget::currentTabChanged, this, &ZTabContainer::showTab);
}

ZTabContainer::~ZTabContainer()
{
    clear();
}

void ZTabContainer::clear()
{
    m_tabNavi->clearTabs();
    while (m_stacked->count() > 0)
        m_stacked->removeWidget(m_stacked->widget(0));
}

void ZTabContainer::showTab(int index)
{
    QWidget *page = m_tabNavi->pageAt(index);
    if (!page)
        return;
    while (m_stacked->count() > 0) {
        QWidget *shown = m_stacked->widget(0);
        m_stacked->removeWidget(shown);
        shown->hide();
    }
    m_stacked->addWidget(page);
    page->show();
    emit currentChanged(index);
}

ZContainerWidgetBase *ZTabContainer::pageOf(ZMediaNode *node) const
{
    ZMediaNode *top = ZMediaNode::topLevelNode(node);
    return top ? qobject_cast<ZContainerWidgetBase *>(m_tabNavi->pageOf(top)) : nullptr;
}

ZContainerWidgetBase *ZTabContainer::currentPage() const
{
    return qobject_cast<ZContainerWidgetBase *>(m_tabNavi->pageAt(m_tabNavi->currentIndex()));
}

void ZTabContainer::addGroup(ZMediaGroup *group)
{
    if (!group)
        return;
    if (group->grandParent()) {
        if (ZContainerWidgetBase *page = pageOf(group))
            page->addGroup(group);
        return;
    }
    if (m_topGroups.contains(group))
        return;
    m_topGroups.append(group);
    auto *page = new ZContainerListViewWidget(this);
    page->hide();
    m_tabNavi->addTab(group, page);
    page->setRootGroup(group);
    m_tabNavi->selectTab(0);
}

void ZTabContainer::addMedia(ZMediaNode *node)
{
    auto *item = qobject_cast<ZMediaItemBase *>(node);
    if (ZContainerWidgetBase *page = item ? pageOf(node) : nullptr)
        page->addItem(item);
}

void ZTabContainer::removeGroup(ZMediaGroup *group)
{
    if (!group)
        return;
    if (group->grandParent()) {
        if (ZContainerWidgetBase *page = pageOf(group))
            page->removeGroup(group);
        return;
    }
    if (!m_topGroups.removeAll(group))
        return;
    // The navigation deletes the page; it leaves the stack first
    if (QWidget *page = m_tabNavi->pageOf(group))
        m_stacked->removeWidget(page);
    m_tabNavi->removeTab(group);
}

void ZTabContainer::removeMedia(ZMediaNode *node)
{
    auto *item = qobject_cast<ZMediaItemBase *>(node);
    if (!item || !node->parentNode())
        return;
    if (ZContainerWidgetBase *page = pageOf(node))
        page->removeItem(item, true);
}

void ZTabContainer::saveProgram(ZProgramItem *program)
{
    ZContainerWidgetBase *page = currentPage();
    ZMediaGroup *folder = page ? page->currentGroup() : nullptr;
    if (folder)
        page->saveAsProgram(folder, program);
}

ZMediaGroup *ZTabContainer::saveTarget() const
{
    ZContainerWidgetBase *page = currentPage();
    ZMediaGroup *folder = page ? page->currentGroup() : nullptr;
    // No folder chosen yet: the first one, a main-KV folder only when there is no other
    if (!folder && page && page->rootGroup()) {
        for (ZMediaNode *child : page->rootGroup()->children()) {
            auto *each = qobject_cast<ZMediaGroup *>(child);
            if (each && (!folder || zprogramlib::isKVFolder(folder)))
                folder = each;
        }
    }
    return folder;
}

void ZTabContainer::newGroupOnCurrentPage()
{
    if (ZContainerWidgetBase *page = currentPage())
        page->newGroup(page->rootGroup());
}
