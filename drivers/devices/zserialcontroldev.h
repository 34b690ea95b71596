#pragma once

#include "drivers/devices/zcontroldev.h"
#include "drivers/devices/zserialport.h"

// A control device on a serial port, named as the system names it ("ttyUSB0"; a name that
// begins with "/" is a device path), driven by its own port worker. Received bytes are handled on
// the worker thread; the device and its state live on the thread that made it.
class ZV_EXPORT ZSerialControlDev : public ZControlDev
{
    Q_OBJECT

public:
    // Opens the port at once when the name is not empty.
    explicit ZSerialControlDev(const QString &portName, QObject *parent = nullptr);
    // Stops the worker before the protocol goes.
    ~ZSerialControlDev() override;

    // Opens the port: state 3, or state 4 with the system's error text.
    bool open() override;
    // Logs "关闭串口", writes what is queued, then closes.
    bool close() override;
    // True when the worker took all the bytes; the peer is ignored.
    bool write(const char *data, qint64 length, const QByteArray &peer = QByteArray()) override;
    void setHeartbeat(bool on) override;
    QString portText() const override { return m_portName; }
    QString portName() const { return m_portName; }
    // Applied before the next write.
    bool setBaudRate(int baudRate);
    int baudRate() const;
    ZSerialPort *serialPort() const { return m_port; }

protected slots:
    // Worker states 1, 2, 3, 4 become device states 0, 2, 3, 4.
    void stateChanged(ZSerialPort::E_SerialPortState st, const QString &error);

private:
    QString m_portName;
    ZSerialPort *m_port;
};
