#pragma once

#include "drivers/devices/zcctrlcommandsender.h"

namespace CentralControl {

// Sends a command as one UDP datagram through the UDP device manager.
class ZV_EXPORT ZCCtrlNetworkSender : public ZCCtrlCommandSender
{
    Q_OBJECT

public:
    using ZCCtrlCommandSender::ZCCtrlCommandSender;

    // False for a port outside 1 to 65535, an address that is no IPv4 address, a refused text or
    // a datagram that did not go out whole.
    bool send(const st_CommandSendStru &command) override;
};

} // namespace CentralControl
