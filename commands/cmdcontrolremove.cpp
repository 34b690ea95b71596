#include "cmdcontrolremove.h"

#include "zcontrolitem.h"
#include "zprogramlayeritem.h"

namespace CmdImpl {
namespace Control {

Remove::Remove(ZControlItem *control) : ZCMD::ZCommandAction(), m_control(control)
{
    if (control) {
        m_layer = control->layer();
        m_pack = control->pack();
    }
}

bool Remove::canExecute()
{
    return !m_control.isNull();
}

void Remove::redo()
{
    if (!m_control)
        return setResult(false);
    m_layer = m_control->layer();
    m_pack = m_control->pack();
    // The destructor takes it off its layer and its program's labels
    delete m_control.data();
    return setResult(true);
}

void Remove::undo()
{
    if (!m_layer)
        return;
    auto *control = new ZControlItem(m_pack);
    attachControlItem(control, m_layer.data());
    m_control = control;
    m_restored = control;
}

} // namespace Control
} // namespace CmdImpl
