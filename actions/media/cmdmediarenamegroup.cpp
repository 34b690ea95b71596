#include "actions/media/cmdmediarenamegroup.h"

#include "kinds/items/zmediacommandtrace.h"
#include "model/media/zmediagroup.h"

namespace CmdImpl {
namespace Media {

RenameGroup::RenameGroup(const QString &groupGuid, const QString &name)
    : m_group(ZCMD::ZObjectRef<ZMediaGroup>::fromGuid(groupGuid)), m_name(name)
{
    writeFields(*this);
}

RenameGroup::RenameGroup(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readFields(*this);
}

void RenameGroup::redo()
{
    traceMediaCommand("RenameGroup", "redo");
    if (ZMediaGroup *group = m_group)
        group->setName(m_name);
}

void RenameGroup::undo()
{
    traceMediaCommand("RenameGroup", "undo");
}

} // namespace Media
} // namespace CmdImpl
