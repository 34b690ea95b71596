#include "zpreplanopen.h"

#include "zpreplanmediaitem.h"
#include "zstageitem.h"
#include "zusercallerimpl.h"

bool openPrePlanOnStage(ZPrePlanMediaItem *preplan, ZStageItem *stage, int invokeMode, bool play)
{
    if (!preplan || !stage)
        return false;
    ZUserCallerImpl::instance()->openPreplan(preplan->guid(), stage->guid(), play ? 1 : 0, false, invokeMode);
    return true;
}

ZMediaItemBase *rootPrePlanEntry(ZPrePlanMediaItem *preplan)
{
    if (!preplan)
        return nullptr;
    ZPrePlanMediaItem *root = preplan->cloneSource(true);
    if (!root)
        root = preplan;
    QObject *group = root->parent();
    if (!group)
        return nullptr;
    bool passed = false;
    for (QObject *child : group->children()) {
        auto *entry = qobject_cast<ZMediaItemBase *>(child);
        if (!entry)
            continue;
        if (passed)
            return entry;
        passed = entry == root;
    }
    return nullptr;
}
