#include "drivers/devices/zserialcontroldev.h"

#include "drivers/devices/zdevlog.h"

ZSerialControlDev::ZSerialControlDev(const QString &portName, QObject *parent)
    : ZControlDev(-1, Serial, parent)
    , m_portName(portName)
    , m_port(new ZSerialPort(this))
{
    connect(m_port, &ZSerialPort::response, this,
            [this](const QByteArray &chunk) { onDataReceived(chunk, QByteArray()); }, Qt::DirectConnection);
    connect(m_port, &ZSerialPort::stateChanged, this, &ZSerialControlDev::stateChanged, Qt::QueuedConnection);
    setAddressText(portName);
}

ZSerialControlDev::~ZSerialControlDev()
{
    // The protocol's page thread and replies end before the port goes
    setProtocol(nullptr);
    delete m_port;
    m_port = nullptr;
}

bool ZSerialControlDev::open()
{
    if (m_portName.isEmpty())
        return false;
    const bool opened = m_port->open(m_portName);
    // The worker's answer may still be queued: the state follows the port at once
    stateChanged(m_port->state(), QString());
    return opened;
}

bool ZSerialControlDev::close()
{
    zDevLog(QStringLiteral("关闭串口"));
    const bool closed = m_port->close();
    stateChanged(m_port->state(), QString());
    return closed;
}

bool ZSerialControlDev::write(const char *data, qint64 length, const QByteArray &)
{
    return m_port && length > 0 && m_port->write(data, length) == length;
}

void ZSerialControlDev::setHeartbeat(bool on)
{
    if (m_port)
        m_port->setHeartbeatCheck(on);
}

bool ZSerialControlDev::setBaudRate(int baudRate)
{
    if (baudRate <= 0)
        return false;
    m_port->setBaudRate(baudRate);
    return true;
}

int ZSerialControlDev::baudRate() const
{
    return m_port->baudRate();
}

void ZSerialControlDev::stateChanged(ZSerialPort::E_SerialPortState st, const QString &error)
{
    switch (st) {
    case ZSerialPort::Closed: setDeviceState(0, error); break;
    case ZSerialPort::CommError: setDeviceState(2, error); break;
    case ZSerialPort::Opened: setDeviceState(3, error); break;
    case ZSerialPort::OpenFailed: setDeviceState(4, error); break;
    default: break;
    }
}
