#include "cmdprogramseek.h"

#include "zprogrammanager.h"
#include "zprogramitem.h"
#include "zsafeobjectregistry.h"
#include "zshowengine.h"

namespace CmdImpl {
namespace Program {

Seek::Seek(const QString &programGuid, qint64 position, qint64 clock)
    : ZCMD::ZCommandBase(TypeId), m_program(programGuid), m_position(position), m_clock(clock)
{
}

QVariant Seek::redo()
{
    auto *program = dynamic_cast<ZProgramItem *>(ZSafeObjectRegistry::instance()->find(m_program));
    if (!program)
        return QVariant();
    return program->seek(m_position, m_clock);
}

GroupSeek::GroupSeek(bool outputSide, qint64 position)
    : ZCMD::ZCommandBase(TypeId), m_output(outputSide), m_position(position)
{
}

QVariant GroupSeek::redo()
{
    const qint64 clock = ZShowEngine::correctClock(2);
    int sought = 0;
    for (ZProgramItem *program : ZProgramManager::instance()->programs()) {
        if (!program->renderStage() || program->isOutput() != m_output)
            continue;
        if (program->seek(m_position, clock) >= 0)
            ++sought;
    }
    return sought;
}

} // namespace Program
} // namespace CmdImpl
