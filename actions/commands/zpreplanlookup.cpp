#include "actions/commands/zpreplanlookup.h"

#include "model/media/zmediagroup.h"
#include "model/media/zmediamanager.h"
#include "model/project/preplan/zpreplanmediaitem.h"

namespace CmdImpl {
namespace Preplan {

namespace {

constexpr int PreplanTopGroup = 8;

ZPrePlanMediaItem *firstNamed(const ZMediaNode *node, const QString &name)
{
    for (ZMediaNode *child : node->children()) {
        auto *preplan = qobject_cast<ZPrePlanMediaItem *>(child);
        if (preplan && preplan->info().name == name)
            return preplan;
        if (child->childCount() > 0) {
            if (ZPrePlanMediaItem *found = firstNamed(child, name))
                return found;
        }
    }
    return nullptr;
}

} // namespace

PreplanPlace PreplanPlace::of(const ZPrePlanMediaItem *preplan)
{
    PreplanPlace place;
    const ZPrePlanMediaItem *source = preplan;
    if (source && source->inHiddenGroup())
        source = source->cloneSource(true);
    if (!source || !source->grandParent())
        return place;
    place.name = source->info().name;
    place.groupIndex = source->parentNode()->indexInParent();
    place.itemIndex = source->indexInParent();
    return place;
}

ZPrePlanMediaItem *preplanAtPlace(int groupIndex, int itemIndex, bool *groupFound)
{
    if (groupFound)
        *groupFound = false;
    const ZMediaGroup *top = ZMediaManager::instance()->topGroup(PreplanTopGroup);
    if (!top || groupIndex < 0 || groupIndex >= top->childCount())
        return nullptr;
    const ZMediaNode *group = top->children().at(groupIndex);
    if (group->nodeType() != ZMediaNode::GroupNode)
        return nullptr;
    if (groupFound)
        *groupFound = true;
    if (itemIndex < 0 || itemIndex >= group->childCount())
        return nullptr;
    return qobject_cast<ZPrePlanMediaItem *>(group->children().at(itemIndex));
}

ZPrePlanMediaItem *preplanNamed(const QString &name)
{
    const ZMediaGroup *top = ZMediaManager::instance()->topGroup(PreplanTopGroup);
    return top ? firstNamed(top, name) : nullptr;
}

} // namespace Preplan
} // namespace CmdImpl
