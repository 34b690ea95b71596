#include "actions/commands/cmdlayerchange.h"

#include "base/core/zmessages.h"
#include "base/core/zmessageids.h"
#include "model/show/zprogramlayeritem.h"

namespace CmdImpl {
namespace Layer {

Change::Change(ZProgramLayerItem *layer, const st_ProgramLayerInfoStru &info) : m_layer(layer), m_info(info)
{
    writeObjectArg(0, layer);
    ZDataPack record = writeRecordArg(1);
    info.pack(record);
    addObjectPrecondition(0, m_layer);
}

Change::Change(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    const ZDataPack record = readRecordArg(1);
    if (record.isValid())
        m_info.unpack(record);
    addObjectPrecondition(0, m_layer);
}

void Change::redo()
{
    if (!m_layer)
        return;
    m_layer->applyInfo(m_info);
    if (!isDirectExecution())
        zmsg::post<ZMsg::LayerChanged>(nullptr, m_layer, false);
}

} // namespace Layer
} // namespace CmdImpl
