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
    writeObjectArg(0, layer);
    writeArg(1, m_guid);
    writeArg(2, kind);
    writeArg(3, offsetTime);
    writeArg(4, m_name);
    addObjectPrecondition(0, m_layer);
}

Add::Add(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readArg(1, m_guid);
    readArg(2, m_kind);
    readArg(3, m_offset);
    readArg(4, m_name);
    addObjectPrecondition(0, m_layer);
}

void Add::redo()
{
    if (!m_layer)
        return;
    auto *control = new ZControlItem(m_kind, m_offset, m_name, m_layer);
    control->setGuid(m_guid);
    attachControlItem(control, m_layer);
    zmsg::post<ZMsg::ControlAdded>(nullptr, control, false);
}

} // namespace Control
} // namespace CmdImpl
