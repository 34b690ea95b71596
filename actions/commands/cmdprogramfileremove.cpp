#include "actions/commands/cmdprogramfileremove.h"

#include <QLoggingCategory>

#include "actions/commands/cmdfilelookup.h"
#include "model/show/zprogramfileitembase.h"
#include "model/show/zprogramlayeritem.h"

namespace CmdImpl {
namespace ProgramFile {

namespace {
Q_LOGGING_CATEGORY(removeLog, "Zorvane")
} // namespace

Remove::Remove(const QString &fileGuid) : m_file(fileGuid)
{
    writeArg(0, fileGuid);
}

Remove::Remove(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readArg(0, m_file);
}

void Remove::redo()
{
    qCDebug(removeLog) << "CmdImpl::ProgramFile::Remove::redo";
    ZProgramFileItemBase *file = findFileItem(m_file);
    if (ZProgramLayerItem *layer = file ? file->layer() : nullptr)
        layer->removeFileItem(file, true);
}

} // namespace ProgramFile
} // namespace CmdImpl
