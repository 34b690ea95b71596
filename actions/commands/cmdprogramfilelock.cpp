#include "actions/commands/cmdprogramfilelock.h"

#include "model/show/zprogramfileitembase.h"

namespace CmdImpl {
namespace ProgramFile {

Lock::Lock(const QString &fileGuid, bool locked)
    : m_file(ZCMD::ZObjectRef<ZProgramFileItemBase>::fromGuid(fileGuid)), m_locked(locked)
{
    writeFields(*this);
}

Lock::Lock(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readFields(*this);
}

void Lock::redo()
{
    if (ZProgramFileItemBase *file = m_file)
        file->setLocked(m_locked, true);
}

} // namespace ProgramFile
} // namespace CmdImpl
