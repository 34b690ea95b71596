#include "actions/commands/cmdprogramfilelock.h"

#include "actions/commands/cmdfilelookup.h"
#include "model/show/zprogramfileitembase.h"

namespace CmdImpl {
namespace ProgramFile {

Lock::Lock(const QString &fileGuid, bool locked) : m_file(fileGuid), m_locked(locked)
{
    writeArg(0, fileGuid);
    writeArg(1, locked);
}

Lock::Lock(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readArg(0, m_file);
    readArg(1, m_locked);
}

void Lock::redo()
{
    if (ZProgramFileItemBase *file = findFileItem(m_file))
        file->setLocked(m_locked, true);
}

} // namespace ProgramFile
} // namespace CmdImpl
