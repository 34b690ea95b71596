#include "actions/commands/cmdcontrolchangecontrol.h"

#include "model/show/zcontrolitem.h"
#include "base/core/zmessages.h"
#include "base/core/zmessageids.h"

namespace CmdImpl {
namespace Control {

ChangeControl::ChangeControl(ZControlItem *control)
    : m_control(control), m_data(control ? control->toPack() : ZDataPack::nullPack())
{
    writeFields(*this);
}

ChangeControl::ChangeControl(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readFields(*this);
}

void ChangeControl::redo()
{
    ZControlItem *control = m_control;
    if (!control)
        return;
    if (!isDirectExecution() && m_data.isValid())
        control->fromPack(m_data);
    zmsg::post<ZMsg::ControlChanged>(nullptr, control, false);
}

} // namespace Control
} // namespace CmdImpl
