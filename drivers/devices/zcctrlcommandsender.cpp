#include "drivers/devices/zcctrlcommandsender.h"

#include "base/core/zorvanecategory.h"

namespace CentralControl {

bool ZCCtrlCommandSender::networkTarget(const st_CommandSendStru &command, QHostAddress &address,
                                        ZCCtrlCommandBytes &bytes)
{
    if (command.port < 1 || command.port > 65535 || !address.setAddress(command.address)
        || address.protocol() != QAbstractSocket::IPv4Protocol) {
        qCWarning(zorvaneCategory) << "central control: no command to" << command.address << command.port;
        return false;
    }
    return bytes.encode(command);
}

} // namespace CentralControl
