#include "cmdremoveeffect.h"

#include "zmsgengine.h"
#include "zprogramfileitembase.h"
#include "zsafeobjectregistry.h"

namespace CmdImpl {
namespace ProgramFile {

RemoveEffect::RemoveEffect(const QString &fileGuid, int type)
    : ZCMD::ZCommandBase(TypeId), m_file(fileGuid), m_type(type)
{
}

QVariant RemoveEffect::redo()
{
    auto *file = dynamic_cast<ZProgramFileItemBase *>(ZSafeObjectRegistry::instance()->find(m_file));
    if (!file || !file->dropEffect(m_type))
        return false;
    ZMsgEngine::instance()->postMessageFrom(file, 1297, m_file, false);
    return true;
}

} // namespace ProgramFile
} // namespace CmdImpl
