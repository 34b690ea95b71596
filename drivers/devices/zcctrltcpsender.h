#pragma once

#include "drivers/devices/zcctrlcommandsender.h"

namespace CentralControl {

// Sends a command over a TCP connection of its own: connects to the device, writes the bytes,
// closes. Each step waits at most StepTimeoutMs on the caller's thread.
class ZV_EXPORT ZCCtrlTcpSender : public ZCCtrlCommandSender
{
    Q_OBJECT

public:
    using ZCCtrlCommandSender::ZCCtrlCommandSender;

    static constexpr int StepTimeoutMs = 1500;

    // False for a port outside 1 to 65535, an address that is no IPv4 address, a refused text, a
    // connection that was refused or not made in time, or bytes that did not all go out.
    bool send(const st_CommandSendStru &command) override;
};

} // namespace CentralControl
