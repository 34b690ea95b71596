#include "cmdprogramfileremove.h"

#include "zprogramfileitembase.h"
#include "zprogramlayeritem.h"
#include "zsafeobjectregistry.h"

namespace CmdImpl {
namespace ProgramFile {

Remove::Remove(const QString &fileGuid) : ZCMD::ZCommandAction(), m_file(fileGuid) {}

void Remove::redo()
{
    auto *file = dynamic_cast<ZProgramFileItemBase *>(ZSafeObjectRegistry::instance()->find(m_file));
    ZProgramLayerItem *layer = file ? file->layer() : nullptr;
    return setResult(layer ? layer->removeFileItem(file, true) : false);
}

} // namespace ProgramFile
} // namespace CmdImpl
