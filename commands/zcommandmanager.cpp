#include "zcommandmanager.h"

namespace ZCMD {

ZCommandManager *ZCommandManager::instance()
{
    static ZCommandManager manager;
    return &manager;
}

QVariant ZCommandManager::execute(const QSharedPointer<ZCommandBase> &command)
{
    if (!command || !command->test())
        return QVariant();
    return command->redo();
}

QVariant executeCommand(const QSharedPointer<ZCommandBase> &command)
{
    return ZCommandManager::instance()->execute(command);
}

} // namespace ZCMD
