#include "actions/commands/cmdcontrolremove.h"

#include "base/core/zmessages.h"
#include "base/core/zmessageids.h"
#include "model/show/zprogramlayeritem.h"

namespace CmdImpl {
namespace Control {

Remove::Remove(ZControlItem *control) : m_control(control)
{
    writeObjectArg(0, control);
    addObjectPrecondition(0, m_control);
}

Remove::Remove(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    addObjectPrecondition(0, m_control);
}

void Remove::redo()
{
    if (!m_control)
        return;
    m_layer = m_control->layer();
    m_pack = m_control->toPack();
    m_pack.removeValue(QStringLiteral("layerIndex"));
    zmsg::post<ZMsg::ControlRemoving>(nullptr, m_control, false);
    m_control->unregister();
    // The destructor takes it off its layer and its program's labels
    delete m_control;
    m_control = nullptr;
}

void Remove::undo()
{
    if (!m_layer || !m_pack.isValid())
        return;
    auto *control = new ZControlItem(m_pack.clone(), m_layer.data());
    attachControlItem(control, m_layer.data());
    m_restored = control;
}

} // namespace Control
} // namespace CmdImpl
