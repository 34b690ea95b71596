#include "zserialcontroldev.h"

#include <QSerialPort>

ZSerialControlDev::ZSerialControlDev(const QString &portName, QObject *parent)
    : ZControlDev(parent)
    , m_portName(portName)
    , m_port(new QSerialPort(portName, this))
{
    // A port that goes away or stops answering is a communication error
    connect(m_port, &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError error) {
        if (error == QSerialPort::ResourceError && m_port->isOpen()) {
            const QString text = m_port->errorString();
            m_port->close();
            setDeviceState(2, text);
        }
    });
}

ZSerialControlDev::~ZSerialControlDev() = default;

bool ZSerialControlDev::open()
{
    if (m_port->isOpen())
        return true;
    if (!m_port->open(QIODevice::ReadWrite)) {
        setDeviceState(4, m_port->errorString());
        return false;
    }
    setDeviceState(3);
    return true;
}

bool ZSerialControlDev::close()
{
    if (m_port->isOpen())
        m_port->close();
    setDeviceState(0);
    return true;
}

bool ZSerialControlDev::write(const QByteArray &bytes)
{
    return write(bytes.constData(), bytes.size());
}

bool ZSerialControlDev::write(const char *data, qint64 count)
{
    if (!m_port->isOpen() || m_port->write(data, count) != count)
        return false;
    m_port->flush();
    return true;
}

bool ZSerialControlDev::setBaudRate(int baudRate)
{
    return m_port->setBaudRate(baudRate);
}

int ZSerialControlDev::baudRate() const
{
    return m_port->baudRate();
}
