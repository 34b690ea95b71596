#include "actions/media/cmdmediadeletegroup.h"

#include "kinds/items/zmediacommandtrace.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmediamanager.h"

namespace CmdImpl {
namespace Media {

DeleteGroup::DeleteGroup(const QString &groupGuid) : m_group(ZCMD::ZObjectRef<ZMediaGroup>::fromGuid(groupGuid))
{
    writeFields(*this);
}

DeleteGroup::DeleteGroup(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readFields(*this);
}

void DeleteGroup::redo()
{
    traceMediaCommand("DeleteGroup", "redo");
    if (ZMediaGroup *group = m_group)
        ZMediaManager::instance()->deleteGroup(group);
}

void DeleteGroup::undo()
{
    traceMediaCommand("DeleteGroup", "undo");
}

} // namespace Media
} // namespace CmdImpl
