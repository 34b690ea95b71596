#include "actions/media/cmdmediamovenodes.h"

#include <QList>
#include <any>

#include "model/media/zmediagroup.h"
#include "model/media/zmediaitembase.h"
#include "base/core/zmessages.h"
#include "base/core/zsafeobjectregistry.h"
#include "base/core/zmessageids.h"

namespace CmdImpl {
namespace Media {

namespace {

// Groups whose update counter the move raised, in first-touch order.
class TouchedGroups
{
public:
    void touch(ZMediaNode *group)
    {
        if (!group || m_groups.contains(group))
            return;
        m_groups.append(group);
        group->beginUpdate();
    }
    void endAll()
    {
        for (ZMediaNode *group : qAsConst(m_groups))
            group->endUpdate();
    }

private:
    QList<ZMediaNode *> m_groups;
};

// True when the node is the candidate or one of its ancestors.
bool containsNode(ZMediaNode *node, ZMediaNode *candidate)
{
    for (ZMediaNode *at = candidate; at; at = at->parentNode()) {
        if (at == node)
            return true;
    }
    return false;
}

// Detaches the node and inserts it into the destination at the index read after the detach.
void placeNode(TouchedGroups &touched, ZMediaNode *node, ZMediaNode *destination, ZMediaNode *anchor, bool after)
{
    touched.touch(node->parentNode());
    node->parentNode()->removeChild(node, false);
    touched.touch(destination);
    const int index = anchor ? destination->indexOfChild(anchor) + (after ? 1 : 0) : -1;
    destination->addChild(node, index, false);
}
} // namespace

MoveMediaNodes::MoveMediaNodes(const QStringList &nodeGuids, const QString &targetGuid, int placement)
    : m_nodeGuids(nodeGuids), m_target(ZCMD::ZObjectRef<ZMediaNode>::fromGuid(targetGuid)), m_placement(placement)
{
    writeFields(*this);
}

MoveMediaNodes::MoveMediaNodes(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readFields(*this);
}

void MoveMediaNodes::redo()
{
    zmsg::post<ZMsg::MoveBegins>(nullptr, true);
    ZSafeObjectRegistry *registry = ZSafeObjectRegistry::instance();
    ZMediaNode *target = m_target;
    auto *targetGroup = dynamic_cast<ZMediaGroup *>(target);
    auto *targetItem = targetGroup ? nullptr : dynamic_cast<ZMediaItemBase *>(target);
    ZMediaNode *targetNode = targetGroup ? static_cast<ZMediaNode *>(targetGroup) : targetItem;
    const bool into = m_placement == 2 && targetGroup;
    const bool after = m_placement == 3;
    // Nodes placed after the target follow the one placed before them.
    ZMediaNode *anchor = targetNode;
    TouchedGroups touched;
    for (const QString &guid : qAsConst(m_nodeGuids)) {
        ZSafeObject *object = registry->find(guid);
        auto *group = dynamic_cast<ZMediaGroup *>(object);
        auto *item = group ? nullptr : dynamic_cast<ZMediaItemBase *>(object);
        ZMediaNode *node = group ? static_cast<ZMediaNode *>(group) : item;
        if (!node || !node->parentGroup() || node == targetNode)
            continue;
        if (targetNode) {
            ZMediaNode *destination = into ? targetNode : anchor->parentGroup();
            if (!destination || (group && containsNode(group, destination)))
                continue;
            placeNode(touched, node, destination, into ? nullptr : anchor, after);
            if (after)
                anchor = node;
            continue;
        }
        ZMediaNode *top = ZMediaNode::topLevelNode(node);
        if (item && top && top != item) {
            placeNode(touched, item, top, nullptr, false);
        } else if (group && top && group->parentNode() == top) {
            placeNode(touched, group, top, nullptr, false);
        }
    }
    touched.endAll();
    zmsg::post<ZMsg::MoveEnds>(nullptr, true);
}

} // namespace Media
} // namespace CmdImpl
