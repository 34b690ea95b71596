#pragma once

#include <QHostAddress>
#include <QObject>

#include "drivers/devices/st_commandsendstru.h"
#include "drivers/devices/zcctrlcommandbytes.h"
#include "base/core/zglobal.h"

namespace CentralControl {

// Sends one central-control command through a device manager. The caller's thread.
class ZV_EXPORT ZCCtrlCommandSender : public QObject
{
    Q_OBJECT

public:
    explicit ZCCtrlCommandSender(QObject *parent = nullptr) : QObject(parent) {}

    // True when the device manager reports that all bytes were written; false when nothing or
    // not everything went out.
    virtual bool send(const st_CommandSendStru &command) = 0;

protected:
    // The IPv4 address and port of a network command, and its bytes; false (logged) for a port
    // outside 1 to 65535, an address that is no IPv4 address or a text that does not encode.
    static bool networkTarget(const st_CommandSendStru &command, QHostAddress &address, ZCCtrlCommandBytes &bytes);
};

} // namespace CentralControl
