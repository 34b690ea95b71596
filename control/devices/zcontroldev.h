#pragma once

#include <QObject>
#include <QString>

#include "zglobal.h"

// One link to an outside control device. It keeps the device type (0 unknown ... 8, named by
// ZComDevManager::typeName), whether the type was found by the system or chosen by the user,
// and the connection state (0 closed, 2 communication error, 3 connected, 4 opening failed).
// The thread that made it.
class ZV_EXPORT ZControlDev : public QObject
{
    Q_OBJECT

public:
    explicit ZControlDev(QObject *parent = nullptr);
    ~ZControlDev() override;

    // True when the link is open (state 3); a failure reports state 4 with its text.
    virtual bool open() = 0;
    virtual bool close() = 0;
    // The text the port list shows for the link.
    virtual QString portText() const = 0;

    int deviceType() const { return m_type; }
    int deviceState() const { return m_state; }
    QString deviceName() const { return m_name; }
    // False once the user chose the type.
    bool isAutoType() const { return m_autoType; }
    // Takes the type and its name; fixed marks it chosen by the user. Announces the type.
    void setDeviceType(int type, bool fixed = true);
    void setDeviceName(const QString &name);

signals:
    void deviceTypeConfirm(int type);
    void deviceStateChanged(int state, const QString &error);
    void deviceNameChanged(const QString &name);

protected:
    void setDeviceState(int state, const QString &error = QString());

private:
    int m_type = 0;
    int m_state = 0;
    QString m_name;
    bool m_autoType = true;
};
