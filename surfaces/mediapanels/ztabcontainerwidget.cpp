#include "surfaces/mediapanels/ztabcontainerwidget.h"

#include <QStackedWidget>

#include "model/media/zmediagroup.h"
#include "surfaces/mediapanels/zmedialistcontainer.h"
#include "surfaces/mediapanels/zmediaplaycontainer.h"

ZTabContainerWidget::ZTabContainerWidget(QWidget *parent) : QWidget(parent), m_stack(new QStackedWidget(this))
{
    m_stack->setObjectName(QStringLiteral("containerStacked"));
}

ZTabContainerWidget::~ZTabContainerWidget() = default;

void ZTabContainerWidget::applyCallbacks(ZMediaContainerBase *view)
{
    if (!view)
        return;
    if (m_exec)
        view->setMenuExecFunc(m_exec);
    if (m_checked)
        view->setMenuCheckedFunc(m_checked);
}

void ZTabContainerWidget::setShowMode(int mode)
{
    ZMediaContainerBase *shown = nullptr;
    if (mode == ListMode) {
        if (!m_listView) {
            m_listView = new ZMediaListContainer(m_stack);
            applyCallbacks(m_listView);
            m_stack->addWidget(m_listView);
            if (m_group) {
                // A list made after its group was filled (the operator switched to it later)
                // takes rows for what the group holds, as it would have taken them one by one
                m_listView->setGroup(m_group, {});
                fillList(m_group);
                m_listView->setGroup(m_group, {});
            }
        }
        shown = m_listView;
    } else if (mode == ThumbMode) {
        if (!m_thumbView) {
            m_thumbView = new ZMediaPlayContainer(m_stack);
            m_thumbView->setPrePlanPanelMode(m_prePlanPanelMode);
            if (m_tileSize.isValid())
                m_thumbView->setTileSize(m_tileSize.width(), m_tileSize.height());
            applyCallbacks(m_thumbView);
            m_stack->addWidget(m_thumbView);
            if (m_group)
                m_thumbView->setGroup(m_group, {});
        }
        shown = m_thumbView;
    }
    if (!shown)
        return;
    m_stack->setCurrentWidget(shown);
    m_mode = mode;
    if (mode == ListMode && m_selectionMode >= 0)
        m_listView->setSelectionMode(m_selectionMode);
}

void ZTabContainerWidget::setGroup(ZMediaGroup *group, const ItemFilter &filter)
{
    m_group = group;
    for (ZMediaContainerBase *view : {static_cast<ZMediaContainerBase *>(m_thumbView.data()),
                                      static_cast<ZMediaContainerBase *>(m_listView.data())}) {
        if (view)
            view->setGroup(group, filter ? filter : view->itemFilter());
    }
}

void ZTabContainerWidget::setMenuCallbacks(const MenuFunc &exec, const MenuFunc &checked)
{
    m_exec = exec;
    m_checked = checked;
    applyCallbacks(m_thumbView);
    applyCallbacks(m_listView);
}

void ZTabContainerWidget::fillList(ZMediaGroup *group)
{
    for (ZMediaNode *child : group->children()) {
        if (auto *sub = qobject_cast<ZMediaGroup *>(child)) {
            if (!m_listView->rowOf(sub))
                m_listView->addGroupNode(sub, false);
            fillList(sub);
        } else if (!m_listView->rowOf(child)) {
            m_listView->addMediaItem(child);
        }
    }
}

bool ZTabContainerWidget::addMediaItem(ZMediaNode *node)
{
    // (an item the list took when it was made has its row already)
    if (m_listView && !m_listView->rowOf(node))
        m_listView->addMediaItem(node);
    if (m_thumbView)
        m_thumbView->addMediaItem(node);
    return true;
}

bool ZTabContainerWidget::removeMediaItem(ZMediaItemBase *item)
{
    if (m_listView)
        m_listView->removeMediaItem(item);
    if (m_thumbView)
        m_thumbView->removeMediaItem(item);
    return true;
}

