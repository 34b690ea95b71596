#include "actions/commands/zpreplanopen.h"

#include <QSharedPointer>

#include "actions/commands/cmdopenpreplan.h"
#include "model/project/preplan/zpreplaninvoker.h"
#include "base/core/zcommandmanager.h"
#include "model/project/preplan/zpreplanmediaitem.h"
#include "model/show/zprogramitem.h"
#include "base/core/zsafeobjectregistry.h"
#include "model/stage/zstageitem.h"

bool openPrePlanOnStage(ZPrePlanMediaItem *preplan, ZStageItem *stage, int invokeMode, bool play)
{
    if (!preplan || !stage)
        return false;
    ZPreplanInvoker::instance()->requestOpenPrePlan(preplan->guid(), stage->guid(), play ? 1 : 0, false, invokeMode);
    return true;
}

bool openPrePlanAtOnce(ZPrePlanMediaItem *preplan, ZStageItem *stage, int invokeMode, bool play)
{
    if (!preplan || !stage)
        return false;
    auto command = QSharedPointer<CmdImpl::UserCommand::OpenPreplan>::create(
        preplan->guid(), ZSafeObjectRegistry::createGuid(), QMap<QString, QString>(), stage->guid(), play ? 1 : 0);
    command->setInvokeType(invokeMode);
    return !ZCMD::executeCommand(command).value<QList<ZProgramItem *>>().isEmpty();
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
