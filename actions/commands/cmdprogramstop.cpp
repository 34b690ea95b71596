#include "actions/commands/cmdprogramstop.h"

#include "model/show/zprogramitem.h"

namespace CmdImpl {
namespace Program {

Stop::Stop(const QString &program, qint64 clock)
    : m_program(ZCMD::ZObjectRef<ZProgramItem>::fromGuid(program)), m_clock(clock)
{
    writeFields(*this);
}

Stop::Stop(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readFields(*this);
}

void Stop::redo()
{
    ZProgramItem *program = m_program;
    if (program && !program->isZeta())
        program->stop(m_clock);
}

} // namespace Program
} // namespace CmdImpl
