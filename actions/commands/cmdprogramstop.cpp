#include "actions/commands/cmdprogramstop.h"

#include "model/show/zprogramitem.h"
#include "base/core/zsafeobjectregistry.h"

namespace CmdImpl {
namespace Program {

Stop::Stop(const QString &program, qint64 clock) : m_program(program), m_clock(clock)
{
    writeArg(0, program);
    writeArg(1, clock);
}

Stop::Stop(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readArg(0, m_program);
    readArg(1, m_clock);
}

void Stop::redo()
{
    auto *program = dynamic_cast<ZProgramItem *>(ZSafeObjectRegistry::instance()->find(m_program));
    if (program && !program->isZeta())
        program->stop(m_clock);
}

} // namespace Program
} // namespace CmdImpl
