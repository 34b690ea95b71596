#include "actions/commands/cmdlayermove.h"

#include <QPair>

#include "base/core/zmessages.h"
#include "base/core/zmessageids.h"
#include "model/show/zprogramitem.h"
#include "model/show/zprogramlayeritem.h"

namespace CmdImpl {
namespace Layer {

Move::Move(ZProgramLayerItem *layer, int index) : m_layer(layer), m_index(index)
{
    writeObjectArg(0, layer);
    writeArg(1, index);
    addObjectPrecondition(0, m_layer);
}

Move::Move(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readArg(1, m_index);
    addObjectPrecondition(0, m_layer);
}

void Move::redo()
{
    ZProgramItem *program = m_layer ? m_layer->program() : nullptr;
    if (!program)
        return;
    const int index = qBound(0, m_index, qMax(0, int(program->getLayers().size()) - 1));
    program->changeLayer(m_layer, index);
    zmsg::post<ZMsg::LayerMoved>(nullptr, qMakePair(m_layer, index), false);
}

} // namespace Layer
} // namespace CmdImpl
