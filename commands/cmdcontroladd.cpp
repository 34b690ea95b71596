#include "cmdcontroladd.h"

#include "zcommandfactory.h"
#include "zcontrolitem.h"
#include "zmsgengine.h"
#include "zprogramlayeritem.h"
#include "zsafeobjectregistry.h"

namespace CmdImpl {
namespace Control {

namespace {
const ZCMD::ZCommandRegistration<Add> controlAddRegistration(Add::TypeId);
}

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
    ZDataPack pack;
    pack.setName(QStringLiteral("ctrl"));
    pack.setValue(QStringLiteral("guid"), m_guid);
    pack.setValue(QStringLiteral("type"), m_kind);
    pack.setValue(QStringLiteral("offsettime"), m_offset);
    pack.setValue(QStringLiteral("name"), m_name);
    pack.setValue(QStringLiteral("play"), true);
    pack.setValue(QStringLiteral("isSeekTime"), true);
    pack.setValue(QStringLiteral("seekTime"), 0);
    pack.setValue(QStringLiteral("seekLabel"), QString());
    pack.setValue(QStringLiteral("layerIndex"), m_layer->layerIndex());
    auto *control = new ZControlItem(pack, m_layer);
    attachControlItem(control, m_layer);
    ZMsgEngine::instance()->postMessage(1268, control, false);
}

} // namespace Control
} // namespace CmdImpl
