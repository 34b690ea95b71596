#include "actions/commands/cmdcurrenttimecodepreplanchange.h"

#include "model/project/timecode/ztimecodemanager.h"

namespace CmdImpl {
namespace TimeCodeCommand {

CurrentTimeCodePreplanChange::CurrentTimeCodePreplanChange(const QString &resourceId) : m_resourceId(resourceId)
{
    writeArg(0, m_resourceId);
}

CurrentTimeCodePreplanChange::CurrentTimeCodePreplanChange(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readArg(0, m_resourceId);
}

void CurrentTimeCodePreplanChange::redo()
{
    ZTimeCodeManager::instance()->changeCurrentTimeCodePreplan(m_resourceId);
}

} // namespace TimeCodeCommand
} // namespace CmdImpl
