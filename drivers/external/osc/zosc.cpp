#include "drivers/external/osc/zosc.h"

#include <QHostAddress>
#include <QTimer>
#include <QUdpSocket>

#include "drivers/external/osc/oscmessage.h"
#include "platform/zconfig/zconfiger.h"
#include "base/core/zorvanecategory.h"

ZOsc::ZOsc()
{
    autoRelease = true;
    setType(ECD_Osc);
    m_turn.setSingleShot(true);
    m_turn.setInterval(0);
    connect(&m_turn, &QTimer::timeout, this, &ZOsc::decodeTurn);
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
    connect(m_socket, &QUdpSocket::readyRead, this, &ZOsc::onReadyRead);
    return true;
}

bool ZOsc::close(const ECD_ID &)
{
    if (m_socket) {
        m_socket->close();
        m_socket->deleteLater();
        m_socket = nullptr;
    }
    // What the old port took is not run after it closed
    m_turn.stop();
    m_queue.clear();
    m_queuedBytes = 0;
    return true;
}

quint16 ZOsc::listeningPort() const
{
    return m_socket && m_socket->state() == QAbstractSocket::BoundState ? m_socket->localPort() : 0;
}

void ZOsc::readOSCPackets()
{
    drainSocket();
    decodeTurn();
}

void ZOsc::onReadyRead()
{
    drainSocket();
    if (!m_queue.isEmpty() && !m_turn.isActive())
        m_turn.start();
}

void ZOsc::drainSocket()
{
    QUdpSocket *socket = m_socket;
    // Read until empty: a socket left with datagrams after its signal may not signal again
    while (socket && socket->hasPendingDatagrams()) {
        const qint64 pending = qMax<qint64>(socket->pendingDatagramSize(), 0);
        if (m_queue.size() >= kQueuedDatagrams || m_queuedBytes + pending > kQueuedBytes) {
            if (socket->readDatagram(nullptr, 0) < 0)
                break;
            ++m_dropped;
            continue;
        }
        QByteArray datagram(int(pending), Qt::Uninitialized);
        const qint64 read = socket->readDatagram(datagram.data(), datagram.size());
        if (read < 0)
            break;
        datagram.truncate(int(read));
        m_queuedBytes += datagram.size();
        m_queue.enqueue(datagram);
    }
}

void ZOsc::decodeTurn()
{
    // A flood is decoded in turns, so the window keeps drawing between them
    for (int budget = kDatagramsPerTurn; budget > 0 && !m_queue.isEmpty(); --budget) {
        const QByteArray datagram = m_queue.dequeue();
        m_queuedBytes -= datagram.size();
        if (OscMessage::kindOf(datagram) != OscMessage::Message)
            continue;
        OscMessage message;
        // A bad datagram is dropped; the ones behind it are decoded now
        if (!message.decode(datagram))
            continue;
        ++m_received;
        emit controlAction(ECD_Osc, ECD_ID(), QString(), -1, message.toByteArray());
    }
    if (!m_queue.isEmpty() && !m_turn.isActive())
        m_turn.start();
}
