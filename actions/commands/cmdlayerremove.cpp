#include "actions/commands/cmdlayerremove.h"

#include "model/show/zprogramitem.h"
#include "model/show/zprogramlayeritem.h"

namespace CmdImpl {
namespace Layer {

Remove::Remove(ZProgramLayerItem *layer) : m_layer(layer)
{
    writeObjectArg(0, layer);
    addObjectPrecondition(0, m_layer);
}

Remove::Remove(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    addObjectPrecondition(0, m_layer);
}

void Remove::redo()
{
    ZProgramItem *program = m_layer ? m_layer->program() : nullptr;
    if (!program || program->getLayers().size() <= 1)
        return;
    m_layer->unregister();
    program->deleteLayer(m_layer);
}

} // namespace Layer
} // namespace CmdImpl
