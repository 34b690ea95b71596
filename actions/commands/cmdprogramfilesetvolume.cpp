#include "actions/commands/cmdprogramfilesetvolume.h"

#include "model/show/zprogramfileitembase.h"

namespace CmdImpl {
namespace ProgramFile {

SetVolume::SetVolume(const QString &fileGuid, int volume)
    : m_file(ZCMD::ZObjectRef<ZProgramFileItemBase>::fromGuid(fileGuid)), m_volume(volume)
{
    writeFields(*this);
}

SetVolume::SetVolume(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readFields(*this);
}

void SetVolume::redo()
{
    if (ZProgramFileItemBase *file = m_file)
        file->setVolume(m_volume, true);
}

} // namespace ProgramFile
} // namespace CmdImpl
