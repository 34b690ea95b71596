#include "actions/commands/cmdprogramplaypauseex.h"

#include "model/show/zprogramfileitembase.h"
#include "model/show/zprogramitem.h"
#include "base/core/zsafeobjectregistry.h"

namespace CmdImpl {
namespace Program {

PlayPauseEx::PlayPauseEx(const QString &program, bool play, bool programPlays,
                         const QList<ZProgramFileItemBase *> &files, qint64 clock)
    : m_program(ZCMD::ZObjectRef<ZProgramItem>::fromGuid(program)), m_programPlays(programPlays), m_play(play),
      m_clock(clock)
{
    for (ZProgramFileItemBase *file : files)
        m_files << (file ? file->guid() : nullGuid());
    writeFields(*this);
}

PlayPauseEx::PlayPauseEx(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readFields(*this);
}

void PlayPauseEx::redo()
{
    ZProgramItem *program = m_program;
    if (!program)
        return;
    ZSafeObjectRegistry *registry = ZSafeObjectRegistry::instance();
    QList<ZProgramFileItemBase *> files;
    for (const QString &guid : qAsConst(m_files)) {
        if (auto *file = dynamic_cast<ZProgramFileItemBase *>(registry->find(guid)))
            files.append(file);
    }
    if (m_play)
        program->playEx(m_programPlays, files, m_clock);
    else
        program->pauseEx(m_programPlays, files, m_clock);
}

} // namespace Program
} // namespace CmdImpl
