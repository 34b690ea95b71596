#include "cmdenableeffect.h"

#include "zcommandfactory.h"
#include "zmsgengine.h"
#include "zprogramfileitembase.h"
#include "zrenderrectbase.h"
#include "cmdfilelookup.h"

namespace CmdImpl {
namespace ProgramFile {

namespace {
const ZCMD::ZCommandRegistration<EnableEffect> registrationEnableEffect(EnableEffect::TypeId);
}

EnableEffect::EnableEffect(const QString &fileGuid, int type, bool enable)
    : m_file(fileGuid), m_type(type), m_flag(enable)
{
    writeArg(0, fileGuid);
    writeArg(1, type);
    writeArg(2, enable);
}

EnableEffect::EnableEffect(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readArg(0, m_file);
    readArg(1, m_type);
    readArg(2, m_flag);
}

void EnableEffect::redo()
{
    ZProgramFileItemBase *file = findFileItem(m_file);
    if (!file || !file->renderRect())
        return;
    file->switchEffect(m_type, m_flag);
    ZMsgEngine::instance()->postMessageFrom(file, 1297, m_type, false);
}

} // namespace ProgramFile
} // namespace CmdImpl
