#include "actions/commands/cmdprogramplaypause.h"

#include <QList>

#include "model/show/zprogramitem.h"
#include "base/core/zsafeobjectregistry.h"

namespace CmdImpl {
namespace Program {

PlayPause::PlayPause(const QStringList &programs, bool play, qint64 clock)
    : m_programs(programs), m_play(play), m_clock(clock)
{
    writeFields(*this);
}

PlayPause::PlayPause(const QString &program, bool play, qint64 clock) : PlayPause(QStringList{program}, play, clock) {}

PlayPause::PlayPause(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readFields(*this);
}

void PlayPause::redo()
{
    ZSafeObjectRegistry *registry = ZSafeObjectRegistry::instance();
    QList<ZProgramItem *> programs;
    for (const QString &guid : qAsConst(m_programs)) {
        // A GUID of no program acts on nothing, never on whatever program is current
        auto *program = dynamic_cast<ZProgramItem *>(registry->find(guid));
        if (program && !programs.contains(program))
            programs.append(program);
    }
    for (ZProgramItem *program : qAsConst(programs)) {
        if (m_play)
            program->play(m_clock);
        else
            program->pause(m_clock);
    }
}

} // namespace Program
} // namespace CmdImpl
