#pragma once

#include "drivers/devices/zcctrlcommandsender.h"

namespace CentralControl {

// Sends a command over a serial port of the serial device manager, setting the port's baud rate
// before each write. The port is named as the manager knows it ("ttyUSB0").
class ZV_EXPORT ZCCtrlComSender : public ZCCtrlCommandSender
{
    Q_OBJECT

public:
    using ZCCtrlCommandSender::ZCCtrlCommandSender;

    // False for a port the manager does not have, a closed port or a refused text.
    bool send(const st_CommandSendStru &command) override;
};

} // namespace CentralControl
