#include "cmdprogramplaypauseex.h"

#include "zprogramfileitembase.h"
#include "zprogramitem.h"
#include "zprogrammanager.h"
#include "zsafeobjectregistry.h"

namespace CmdImpl {
namespace Program {

PlayPauseEx::PlayPauseEx(const QString &programGuid, bool programPlays, bool play,
                         const QList<ZProgramFileItemBase *> &files, qint64 clock)
    : ZCMD::ZCommandAction(), m_program(programGuid), m_programPlays(programPlays), m_play(play), m_clock(clock)
{
    for (ZProgramFileItemBase *file : files)
        m_files.append(file->guid());
}

void PlayPauseEx::redo()
{
    ZSafeObjectRegistry *registry = ZSafeObjectRegistry::instance();
    auto *program = dynamic_cast<ZProgramItem *>(registry->find(m_program));
    if (!program)
        program = ZProgramManager::instance()->currentProgram();
    if (!program || !registry->isAlive(program))
        return setResult(QVariant());
    // Files removed since the command was built are left out.
    QList<ZProgramFileItemBase *> files;
    for (const QString &guid : m_files) {
        if (auto *file = dynamic_cast<ZProgramFileItemBase *>(registry->find(guid)))
            files.append(file);
    }
    return setResult(m_play ? program->playEx(m_programPlays, files, m_clock) : program->pauseEx(m_programPlays, files, m_clock));
}

} // namespace Program
} // namespace CmdImpl
