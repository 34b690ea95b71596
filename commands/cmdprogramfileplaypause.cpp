#include "cmdprogramfileplaypause.h"

#include "zprogramfileitembase.h"
#include "zsafeobjectregistry.h"

namespace CmdImpl {
namespace ProgramFile {

PlayPause::PlayPause(const QString &fileGuid, bool play, qint64 clock)
    : ZCMD::ZCommandAction(), m_file(fileGuid), m_play(play), m_clock(clock)
{
}

void PlayPause::redo()
{
    auto *file = dynamic_cast<ZProgramFileItemBase *>(ZSafeObjectRegistry::instance()->find(m_file));
    if (!file)
        return setResult(false);
    return setResult(m_play ? file->play(m_clock) : file->pause(m_clock));
}

} // namespace ProgramFile
} // namespace CmdImpl
