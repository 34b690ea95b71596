#include "actions/commands/cmdcontrolremove.h"

#include "base/core/zmessages.h"
#include "base/core/zmessageids.h"
#include "model/show/zprogramlayeritem.h"

namespace CmdImpl {
namespace Control {

Remove::Remove(ZControlItem *control) : m_control(control)
{
    writeFields(*this);
}

Remove::Remove(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readFields(*this);
}

void Remove::redo()
{
    // Held by its pointer: unregistered, the reference no longer finds it
    ZControlItem *control = m_control;
    if (!control)
        return;
    zmsg::post<ZMsg::ControlRemoving>(nullptr, control, false);
    control->unregister();
    // The destructor takes it off its layer and its program's labels
    delete control;
}

} // namespace Control
} // namespace CmdImpl
