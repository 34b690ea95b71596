#include "cmdprogramfileremove.h"

#include "zprogramfileitembase.h"
#include "zprogramlayeritem.h"
#include "zsafeobjectregistry.h"

namespace CmdImpl {
namespace ProgramFile {

Remove::Remove(const QString &fileGuid) : ZCMD::ZCommandBase(TypeId), m_file(fileGuid) {}

QVariant Remove::redo()
{
    auto *file = dynamic_cast<ZProgramFileItemBase *>(ZSafeObjectRegistry::instance()->find(m_file));
    ZProgramLayerItem *layer = file ? file->layer() : nullptr;
    return layer ? layer->removeFileItem(file, true) : false;
}

} // namespace ProgramFile
} // namespace CmdImpl
