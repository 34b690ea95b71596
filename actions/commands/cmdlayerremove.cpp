#include "actions/commands/cmdlayerremove.h"

#include "model/show/zprogramitem.h"
#include "model/show/zprogramlayeritem.h"

namespace CmdImpl {
namespace Layer {

Remove::Remove(ZProgramLayerItem *layer) : m_layer(layer)
{
    writeFields(*this);
}

Remove::Remove(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readFields(*this);
}

void Remove::redo()
{
    // Held by its pointer: unregistered, the reference no longer finds it
    ZProgramLayerItem *layer = m_layer;
    ZProgramItem *program = layer ? layer->program() : nullptr;
    if (!program || program->getLayers().size() <= 1)
        return;
    layer->unregister();
    program->deleteLayer(layer);
}

} // namespace Layer
} // namespace CmdImpl
