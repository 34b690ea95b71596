#include "actions/commands/cmdprogramfilemovelayer.h"

#include <QPair>

#include "base/core/zmessages.h"
#include "base/core/zmessageids.h"
#include "model/show/zprogramfileitembase.h"
#include "model/show/zprogramlayeritem.h"

namespace CmdImpl {
namespace ProgramFile {

MoveLayer::MoveLayer(ZProgramFileItemBase *file, ZProgramLayerItem *layer) : m_layer(layer), m_file(file)
{
    writeFields(*this);
}

MoveLayer::MoveLayer(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readFields(*this);
}

void MoveLayer::redo()
{
    ZProgramFileItemBase *file = m_file;
    if (!file)
        return;
    ZProgramLayerItem *former = file->layer();
    ZProgramLayerItem *layer = m_layer;
    if (layer && layer != former)
        layer->addFileItem(file);
    zmsg::post<ZMsg::FileMovedLayer>(nullptr, qMakePair(file, former), false);
}

} // namespace ProgramFile
} // namespace CmdImpl
