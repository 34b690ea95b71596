#include "zosc.h"

#include <QHostAddress>
#include <QTimer>
#include <QUdpSocket>

#include "oscmessage.h"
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
    const quint16 port = quint16(ZConfiger::instance()->getConfigInt(QStringLiteral("OSCInPort")) & 0xFFFF);
    // Any: the dual-stack address, so IPv4 senders reach it as well as IPv6 ones
    if (!m_socket->bind(QHostAddress::Any, port, QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint)) {
        const QString error = m_socket->errorString();
        setErrorText(QStringLiteral("ZOsc::open ") + error);
        qCWarning(zorvaneCategory) << "OSC input: port" << port << "not bound:" << error;
        delete m_socket.data();
        return false;
    }
    connect(m_socket, &QUdpSocket::readyRead, this, &ZOsc::readOSCPackets);
    return true;
}

bool ZOsc::close(const ECD_ID &)
{
    if (m_socket) {
        m_socket->close();
        m_socket->deleteLater();
        m_socket = nullptr;
    }
    return true;
}

quint16 ZOsc::listeningPort() const
{
    return m_socket && m_socket->state() == QAbstractSocket::BoundState ? m_socket->localPort() : 0;
}

void ZOsc::readOSCPackets()
{
    QUdpSocket *socket = m_socket;
    // A flood of datagrams is read in turns, so the window keeps drawing between them
    int budget = kDatagramsPerTurn;
    while (socket && socket->hasPendingDatagrams()) {
        if (budget-- <= 0) {
            QTimer::singleShot(0, this, &ZOsc::readOSCPackets);
            return;
        }
        const qint64 pending = socket->pendingDatagramSize();
        QByteArray datagram(int(qMax<qint64>(pending, 0)), Qt::Uninitialized);
        const qint64 read = socket->readDatagram(datagram.data(), datagram.size());
        if (read < 0)
            break;
        datagram.truncate(int(read));
        if (OscMessage::kindOf(datagram) != OscMessage::Message)
            continue;
        OscMessage message;
        // A bad datagram is dropped; the ones behind it are read now
        if (!message.decode(datagram))
            continue;
        ++m_received;
        emit controlAction(ECD_Osc, ECD_ID(), QString(), -1, message.toByteArray());
    }
}
