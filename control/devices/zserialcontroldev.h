#pragma once

#include "zcontroldev.h"

class QSerialPort;

// A control device on a serial port, named as the system names it ("ttyUSB0"; a name that
// begins with "/" is a device path). The thread that made it.
class ZV_EXPORT ZSerialControlDev : public ZControlDev
{
    Q_OBJECT

public:
    explicit ZSerialControlDev(const QString &portName, QObject *parent = nullptr);
    ~ZSerialControlDev() override;

    // Opens the port for reading and writing: state 3, or state 4 with the system's error text.
    bool open() override;
    bool close() override;
    QString portText() const override { return m_portName; }
    QString portName() const { return m_portName; }
    // Bytes written, false when the port is not open or took less.
    bool write(const QByteArray &bytes);
    bool write(const char *data, qint64 count);
    // Kept on the port and used at once when it is open; false when an open port refused it.
    bool setBaudRate(int baudRate);
    int baudRate() const;

private:
    QString m_portName;
    QSerialPort *m_port;
};
