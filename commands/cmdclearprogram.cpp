#include "cmdclearprogram.h"

#include "zprogramitem.h"
#include "zsafeobjectregistry.h"

namespace CmdImpl {
namespace Program {

ClearProgram::ClearProgram(const QStringList &programGuids, bool force)
    : ZCMD::ZCommandAction(), m_programs(programGuids), m_force(force)
{
}

void ClearProgram::redo()
{
    int kept = 0;
    for (const QString &guid : m_programs) {
        if (auto *program = dynamic_cast<ZProgramItem *>(ZSafeObjectRegistry::instance()->find(guid)))
            kept += program->clearContent(false, m_force);
    }
    return setResult(kept);
}

} // namespace Program
} // namespace CmdImpl
