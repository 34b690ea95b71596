#include "actions/commands/cmdeffectflag.h"

#include "actions/commands/cmdfilelookup.h"
#include "base/core/zmessages.h"
#include "base/core/zmessageids.h"
#include "model/show/zprogramfileitembase.h"
#include "model/rects/zrenderrectbase.h"

namespace CmdImpl {
namespace ProgramFile {

EffectFlagCommand::EffectFlagCommand(const QString &fileGuid, int type, bool flag)
    : m_file(fileGuid), m_type(type), m_flag(flag)
{
    writeArg(0, fileGuid);
    writeArg(1, type);
    writeArg(2, flag);
}

EffectFlagCommand::EffectFlagCommand(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readArg(0, m_file);
    readArg(1, m_type);
    readArg(2, m_flag);
}

void EffectFlagCommand::redo()
{
    ZProgramFileItemBase *file = findFileItem(m_file);
    if (!file || !file->renderRect())
        return;
    apply(file);
    zmsg::post<ZMsg::EffectChanged>(file, m_type, false);
}

} // namespace ProgramFile
} // namespace CmdImpl
