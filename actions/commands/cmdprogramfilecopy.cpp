#include "actions/commands/cmdprogramfilecopy.h"

#include "model/show/zcontrolitem.h"
#include "base/core/zmessages.h"
#include "model/show/zprogramlayeritem.h"
#include "base/core/zsafeobjectregistry.h"
#include "base/core/zmessageids.h"

namespace CmdImpl {
namespace ProgramFile {

namespace {
// Peers rebuild a pasted item instead of dropping it.
} // namespace

Copy::Copy(ZProgramLayerItem *layer, const ZDataPack &content) : m_layer(layer), m_content(content.clone())
{
    m_content.setValue(QStringLiteral("guid"), ZSafeObjectRegistry::createGuid());
    writeObjectArg(0, layer);
    writeRecordArg(1).appendChild(m_content.clone());
    addObjectPrecondition(0, m_layer);
}

Copy::Copy(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    const ZDataPack holder = readRecordArg(1);
    if (holder.isValid() && holder.childCount() > 0)
        m_content = holder.child(0).clone();
    addObjectPrecondition(0, m_layer);
}

void Copy::redo()
{
    if (!m_layer || !m_content.isValid())
        return;
    if (m_content.name() == QLatin1String("file")) {
        m_layer->createFileItem(m_content.clone(), nullptr, true);
        return;
    }
    auto *control = new ZControlItem(m_content.clone(), m_layer);
    attachControlItem(control, m_layer);
    zmsg::post<ZMsg::ControlAdded>(nullptr, control, false);
}

} // namespace ProgramFile
} // namespace CmdImpl