bool ZTabContainerWidget::insertNode(ZMediaNode *node)
{
    if (m_listView)
        m_listView->insertNode(node);
    if (m_thumbView)
        m_thumbView->insertNode(node);
    return true;
}

bool ZTabContainerWidget::takeNode(ZMediaNode *node)
{
    if (m_listView)
        m_listView->takeNode(node);
    if (m_thumbView)
        m_thumbView->takeNode(node);
    return true;
}

bool ZTabContainerWidget::updateMediaItem(ZMediaNode *node)
{
    if (m_listView)
        m_listView->updateMediaItem(node);
    if (m_thumbView)
        m_thumbView->updateMediaItem(node);
    return true;
}

void ZTabContainerWidget::setSelectedMediaItems(const QList<ZMediaNode *> &nodes)
{
    if (m_listView)
        m_listView->setSelectedMediaItems(QList<ZMediaNode *>(nodes));
    if (m_thumbView)
        m_thumbView->setSelectedMediaItems(QList<ZMediaNode *>(nodes));
}

bool ZTabContainerWidget::removeGroup(ZMediaGroup *group)
{
    if (m_listView)
        m_listView->removeGroup(group);
    return true;
}

bool ZTabContainerWidget::addGroupNode(ZMediaNode *node, bool select)
{
    if (m_listView && !m_listView->rowOf(node))
        m_listView->addGroupNode(node, select);
    return true;
}

ZMediaGroup *ZTabContainerWidget::addSubTreeNode()
{
    return m_listView ? m_listView->addSubTreeNode() : nullptr;
}

void ZTabContainerWidget::setSelectionMode(int mode)
{
    m_selectionMode = mode;
    if (m_listView && m_mode != ThumbMode)
        m_listView->setSelectionMode(mode);
}

ZMediaContainerBase *ZTabContainerWidget::currentView() const
{
    if (m_mode == ThumbMode)
        return m_thumbView;
    if (m_mode == ListMode)
        return m_listView;
    return nullptr;
}

ZMediaContainerBase *ZTabContainerWidget::view(int mode) const
{
    if (mode == ThumbMode)
        return m_thumbView;
    return m_listView;
}

QList<ZMediaDisplayWidget *> ZTabContainerWidget::selectedWidgets() const
{
    ZMediaContainerBase *shown = currentView();
    return shown ? shown->selectedWidgets() : QList<ZMediaDisplayWidget *>();
}

QList<ZMediaItemBase *> ZTabContainerWidget::selectedItems() const
{
    ZMediaContainerBase *shown = currentView();
    return shown ? shown->selectedItems() : QList<ZMediaItemBase *>();
}

ZMediaGroup *ZTabContainerWidget::targetGroup() const
{
    ZMediaContainerBase *shown = currentView();
    return shown ? shown->targetGroup() : nullptr;
}

int ZTabContainerWidget::insertTreeNode()
{
    ZMediaContainerBase *shown = currentView();
    return shown ? shown->insertTreeNode() : 0;
}

void ZTabContainerWidget::importFolder(const QString &path)
{
    if (ZMediaContainerBase *shown = currentView())
        shown->importFolder(path);
}

void ZTabContainerWidget::setThumbItemSize(int width, int height)
{
    m_tileSize = QSize(width, height);
    if (!m_thumbView)
        return;
    m_thumbView->setTileSize(width, height);
    m_thumbView->relayout();
}

void ZTabContainerWidget::relayoutThumbView()
{
    if (m_thumbView)
        m_thumbView->relayout();
}

void ZTabContainerWidget::setPrePlanPanelMode(bool on)
{
    m_prePlanPanelMode = on;
    if (m_thumbView)
        m_thumbView->setPrePlanPanelMode(on);
}

void ZTabContainerWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_stack->setGeometry(rect());
}
