#include "actions/commands/cmdprogramplaypauseex.h"

#include "model/show/zprogramfileitembase.h"
#include "model/show/zprogramitem.h"
#include "base/core/zsafeobjectregistry.h"

namespace CmdImpl {
namespace Program {

PlayPauseEx::PlayPauseEx(const QString &program, bool play, bool programPlays,
                         const QList<ZProgramFileItemBase *> &files, qint64 clock)
    : m_program(program), m_programPlays(programPlays), m_play(play), m_clock(clock)
{
    for (ZProgramFileItemBase *file : files)
        m_files << (file ? file->guid() : nullGuid());
    writeArg(0, program);
    writeArg(1, programPlays);
    writeStringListArg(2, m_files);
    writeArg(3, play);
    writeArg(4, clock);
}

PlayPauseEx::PlayPauseEx(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readArg(0, m_program);
    readArg(1, m_programPlays);
    m_files = readStringListArg(2);
    readArg(3, m_play);
    readArg(4, m_clock);
}

void PlayPauseEx::redo()
{
    ZSafeObjectRegistry *registry = ZSafeObjectRegistry::instance();
    auto *program = dynamic_cast<ZProgramItem *>(registry->find(m_program));
    if (!program)
        return;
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
