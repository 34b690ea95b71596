#include "actions/commands/cmdprogramfilemovelayer.h"

#include <QPair>

#include "base/core/zmessages.h"
#include "base/core/zmessageids.h"
#include "model/show/zprogramfileitembase.h"
#include "model/show/zprogramlayeritem.h"

namespace CmdImpl {
namespace ProgramFile {

MoveLayer::MoveLayer(ZProgramFileItemBase *file, ZProgramLayerItem *layer)
{
    writeObjectArg(0, file);
    writeObjectArg(1, layer);
    addObjectPrecondition(0, m_file);
    addObjectPrecondition(1, m_layer);
}

MoveLayer::MoveLayer(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    addObjectPrecondition(0, m_file);
    addObjectPrecondition(1, m_layer);
}

void MoveLayer::redo()
{
    if (!m_file)
        return;
    ZProgramLayerItem *former = m_file->layer();
    if (m_layer && m_layer != former)
        m_layer->addFileItem(m_file);
    zmsg::post<ZMsg::FileMovedLayer>(nullptr, qMakePair(m_file, former), false);
}

} // namespace ProgramFile
} // namespace CmdImpl
