#include "actions/commands/cmdsetrenderlevel.h"

#include "model/show/zprogramfileitembase.h"
#include "model/show/zprogramlayeritem.h"

namespace CmdImpl {
namespace ProgramFile {

SetRenderLevel::SetRenderLevel(const QString &fileGuid, int level)
    : m_file(ZCMD::ZObjectRef<ZProgramFileItemBase>::fromGuid(fileGuid)), m_level(level)
{
    writeFields(*this);
}

SetRenderLevel::SetRenderLevel(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readFields(*this);
}

void SetRenderLevel::redo()
{
    ZProgramFileItemBase *file = m_file;
    if (ZProgramLayerItem *layer = file ? file->layer() : nullptr)
        layer->insertFileItem(file, m_level);
}

} // namespace ProgramFile
} // namespace CmdImpl
