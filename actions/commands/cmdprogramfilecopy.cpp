#include "actions/commands/cmdprogramfilecopy.h"

#include "model/show/zcontrolitem.h"
#include "base/core/zmessages.h"
#include "model/show/zprogramlayeritem.h"
#include "base/core/zsafeobjectregistry.h"
#include "base/core/zmessageids.h"

namespace CmdImpl {
namespace ProgramFile {

Copy::Copy(ZProgramLayerItem *layer, const ZDataPack &content) : m_layer(layer), m_content(content.clone())
{
    m_content.setValue(QStringLiteral("guid"), ZSafeObjectRegistry::createGuid());
    writeFields(*this);
}

Copy::Copy(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readFields(*this);
}

void Copy::redo()
{
    ZProgramLayerItem *layer = m_layer;
    if (!layer || !m_content.isValid())
        return;
    if (m_content.name() == QLatin1String("file")) {
        layer->createFileItem(m_content.clone(), nullptr, true);
        return;
    }
    auto *control = new ZControlItem(m_content.clone(), layer);
    attachControlItem(control, layer);
    zmsg::post<ZMsg::ControlAdded>(nullptr, control, false);
}

} // namespace ProgramFile
} // namespace CmdImpl
