#include "cmdremoveeffect.h"

#include "zmsgengine.h"
#include "zprogramfileitembase.h"
#include "zsafeobjectregistry.h"

namespace CmdImpl {
namespace ProgramFile {

RemoveEffect::RemoveEffect(const QString &fileGuid, int type)
    : ZCMD::ZCommandAction(), m_file(fileGuid), m_type(type)
{
}

void RemoveEffect::redo()
{
    auto *file = dynamic_cast<ZProgramFileItemBase *>(ZSafeObjectRegistry::instance()->find(m_file));
    if (!file || !file->dropEffect(m_type))
        return setResult(false);
    ZMsgEngine::instance()->postMessageFrom(file, 1297, m_file, false);
    return setResult(true);
}

} // namespace ProgramFile
} // namespace CmdImpl
