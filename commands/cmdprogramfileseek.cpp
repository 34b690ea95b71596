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

} // namespace ProgramFile
} // namespace CmdImpl
