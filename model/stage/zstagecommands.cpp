#include "model/stage/zstagecommands.h"

#include "base/core/zcommandmanager.h"
#include "base/core/zinstalledhook.h"

namespace ZStageCommands {

namespace {
using Installed = ZInstalledHook<Makers>;
} // namespace

void installMakers(const Makers &value)
{
    Installed::install(value);
}

Makers makers()
{
    return Installed::get();
}

QVariant run(const ZCMD::ZCommandPtr &command, bool forward, const char *what)
{
    if (!command) {
        qWarning("No %s command is available", what);
        return QVariant();
    }
    if (!forward)
        command->setFlags(0);
    return ZCMD::executeCommand(command);
}

} // namespace ZStageCommands
