#include "actions/commands/cmdusercopyoutputtopreedit.h"

#include "actions/commands/cmdcopyoutputtopreedit.h"
#include "actions/commands/zguidmaps.h"
#include "base/core/zmessages.h"
#include "base/core/zmessageids.h"
#include "base/common/znetpointer.h"
#include "model/show/zprogramitem.h"
#include "model/show/zprogrammanager.h"

namespace CmdImpl {
namespace UserCommand {

CopyOutputToPreedit::CopyOutputToPreedit(const QMap<QString, QString> &guidMap) : m_guidMap(guidMap)
{
    writeFields(*this);
}

CopyOutputToPreedit::CopyOutputToPreedit(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readFields(*this);
}

void CopyOutputToPreedit::redo()
{
    ZNetPointer point(QString::fromLatin1(ZSyncKey::CopyOutputToPreedit));
    fillOutputGuidMap(m_guidMap);
    const QMap<QString, QString> agreed = agreeGuidMap(point, 8000, 673, m_guidMap);
    Canvas::CopyOutputToPreedit::copyOutput(agreed);
    zmsg::post<ZMsg::CanvasUpdated>(nullptr, ZProgramManager::instance()->currentProgram(), false);
}

} // namespace UserCommand
} // namespace CmdImpl
