#include "cmdsetrenderlevel.h"

#include "zprogramfileitembase.h"
#include "zprogramlayeritem.h"
#include "zsafeobjectregistry.h"

namespace CmdImpl {
namespace ProgramFile {

SetRenderLevel::SetRenderLevel(const QString &fileGuid, int level)
    : ZCMD::ZCommandBase(TypeId), m_file(fileGuid), m_level(level)
{
}

QVariant SetRenderLevel::redo()
{
    auto *file = dynamic_cast<ZProgramFileItemBase *>(ZSafeObjectRegistry::instance()->find(m_file));
    ZProgramLayerItem *layer = file ? file->layer() : nullptr;
    if (!layer)
        return false;
    layer->insertFileItem(file, m_level);
    return true;
}

} // namespace ProgramFile
} // namespace CmdImpl
