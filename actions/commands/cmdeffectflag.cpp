#include "actions/commands/cmdeffectflag.h"

#include "base/core/zmessages.h"
#include "base/core/zmessageids.h"
#include "model/show/zprogramfileitembase.h"
#include "model/rects/zrenderrectbase.h"

namespace CmdImpl {
namespace ProgramFile {

EffectFlagCommand::EffectFlagCommand(const QString &fileGuid, int type, bool flag)
    : m_file(ZCMD::ZObjectRef<ZProgramFileItemBase>::fromGuid(fileGuid)), m_type(type), m_flag(flag)
{
    writeFields(*this);
}

EffectFlagCommand::EffectFlagCommand(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readFields(*this);
}

void EffectFlagCommand::redo()
{
    ZProgramFileItemBase *file = m_file;
    if (!file || !file->renderRect())
        return;
    apply(file);
    zmsg::post<ZMsg::EffectChanged>(file, m_type, false);
}

} // namespace ProgramFile
} // namespace CmdImpl
