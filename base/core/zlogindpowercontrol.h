#pragma once

#include "base/core/zpowercontrol.h"

// Power-off through systemd-logind (org.freedesktop.login1.Manager.PowerOff) over D-Bus.
class ZV_EXPORT ZLogindPowerControl : public ZPowerControl
{
public:
    // An empty address: the system bus.
    explicit ZLogindPowerControl(const QString &busAddress = QString());
    ~ZLogindPowerControl() override;

    bool powerOff(QString *error) override;

    static const char *const kService;
    static const char *const kPath;
    static const char *const kInterface;

private:
    QString m_connectionName;
    bool m_privateConnection = false;
};
