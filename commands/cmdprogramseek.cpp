#include "cmdprogramseek.h"

#include "zprogrammanager.h"
#include "zprogramitem.h"
#include "zsafeobjectregistry.h"
#include "zshowengine.h"

namespace CmdImpl {
namespace Program {

Seek::Seek(const QString &programGuid, qint64 position, qint64 clock)
    : ZCMD::ZCommandAction(), m_program(programGuid), m_position(position), m_clock(clock)
{
}

void Seek::redo()
{
    auto *program = dynamic_cast<ZProgramItem *>(ZSafeObjectRegistry::instance()->find(m_program));
    if (!program)
        return setResult(QVariant());
    return setResult(program->seek(m_position, m_clock));
}

GroupSeek::GroupSeek(bool outputSide, qint64 position)
    : ZCMD::ZCommandAction(), m_output(outputSide), m_position(position)
{
}

void GroupSeek::redo()
{
    const qint64 clock = ZShowEngine::correctClock(2);
    int sought = 0;
    for (ZProgramItem *program : ZProgramManager::instance()->programs()) {
        if (!program->renderStage() || program->isOutput() != m_output)
            continue;
        if (program->seek(m_position, clock) >= 0)
            ++sought;
    }
    return setResult(sought);
}

bool GroupSeek::merge(const QSharedPointer<ZCMD::ZCommandBase> &newer)
{
    if (!newer || newer->type() != TypeId)
        return false;
    const auto *seek = static_cast<const GroupSeek *>(newer.data());
    if (seek->m_output != m_output)
        return false;
    m_position = seek->m_position;
    return true;
}

} // namespace Program
} // namespace CmdImpl
