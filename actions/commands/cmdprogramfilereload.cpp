#include "actions/commands/cmdprogramfilereload.h"

#include "model/show/zprogramfileitembase.h"

namespace CmdImpl {
namespace ProgramFile {

Reload::Reload(const QString &fileGuid) : m_file(ZCMD::ZObjectRef<ZProgramFileItemBase>::fromGuid(fileGuid))
{
    writeFields(*this);
}

Reload::Reload(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readFields(*this);
}

void Reload::redo()
{
    if (ZProgramFileItemBase *file = m_file)
        file->reopen();
}

} // namespace ProgramFile
} // namespace CmdImpl
