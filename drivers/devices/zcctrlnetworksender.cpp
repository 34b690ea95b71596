#include "drivers/devices/zcctrlnetworksender.h"

#include <QHostAddress>

#include "drivers/devices/znetdevmanager.h"
#include "base/core/zorvanecategory.h"

namespace CentralControl {

bool ZCCtrlNetworkSender::send(const st_CommandSendStru &command)
{
    QHostAddress address;
    if (command.port < 1 || command.port > 65535 || !address.setAddress(command.address)
        || address.protocol() != QAbstractSocket::IPv4Protocol) {
        qCWarning(zorvaneCategory) << "central control: no command to" << command.address << command.port;
        return false;
    }
    ZCCtrlCommandBytes bytes;
    if (!bytes.encode(command))
        return false;
    ZNetDevManager *manager = ZNetDevManager::instance();
    return manager && manager->send(command.port, command.address, bytes.data(), bytes.size());
}

} // namespace CentralControl
