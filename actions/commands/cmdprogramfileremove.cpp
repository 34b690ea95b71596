#include "actions/commands/cmdprogramfileremove.h"

#include <QLoggingCategory>

#include "model/show/zprogramfileitembase.h"
#include "model/show/zprogramlayeritem.h"

namespace CmdImpl {
namespace ProgramFile {

namespace {
Q_LOGGING_CATEGORY(removeLog, "Zorvane")
} // namespace

Remove::Remove(const QString &fileGuid) : m_file(ZCMD::ZObjectRef<ZProgramFileItemBase>::fromGuid(fileGuid))
{
    writeFields(*this);
}

Remove::Remove(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readFields(*this);
}

void Remove::redo()
{
    qCDebug(removeLog) << "CmdImpl::ProgramFile::Remove::redo";
    ZProgramFileItemBase *file = m_file;
    if (ZProgramLayerItem *layer = file ? file->layer() : nullptr)
        layer->removeFileItem(file, true);
}

} // namespace ProgramFile
} // namespace CmdImpl
