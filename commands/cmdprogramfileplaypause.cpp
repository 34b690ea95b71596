#include "cmdprogramfileplaypause.h"

#include "zprogramfileitembase.h"
#include "zsafeobjectregistry.h"

namespace CmdImpl {
namespace ProgramFile {

PlayPause::PlayPause(const QString &fileGuid, bool play, qint64 clock)
    : ZCMD::ZCommandBase(TypeId), m_file(fileGuid), m_play(play), m_clock(clock)
{
}

QVariant PlayPause::redo()
{
    auto *file = dynamic_cast<ZProgramFileItemBase *>(ZSafeObjectRegistry::instance()->find(m_file));
    if (!file)
        return false;
    return m_play ? file->play(m_clock) : file->pause(m_clock);
}

} // namespace ProgramFile
} // namespace CmdImpl
