#include "actions/commands/cmdlayerchange.h"

#include "base/core/zmessages.h"
#include "base/core/zmessageids.h"
#include "model/show/zprogramlayeritem.h"

namespace CmdImpl {
namespace Layer {

Change::Change(ZProgramLayerItem *layer, const st_ProgramLayerInfoStru &info) : m_layer(layer), m_info(info)
{
    writeFields(*this);
}

Change::Change(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readFields(*this);
}

ZProgramLayerItem *Change::layer() const
{
    return m_layer;
}

void Change::redo()
{
    ZProgramLayerItem *layer = m_layer;
    if (!layer)
        return;
    layer->applyInfo(m_info);
    if (!isDirectExecution())
        zmsg::post<ZMsg::LayerChanged>(nullptr, layer, false);
}

} // namespace Layer
} // namespace CmdImpl
