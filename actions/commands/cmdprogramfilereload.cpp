#include "actions/commands/cmdprogramfilereload.h"

#include "actions/commands/cmdfilelookup.h"
#include "model/show/zprogramfileitembase.h"

namespace CmdImpl {
namespace ProgramFile {

Reload::Reload(const QString &fileGuid) : m_file(fileGuid)
{
    writeArg(0, fileGuid);
}

Reload::Reload(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readArg(0, m_file);
}

void Reload::redo()
{
    if (ZProgramFileItemBase *file = findFileItem(m_file))
        file->reopen();
}

} // namespace ProgramFile
} // namespace CmdImpl
