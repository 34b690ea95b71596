#pragma once

#include <QList>
#include <functional>

#include "model/media/zcoremediacreator.h"
#include "model/media/zcoremediauser.h"
#include "base/core/zsafeobject.h"

class ZMediaGroup;
class ZMediaItemBase;

// A node of the media library tree: a group or an item. Tree links do not own: the media
// manager deletes nodes, children before their parent. Main thread; no lock is taken here.
class ZV_EXPORT ZMediaNode : public ZCoreMediaCreator, public ZCoreMediaUser, public ZSafeObject
{
    Q_OBJECT

public:
    enum NodeType { ItemNode = 0, GroupNode = 1 };
    using NodeLess = std::function<bool(ZMediaNode *, ZMediaNode *)>;
    using ItemPredicate = std::function<bool(ZMediaItemBase *)>;
    using GroupPredicate = std::function<bool(ZMediaGroup *)>;

    explicit ZMediaNode(int nodeType, QObject *parent = nullptr);
    ~ZMediaNode() override;

    // Appends (index -1 or at/after the last place) or inserts at the index; ignored for a null
    // node or one that has a parent. Sends 1610 after attaching when notify is set.
    void addChild(ZMediaNode *node, int index = -1, bool notify = true);
    // Sends 1609 while the node is still a child (notify set), then detaches it; the node back.
    ZMediaNode *removeChild(ZMediaNode *node, bool notify = true);
    // False for an absent child, its own index or an index not below the count.
    bool moveChild(ZMediaNode *child, int newIndex);
    // Moves this node from its parent's list to the end of the new parent's; sends nothing.
    void setParentNode(ZMediaNode *parent);
    ZMediaNode *childAfter(ZMediaNode *child) const;
    ZMediaNode *childBefore(ZMediaNode *child) const;
    int indexOfChild(ZMediaNode *node) const { return m_children.indexOf(node); }
    int indexInParent() const { return m_parent ? m_parent->indexOfChild(const_cast<ZMediaNode *>(this)) : -1; }
    int childCount() const { return m_children.size(); }
    bool isEmpty() const { return m_children.isEmpty(); }
    const QList<ZMediaNode *> &children() const { return m_children; }
    ZMediaNode *parentNode() const { return m_parent; }
    ZMediaNode *grandParent() const { return m_parent ? m_parent->m_parent : nullptr; }
    ZMediaGroup *parentGroup() const;
    // The ancestor at the depth (root 0); a node not deeper than that is returned itself.
    static ZMediaNode *ancestorAt(ZMediaNode *node, int depth);
    // The top-level library group holding the node (the root for the root).
    static ZMediaNode *topLevelNode(ZMediaNode *node) { return ancestorAt(node, 1); }
    bool isSiblingOf(ZMediaNode *other) const { return other && other->m_parent == m_parent; }
    int nodeType() const { return m_nodeType; }
    bool isVisible() const { return m_visible; }
    void setVisible(bool visible);
    // Nested brackets: childrenChanged() once, at the outermost end.
    void beginUpdate() { ++m_updateCount; }
    void endUpdate();
    bool isUpdating() const { return m_updateCount > 0; }
    void markRemoved() { m_removed = true; }
    bool isRemoved() const { return m_removed; }
    // The pre-plan group that was selected when the project was saved (set by its reader).
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected) { m_selected = selected; }
    void sortChildren(const NodeLess &less);
    // The key-picture pre-plan group.
    bool isKVGroup() const;
    // Searches in child order, a child's own children right after it when recursive.
    QList<ZMediaItemBase *> collectMediaItems(const ItemPredicate &accept = {}, bool recursive = true) const;
    ZMediaGroup *findGroupIf(const GroupPredicate &accept = {}, bool recursive = true) const;
    ZMediaGroup *childGroupAt(int index) const;

signals:
    void visibleChanged();
    void childIndexChanged(ZMediaNode *child, int index);
    void childrenChanged();

protected:
    // Visits the subtree in search order until the visitor answers false.
    bool visitChildren(const std::function<bool(ZMediaNode *)> &visitor, bool recursive) const;

private:
    const int m_nodeType;
    ZMediaNode *m_parent = nullptr;
    QList<ZMediaNode *> m_children;
    bool m_visible = true;
    int m_updateCount = 0;
    bool m_removed = false;
    bool m_selected = false;
};

// The creator side of nodes that make no playback object (groups, pre-plans): no object is
// made, opening and deleting succeed.
template <class Base>
class ZCorelessNode : public Base
{
public:
    using Base::Base;
    IZorvaneMedia *createCoreMedia(int previewMode) override
    {
        (void)previewMode;
        return nullptr;
    }
    long openCore(IZorvaneMedia *core) override
    {
        (void)core;
        return 0;
    }
    bool deleteCoreMedia(IZorvaneMedia *core) override
    {
        (void)core;
        return true;
    }
};
