#include "actions/commands/cmdsetrenderlevel.h"

#include "actions/commands/cmdfilelookup.h"
#include "model/show/zprogramfileitembase.h"
#include "model/show/zprogramlayeritem.h"

namespace CmdImpl {
namespace ProgramFile {

SetRenderLevel::SetRenderLevel(const QString &fileGuid, int level) : m_file(fileGuid), m_level(level)
{
    writeArg(0, fileGuid);
    writeArg(1, level);
}

SetRenderLevel::SetRenderLevel(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readArg(0, m_file);
    readArg(1, m_level);
}

void SetRenderLevel::redo()
{
    ZProgramFileItemBase *file = findFileItem(m_file);
    if (ZProgramLayerItem *layer = file ? file->layer() : nullptr)
        layer->insertFileItem(file, m_level);
}

} // namespace ProgramFile
} // namespace CmdImpl
