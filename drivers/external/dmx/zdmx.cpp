#include "drivers/external/dmx/zdmx.h"

#include <QDebug>
#include <QHostAddress>
#include <QNetworkDatagram>
#include <QUdpSocket>
#include <atomic>

#include "platform/zconfig/zconfiger.h"
#include "base/core/zorvanecategory.h"

namespace zdmx {
// Set by setListenPort; -1: the "DMXInPort" setting's
std::atomic<int> port{-1};
} // namespace zdmx

void ZDmx::setListenPort(quint16 port)
{
    zdmx::port = port;
}

quint16 ZDmx::listenPort()
{
    const int set = zdmx::port.load();
    if (set >= 0)
        return quint16(set);
    const int configured = ZConfiger::instance()->getConfigInt(QStringLiteral("DMXInPort"));
    return configured > 0 && configured <= 0xFFFF ? quint16(configured) : ArtNetPort;
}

ZDmx::ZDmx()
{
    autoRelease = true;
    setType(ECD_Dmx);
    open(ECD_ID());
}

ZDmx::~ZDmx()
{
    close(ECD_ID());
}

bool ZDmx::open(const ECD_ID &)
{
    if (isOpened(ECD_ID()))
        return true;
    delete m_socket.data();
    m_socket = new QUdpSocket(this);
    const quint16 port = listenPort();
    if (!m_socket->bind(QHostAddress::Any, port, QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint)) {
        qCDebug(zorvaneCategory) << "ZDmx::open: port" << port << "not bound:" << m_socket->errorString();
        return false;
    }
    connect(m_socket, &QUdpSocket::readyRead, this, &ZDmx::readArtnetPackets);
    setDeviceName(QStringLiteral("Art-Net"));
    return true;
}

bool ZDmx::close(const ECD_ID &)
{
    if (m_socket)
        m_socket->close();
    setDeviceName(QString());
    return true;
}

bool ZDmx::isOpened(const ECD_ID &)
{
    return m_socket && m_socket->state() == QAbstractSocket::BoundState;
}

quint16 ZDmx::boundPort() const
{
    return m_socket && m_socket->state() == QAbstractSocket::BoundState ? m_socket->localPort() : 0;
}

void ZDmx::readArtnetPackets()
{
    while (m_socket && m_socket->hasPendingDatagrams()) {
        const QNetworkDatagram datagram = m_socket->receiveDatagram(qMax<qint64>(m_socket->pendingDatagramSize(), 0));
        // A dual-stack socket reports IPv4 senders as mapped IPv6 addresses
        QHostAddress sender = datagram.senderAddress();
        bool v4 = false;
        const quint32 ip4 = sender.toIPv4Address(&v4);
        if (v4)
            sender = QHostAddress(ip4);
        handleDatagram(datagram.data(), sender.toString(), quint16(datagram.senderPort()));
    }
}

bool ZDmx::handleDatagram(const QByteArray &data, const QString &senderAddress, quint16 senderPort)
{
    // "Art-Net" and a zero byte
    if (data.size() < 8 || QString::fromLatin1(data.left(8).constData()) != QLatin1String("Art-Net"))
        return false;
    const auto byte = [&data](int i) { return int(quint8(data.at(i))); };
    const int opCode = data.size() < 10 ? 0xFFFF : byte(8) + 256 * byte(9);
    if (opCode == 0x2000 || opCode == 0x2100)
        return false;
    if (opCode != 0x5000) {
        qCDebug(zorvaneCategory).noquote()
            << QStringLiteral(">>Unknown opcode %1:%2 - %3")
                   .arg(senderAddress)
                   .arg(senderPort)
                   .arg(QString::fromLatin1(data.toHex(' ')));
        return false;
    }
    if (data.size() < 20)
        return false;
    const int subNet = byte(14) >> 4;
    const int universe = byte(14) & 0x0F;
    const QByteArray channels = data.mid(18);
    if (channels.size() != byte(16) * 256 + byte(17))
        return false;
    ZConfiger *config = ZConfiger::instance();
    if (subNet != config->getConfigInt(QStringLiteral("DMXSubNet"))
        || universe != config->getConfigInt(QStringLiteral("DMXUniverse")))
        return false;
    emit controlAction(ECD_Dmx, ECD_ID(), QString(), -1, channels);
    return true;
}
