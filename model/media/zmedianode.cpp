#include "model/media/zmedianode.h"

#include <algorithm>
#include <any>

#include "model/media/zmediagroup.h"
#include "model/media/zmediaitembase.h"
#include "model/media/zmediatreerevision.h"
#include "base/core/zmsgengine.h"
#include "base/core/zmessageids.h"
#include "base/core/zmessages.h"

namespace zmedianode {
const QString KVGroupGuid = QStringLiteral("{70A9AC15-202B-45C7-9183-E3028301B86D}");
quint64 treeRevision = 0;
} // namespace zmedianode

quint64 zmediatree::revision()
{
    return zmedianode::treeRevision;
}

void zmediatree::noteChange()
{
    ++zmedianode::treeRevision;
}

ZMediaNode::ZMediaNode(int nodeType, QObject *parent) : ZCoreMediaCreator(parent), m_nodeType(nodeType) {}

ZMediaNode::~ZMediaNode() = default;

void ZMediaNode::addChild(ZMediaNode *node, int index, bool notify)
{
    if (!node || node->m_parent)
        return;
    node->setParentNode(this);
    if (index >= 0 && index < m_children.size() - 1)
        m_children.move(m_children.size() - 1, index);
    node->setVisible(m_visible);
    if (notify)
        zmsg::post<ZMsg::NodeAdded>(nullptr, node, false);
}

ZMediaNode *ZMediaNode::removeChild(ZMediaNode *node, bool notify)
{
    if (!node || !m_children.contains(node))
        return node;
    if (notify)
        zmsg::post<ZMsg::NodeRemoving>(nullptr, node, false);
    node->setParentNode(nullptr);
    return node;
}

bool ZMediaNode::moveChild(ZMediaNode *child, int newIndex)
{
    const int index = child ? m_children.indexOf(child) : -1;
    if (index < 0 || newIndex == index || newIndex < 0 || newIndex >= m_children.size())
        return false;
    m_children.move(index, newIndex);
    zmediatree::noteChange();
    emit childIndexChanged(child, newIndex);
    return true;
}

void ZMediaNode::setParentNode(ZMediaNode *parent)
{
    if (m_parent)
        m_parent->m_children.removeOne(this);
    m_parent = parent;
    if (parent)
        parent->m_children.append(this);
    zmediatree::noteChange();
}


ZMediaNode *ZMediaNode::childAfter(ZMediaNode *child) const
{
    const int index = m_children.indexOf(child);
    return index >= 0 && index + 1 < m_children.size() ? m_children.at(index + 1) : nullptr;
}

ZMediaNode *ZMediaNode::childBefore(ZMediaNode *child) const
{
    const int index = m_children.indexOf(child);
    return index > 0 ? m_children.at(index - 1) : nullptr;
}

ZMediaGroup *ZMediaNode::parentGroup() const
{
    return m_parent && m_parent->m_nodeType == GroupNode ? static_cast<ZMediaGroup *>(m_parent) : nullptr;
}

ZMediaNode *ZMediaNode::ancestorAt(ZMediaNode *node, int depth)
{
    if (!node)
        return nullptr;
    QList<ZMediaNode *> chain;
    for (ZMediaNode *at = node; at; at = at->m_parent)
        chain.prepend(at);
    // chain[0] is the root, chain[i] the ancestor at depth i.
    return chain.size() - 1 <= depth ? node : chain.at(qMax(0, depth));
}

void ZMediaNode::setVisible(bool visible)
{
    if (m_visible != visible)
        zmediatree::noteChange();
    m_visible = visible;
    emit visibleChanged();
}

void ZMediaNode::endUpdate()
{
    if (--m_updateCount > 0)
        return;
    m_updateCount = 0;
    emit childrenChanged();
}

void ZMediaNode::sortChildren(const NodeLess &less)
{
    if (less) {
        std::stable_sort(m_children.begin(), m_children.end(), less);
        zmediatree::noteChange();
    }
}

bool ZMediaNode::isKVGroup() const
{
    return guid() == zmedianode::KVGroupGuid;
}

bool ZMediaNode::visitChildren(const std::function<bool(ZMediaNode *)> &visitor, bool recursive) const
{
    for (ZMediaNode *child : m_children) {
        if (!visitor(child))
            return false;
        if (recursive && !child->visitChildren(visitor, true))
            return false;
    }
    return true;
}

QList<ZMediaItemBase *> ZMediaNode::collectMediaItems(const ItemPredicate &accept, bool recursive) const
{
    QList<ZMediaItemBase *> items;
    visitChildren(
        [&](ZMediaNode *node) {
            if (node->m_nodeType == ItemNode) {
                auto *item = static_cast<ZMediaItemBase *>(node);
                if (!accept || accept(item))
                    items.append(item);
            }
            return true;
        },
        recursive);
    return items;
}

ZMediaGroup *ZMediaNode::findGroupIf(const GroupPredicate &accept, bool recursive) const
{
    ZMediaGroup *found = nullptr;
    visitChildren(
        [&](ZMediaNode *node) {
            if (node->m_nodeType == GroupNode) {
                auto *group = static_cast<ZMediaGroup *>(node);
                if (!accept || accept(group))
                    found = group;
            }
            return found == nullptr;
        },
        recursive);
    return found;
}

ZMediaGroup *ZMediaNode::childGroupAt(int index) const
{
    if (index < 0 || index >= m_children.size() || m_children.at(index)->m_nodeType != GroupNode)
        return nullptr;
    return static_cast<ZMediaGroup *>(m_children.at(index));
}
