#include "cmdlayerchange.h"

#include "zmsgengine.h"
#include "zprogramlayeritem.h"

namespace CmdImpl {
namespace Layer {

Change::Change(ZProgramLayerItem *layer, const st_ProgramLayerInfoStru &info)
    : ZCMD::ZCommandAction(), m_layer(layer), m_info(info)
{
    if (layer)
        m_previous = layer->info();
}

ZProgramLayerItem *Change::layer() const
{
    return m_layer.data();
}

bool Change::canExecute()
{
    return !m_layer.isNull();
}

void Change::redo()
{
    if (!m_layer)
        return setResult(false);
    m_previous = m_layer->info();
    m_layer->applyInfo(m_info);
    if (!m_direct)
        ZMsgEngine::instance()->postMessage(1258, static_cast<ZCMD::ZCommandBase *>(this), false);
    return setResult(true);
}

void Change::undo()
{
    if (m_layer)
        m_layer->applyInfo(m_previous);
}

} // namespace Layer
} // namespace CmdImpl
