#pragma once

#include <QString>

// One central-control command to send now.
struct st_CommandSendStru
{
    // 0 serial port, 1 UDP, 2 TCP
    int connectionType = 1;
    // 0 hexadecimal, 1 text; any other value sends nothing
    int commandSendType = 0;
    QString address;
    int port = 0;
    // Serial port name as the serial device manager knows it ("ttyUSB0")
    QString com;
    int baudRate = 0;
    QString commandText;
};
