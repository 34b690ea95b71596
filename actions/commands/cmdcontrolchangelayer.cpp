#include "actions/commands/cmdcontrolchangelayer.h"

#include <QPair>

#include "actions/commands/cmdcontrolchangecontrol.h"
#include "base/core/zcommandmanager.h"
#include "model/show/zcontrolitem.h"
#include "base/core/zmessages.h"
#include "base/core/zmessageids.h"
#include "model/show/zprogramlayeritem.h"

namespace CmdImpl {
namespace Control {

ChangeLayer::ChangeLayer(ZControlItem *control, ZProgramLayerItem *layer) : m_control(control), m_layer(layer)
{
    writeFields(*this);
}

ChangeLayer::ChangeLayer(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readFields(*this);
}

void ChangeLayer::redo()
{
    ZControlItem *control = m_control;
    if (!control)
        return;
    ZProgramLayerItem *former = control->layer();
    // A move runs its own change command
    control->changeLayer(m_layer);
    zmsg::post<ZMsg::ControlMovedLayer>(nullptr, qMakePair(control, former), false);
}

} // namespace Control
} // namespace CmdImpl
