#include "actions/media/cmdmediadeletegroup.h"

#include "kinds/items/zmediacommandtrace.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmediamanager.h"
#include "base/core/zsafeobjectregistry.h"

namespace CmdImpl {
namespace Media {

DeleteGroup::DeleteGroup(const QString &groupGuid) : m_groupGuid(groupGuid)
{
    writeArg(0, m_groupGuid);
}

DeleteGroup::DeleteGroup(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readArg(0, m_groupGuid);
}

void DeleteGroup::redo()
{
    traceMediaCommand("DeleteGroup", "redo");
    if (auto *group = dynamic_cast<ZMediaGroup *>(ZSafeObjectRegistry::instance()->find(m_groupGuid)))
        ZMediaManager::instance()->deleteGroup(group);
}

void DeleteGroup::undo()
{
    traceMediaCommand("DeleteGroup", "undo");
}

} // namespace Media
} // namespace CmdImpl
