#include "drivers/devices/zcctrlnetworksender.h"

#include <QHostAddress>

#include "drivers/devices/znetdevmanager.h"

namespace CentralControl {

bool ZCCtrlNetworkSender::send(const st_CommandSendStru &command)
{
    QHostAddress address;
    ZCCtrlCommandBytes bytes;
    if (!networkTarget(command, address, bytes))
        return false;
    ZNetDevManager *manager = ZNetDevManager::instance();
    return manager && manager->send(command.port, command.address, bytes.data(), bytes.size());
}

} // namespace CentralControl
