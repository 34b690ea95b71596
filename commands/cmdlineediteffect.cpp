#include "cmdlineediteffect.h"

#include "zcommandfactory.h"
#include "zmsgengine.h"
#include "zprogramfileitembase.h"
#include "zrenderrectbase.h"
#include "cmdfilelookup.h"

namespace CmdImpl {
namespace ProgramFile {

namespace {
const ZCMD::ZCommandRegistration<LineEditEffect> registrationLineEditEffect(LineEditEffect::TypeId);
}

LineEditEffect::LineEditEffect(const QString &fileGuid, int type, bool lineEdit)
    : m_file(fileGuid), m_type(type), m_flag(lineEdit)
{
    writeArg(0, fileGuid);
    writeArg(1, type);
    writeArg(2, lineEdit);
}

LineEditEffect::LineEditEffect(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readArg(0, m_file);
    readArg(1, m_type);
    readArg(2, m_flag);
}

void LineEditEffect::redo()
{
    ZProgramFileItemBase *file = findFileItem(m_file);
    if (!file || !file->renderRect())
        return;
    file->lineEditEffect(m_type, m_flag);
    ZMsgEngine::instance()->postMessageFrom(file, 1297, m_type, false);
}

} // namespace ProgramFile
} // namespace CmdImpl
