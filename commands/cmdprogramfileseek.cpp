#include "cmdprogramfileseek.h"

#include "zprogramfileitembase.h"
#include "zsafeobjectregistry.h"
#include "zshowengine.h"

namespace CmdImpl {
namespace ProgramFile {

Seek::Seek(const QString &fileGuid, qint64 position) : ZCMD::ZCommandAction(), m_file(fileGuid), m_position(position)
{
}

void Seek::redo()
{
    auto *file = dynamic_cast<ZProgramFileItemBase *>(ZSafeObjectRegistry::instance()->find(m_file));
    return setResult(file && file->seek(m_position, ZShowEngine::correctClock(0)));
}

bool Seek::merge(const QSharedPointer<ZCMD::ZCommandBase> &newer)
{
    if (!newer || newer->type() != TypeId)
        return false;
    const auto *seek = static_cast<const Seek *>(newer.data());
    m_file = seek->m_file;
    m_position = seek->m_position;
    return true;
}

} // namespace ProgramFile
} // namespace CmdImpl
