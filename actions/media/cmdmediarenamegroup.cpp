#include "actions/media/cmdmediarenamegroup.h"

#include "kinds/items/zmediacommandtrace.h"
#include "model/media/zmediagroup.h"
#include "base/core/zsafeobjectregistry.h"

namespace CmdImpl {
namespace Media {

RenameGroup::RenameGroup(const QString &groupGuid, const QString &name) : m_groupGuid(groupGuid), m_name(name)
{
    writeArg(0, m_groupGuid);
    writeArg(1, m_name);
}

RenameGroup::RenameGroup(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readArg(0, m_groupGuid);
    readArg(1, m_name);
}

void RenameGroup::redo()
{
    traceMediaCommand("RenameGroup", "redo");
    if (auto *group = dynamic_cast<ZMediaGroup *>(ZSafeObjectRegistry::instance()->find(m_groupGuid)))
        group->setName(m_name);
}

void RenameGroup::undo()
{
    traceMediaCommand("RenameGroup", "undo");
}

} // namespace Media
} // namespace CmdImpl
