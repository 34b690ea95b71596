#include "actions/commands/cmdpreeditoutputbegin.h"

#include "base/core/zcommandmanager.h"
#include "base/core/ihostlink.h"
#include "actions/commands/zguidmaps.h"
#include "base/core/zmessages.h"
#include "base/core/zmessageids.h"
#include "model/show/zprogrammanager.h"

namespace CmdImpl {
namespace Canvas {

PreeditOutputBegin::PreeditOutputBegin(const QStringList &newGuids) : m_newGuids(newGuids)
{
    UserCommand::fillPreeditGuidMap(newGuids, m_guidMap);
    writeFields(*this);
}

PreeditOutputBegin::PreeditOutputBegin(const ZDataPack &pack) : ZCMD::ZCommandAction(pack), m_fromPack(true)
{
    readFields(*this);
}

void PreeditOutputBegin::redo()
{
    // The network's role: the display program's comes from its variant, not from the setting
    const int role = hostLink()->role();
    if (m_fromPack && !isDirectExecution() && (role & (0x08 | 0x10))) {
        // A slave or display host copies its own pre-edit programs under its own map
        zmsg::post<ZMsg::OutputSwitchBegin>(nullptr, false);
        ZCMD::executeCommand(ZCMD::ZCommandPtr(new PreeditOutputBegin(m_newGuids)));
        return;
    }
    setResult(ZProgramManager::instance()->copyPreeditToOutput(m_guidMap));
}

} // namespace Canvas
} // namespace CmdImpl
