#include "actions/commands/cmdremoveeffect.h"

#include "base/core/zmessages.h"
#include "base/core/zmessageids.h"
#include "model/show/zprogramfileitembase.h"
#include "model/rects/zrenderrectbase.h"
#include "actions/commands/cmdfilelookup.h"

namespace CmdImpl {
namespace ProgramFile {

RemoveEffect::RemoveEffect(const QString &fileGuid, int type)
    : m_file(fileGuid), m_type(type)
{
    writeArg(0, fileGuid);
    writeArg(1, type);
}

RemoveEffect::RemoveEffect(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readArg(0, m_file);
    readArg(1, m_type);
}

void RemoveEffect::redo()
{
    ZProgramFileItemBase *file = findFileItem(m_file);
    if (!file || !file->renderRect())
        return;
    file->dropEffect(m_type);
    zmsg::post<ZMsg::EffectRemoved>(file, m_type, false);
}

} // namespace ProgramFile
} // namespace CmdImpl
