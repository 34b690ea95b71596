#include "cmdsetrenderlevel.h"

#include "zprogramfileitembase.h"
#include "zprogramlayeritem.h"
#include "zsafeobjectregistry.h"

namespace CmdImpl {
namespace ProgramFile {

SetRenderLevel::SetRenderLevel(const QString &fileGuid, int level)
    : ZCMD::ZCommandAction(), m_file(fileGuid), m_level(level)
{
}

void SetRenderLevel::redo()
{
    auto *file = dynamic_cast<ZProgramFileItemBase *>(ZSafeObjectRegistry::instance()->find(m_file));
    ZProgramLayerItem *layer = file ? file->layer() : nullptr;
    if (!layer)
        return setResult(false);
    layer->insertFileItem(file, m_level);
    return setResult(true);
}

} // namespace ProgramFile
} // namespace CmdImpl
