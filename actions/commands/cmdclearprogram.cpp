#include "actions/commands/cmdclearprogram.h"

#include "model/show/zprogramitem.h"
#include "base/core/zsafeobjectregistry.h"

namespace CmdImpl {
namespace Program {

ClearProgram::ClearProgram(const QStringList &programs, bool clearLayers)
    : m_programs(programs), m_clearLayers(clearLayers)
{
    writeFields(*this);
}

ClearProgram::ClearProgram(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readFields(*this);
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
