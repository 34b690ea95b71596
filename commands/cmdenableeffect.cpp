#include "cmdenableeffect.h"

#include "zmsgengine.h"
#include "zprogramfileitembase.h"
#include "zsafeobjectregistry.h"

namespace CmdImpl {
namespace ProgramFile {

EnableEffect::EnableEffect(const QString &fileGuid, int type, bool enable)
    : ZCMD::ZCommandAction(), m_file(fileGuid), m_type(type), m_flag(enable)
{
}

void EnableEffect::redo()
{
    auto *file = dynamic_cast<ZProgramFileItemBase *>(ZSafeObjectRegistry::instance()->find(m_file));
    if (!file || !file->switchEffect(m_type, m_flag))
        return setResult(false);
    ZMsgEngine::instance()->postMessageFrom(file, 1297, m_file, false);
    return setResult(true);
}

} // namespace ProgramFile
} // namespace CmdImpl
