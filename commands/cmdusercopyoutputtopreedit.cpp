#include "cmdusercopyoutputtopreedit.h"

#include "cmdcopyoutputtopreedit.h"
#include "zcommandfactory.h"
#include "zcommandpacks.h"
#include "zguidmaps.h"
#include "zmsgengine.h"
#include "znetpointer.h"
#include "zprogramitem.h"
#include "zprogrammanager.h"

namespace CmdImpl {
namespace UserCommand {

namespace {
const ZCMD::ZCommandRegistration<CopyOutputToPreedit> userCopyOutputRegistration(CopyOutputToPreedit::TypeId);
} // namespace

CopyOutputToPreedit::CopyOutputToPreedit(const QMap<QString, QString> &guidMap) : m_guidMap(guidMap)
{
    ZCMD::writeStringMap(pack(), 0, m_guidMap);
}

CopyOutputToPreedit::CopyOutputToPreedit(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    m_guidMap = ZCMD::readStringMap(pack, 0);
}

void CopyOutputToPreedit::redo()
{
    ZNetPointer point(QStringLiteral("?redo@CopyOutputToPreedit@UserCommand@CmdImpl@@UEAAXXZ"));
    fillOutputGuidMap(m_guidMap);
    const QMap<QString, QString> agreed = agreeGuidMap(point, 8000, 673, m_guidMap);
    Canvas::CopyOutputToPreedit::copyOutput(agreed);
    ZMsgEngine::instance()->postMessage(1016, static_cast<QObject *>(ZProgramManager::instance()->currentProgram()),
                                        false);
}

} // namespace UserCommand
} // namespace CmdImpl
