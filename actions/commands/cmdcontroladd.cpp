#include "actions/commands/cmdcontroladd.h"

#include "model/show/zcontrolitem.h"
#include "base/core/zmessages.h"
#include "model/show/zprogramlayeritem.h"
#include "base/core/zsafeobjectregistry.h"
#include "base/core/zmessageids.h"

namespace CmdImpl {
namespace Control {

Add::Add(ZProgramLayerItem *layer, int kind, int offsetTime)
    : m_guid(ZSafeObjectRegistry::createGuid()), m_kind(kind), m_offset(offsetTime), m_layer(layer)
{
    writeFields(*this);
}

Add::Add(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readFields(*this);
}

void Add::redo()
{
    ZProgramLayerItem *layer = m_layer;
    if (!layer)
        return;
    auto *control = new ZControlItem(m_kind, m_offset, m_name, layer);
    control->setGuid(m_guid);
    attachControlItem(control, layer);
    zmsg::post<ZMsg::ControlAdded>(nullptr, control, false);
}

} // namespace Control
} // namespace CmdImpl
