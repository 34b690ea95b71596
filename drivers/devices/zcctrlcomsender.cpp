#include "drivers/devices/zcctrlcomsender.h"

#include "drivers/devices/zcomdevmanager.h"
#include "base/core/zorvanecategory.h"

namespace CentralControl {

bool ZCCtrlComSender::send(const st_CommandSendStru &command)
{
    ZCCtrlCommandBytes bytes;
    const bool encoded = bytes.encode(command);
    if (command.commandSendType == 0 && zorvaneCategory().isDebugEnabled())
        qCDebug(zorvaneCategory, "%s",
                qPrintable(QStringLiteral("ZCCtrlComSender send Com = %1 Text =  %2")
                               .arg(command.com, ZCCtrlCommandBytes::cleanedDigits(command.commandText))));
    if (!encoded)
        return false;
    ZComDevManager *manager = ZComDevManager::instance();
    if (!manager || !manager->setBaudRate(command.com, command.baudRate))
        return false;
    return manager->write(command.com, bytes.data(), bytes.size());
}

} // namespace CentralControl
