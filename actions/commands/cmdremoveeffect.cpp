#include "actions/commands/cmdremoveeffect.h"

#include "base/core/zmessages.h"
#include "base/core/zmessageids.h"
#include "model/show/zprogramfileitembase.h"
#include "model/rects/zrenderrectbase.h"

namespace CmdImpl {
namespace ProgramFile {

RemoveEffect::RemoveEffect(const QString &fileGuid, int type)
    : m_file(ZCMD::ZObjectRef<ZProgramFileItemBase>::fromGuid(fileGuid)), m_type(type)
{
    writeFields(*this);
}

RemoveEffect::RemoveEffect(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readFields(*this);
}

void RemoveEffect::redo()
{
    ZProgramFileItemBase *file = m_file;
    if (!file || !file->renderRect())
        return;
    file->dropEffect(m_type);
    zmsg::post<ZMsg::EffectRemoved>(file, m_type, false);
}

} // namespace ProgramFile
} // namespace CmdImpl
