#include "actions/commands/cmdclearprogram.h"

#include "model/show/zprogramitem.h"
#include "base/core/zsafeobjectregistry.h"

namespace CmdImpl {
namespace Program {

ClearProgram::ClearProgram(const QStringList &programs, bool clearLayers)
    : m_programs(programs), m_clearLayers(clearLayers)
{
    writeStringListArg(0, programs);
    writeArg(1, clearLayers);
}

ClearProgram::ClearProgram(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    m_programs = readStringListArg(0);
    readArg(1, m_clearLayers);
}

void ClearProgram::redo()
{
    ZSafeObjectRegistry *registry = ZSafeObjectRegistry::instance();
    for (const QString &guid : qAsConst(m_programs)) {
        if (auto *program = dynamic_cast<ZProgramItem *>(registry->find(guid)))
            m_kept += program->clearContent(m_clearLayers, false);
    }
}

} // namespace Program
} // namespace CmdImpl
