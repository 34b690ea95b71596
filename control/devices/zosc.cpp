#include "zosc.h"

#include <QHostAddress>
#include <QNetworkDatagram>
#include <QUdpSocket>

#include "zconfiger.h"
#include "zorvanecategory.h"

ZOsc::ZOsc()
{
    autoRelease = true;
    setType(ECD_Osc);
    if (ZConfiger::instance()->getConfigBool(QStringLiteral("OSCInEnable")))
        open();
}

ZOsc::~ZOsc() = default;

bool ZOsc::open(const ECD_ID &)
{
    close();
    m_socket = new QUdpSocket(this);
    const int port = ZConfiger::instance()->getConfigInt(QStringLiteral("OSCInPort"));
    if (!m_socket->bind(QHostAddress::AnyIPv4, quint16(qBound(0, port, 65535)))) {
        qCWarning(zorvaneCategory) << "OSC input: port" << port << "not bound:" << m_socket->errorString();
        delete m_socket.data();
        return false;
    }
    connect(m_socket, &QUdpSocket::readyRead, this, &ZOsc::readDatagrams);
    return true;
}

bool ZOsc::close(const ECD_ID &)
{
    if (m_socket) {
        m_socket->close();
        delete m_socket.data();
    }
    return true;
}

quint16 ZOsc::listeningPort() const
{
    return m_socket && m_socket->state() == QAbstractSocket::BoundState ? m_socket->localPort() : 0;
}

void ZOsc::readDatagrams()
{
    while (m_socket && m_socket->hasPendingDatagrams()) {
        const QNetworkDatagram datagram = m_socket->receiveDatagram();
        ++m_received;
        emitControlAction(ECD_Osc, ECD_ID(), QString(), -1, datagram.data());
    }
}
