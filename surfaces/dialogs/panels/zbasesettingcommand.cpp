#include "surfaces/dialogs/panels/zbasesettingcommand.h"

#include "actions/commands/cmdbasesetting.h"
#include "base/core/zcommandmanager.h"

std::any executeBaseSettingCommand(const QString &fileGuid, qint64 selector, const st_ProgramFileInfoStru &record)
{
    const QVariant result = ZCMD::executeCommand(
        ZCMD::ZCommandPtr(new CmdImpl::ProgramFile::BaseSetting(fileGuid, selector, record, {})));
    return std::any(result);
}
