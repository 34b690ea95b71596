#include "actions/commands/cmdcurrenttimecodepreplanchange.h"

#include "model/project/timecode/ztimecodemanager.h"

namespace CmdImpl {
namespace TimeCodeCommand {

CurrentTimeCodePreplanChange::CurrentTimeCodePreplanChange(const QString &resourceId) : m_resourceId(resourceId)
{
    writeFields(*this);
}

CurrentTimeCodePreplanChange::CurrentTimeCodePreplanChange(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readFields(*this);
}

void CurrentTimeCodePreplanChange::redo()
{
    ZTimeCodeManager::instance()->changeCurrentTimeCodePreplan(m_resourceId);
}

} // namespace TimeCodeCommand
} // namespace CmdImpl
