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
    writeObjectArg(0, control);
    writeObjectArg(1, layer);
    addObjectPrecondition(0, m_control);
    addObjectPrecondition(1, m_layer);
}

ChangeLayer::ChangeLayer(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    addObjectPrecondition(0, m_control);
    addObjectPrecondition(1, m_layer);
}

void ChangeLayer::redo()
{
    if (!m_control)
        return;
    ZProgramLayerItem *former = m_control->layer();
    // A move runs its own change command
    m_control->changeLayer(m_layer);
    zmsg::post<ZMsg::ControlMovedLayer>(nullptr, qMakePair(m_control, former), false);
}

} // namespace Control
} // namespace CmdImpl
