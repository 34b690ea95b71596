#include "actions/commands/cmdprogramfilesetvolume.h"

#include "actions/commands/cmdfilelookup.h"
#include "model/show/zprogramfileitembase.h"

namespace CmdImpl {
namespace ProgramFile {

SetVolume::SetVolume(const QString &fileGuid, int volume) : m_file(fileGuid), m_volume(volume)
{
    writeArg(0, fileGuid);
    writeArg(1, volume);
}

SetVolume::SetVolume(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readArg(0, m_file);
    readArg(1, m_volume);
}

void SetVolume::redo()
{
    if (ZProgramFileItemBase *file = findFileItem(m_file))
        file->setVolume(m_volume, true);
}

} // namespace ProgramFile
} // namespace CmdImpl
