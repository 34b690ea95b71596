#include "actions/commands/cmdcontrolchangecontrol.h"

#include "model/show/zcontrolitem.h"
#include "base/core/zmessages.h"
#include "base/core/zmessageids.h"

namespace CmdImpl {
namespace Control {

ChangeControl::ChangeControl(ZControlItem *control) : m_control(control)
{
    writeObjectArg(0, control);
    if (control) {
        m_data = control->toPack();
        writeRecordArg(1).appendChild(m_data.clone());
    }
    addObjectPrecondition(0, m_control);
}

ChangeControl::ChangeControl(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    const ZDataPack holder = readRecordArg(1);
    if (holder.isValid() && holder.childCount() > 0)
        m_data = holder.child(0);
    addObjectPrecondition(0, m_control);
}

void ChangeControl::redo()
{
    if (!m_control)
        return;
    if (!isDirectExecution() && m_data.isValid())
        m_control->fromPack(m_data);
    zmsg::post<ZMsg::ControlChanged>(nullptr, m_control, false);
}

} // namespace Control
} // namespace CmdImpl
