#pragma once

#include <QByteArray>
#include <QPointer>
#include <QQueue>
#include <QTimer>
#include <QVariant>

#include "drivers/external/zexternalcontroldevice.h"
#include "base/core/zinstance.h"

class QUdpSocket;

// The OSC input: one UDP socket on the port "OSCInPort" of every address, IPv4 and IPv6, opened
// at creation when "OSCInEnable" is on. Each datagram that holds one OSC message is decoded and
// emitted as a control action of type 4 with the message's compact form; bundles, unknown and
// malformed datagrams are dropped. Main thread.
class ZV_EXPORT ZOsc : public ZExternalControlDevice, public Instance<ZOsc>
{
    Q_OBJECT
    friend class Instance<ZOsc>;

public:
    // Datagrams decoded in one turn of the event loop; the rest are decoded in the next turns.
    static constexpr int kDatagramsPerTurn = 64;
    // Datagrams and bytes held between turns; a flood beyond them is read and dropped.
    static constexpr int kQueuedDatagrams = 1024;
    static constexpr qint64 kQueuedBytes = 4 * 1024 * 1024;

    ~ZOsc() override;

    // The id is not used. A new socket bound on the stored port (low 16 bits); false (logged, no
    // socket) when the port cannot be bound.
    bool open(const ECD_ID &id = ECD_ID()) override;
    // The id is not used. Closes and releases the socket; always true.
    bool close(const ECD_ID &id = ECD_ID()) override;
    // Whether a socket is bound.
    bool isOpened(const ECD_ID &id = ECD_ID()) override { return listeningPort() != 0; }
    // OSC has no device list.
    void updateDevices() override {}
    // The port the socket listens on; 0 when none does.
    quint16 listeningPort() const;
    // Messages emitted since creation.
    int receivedCount() const { return m_received; }
    // Datagrams dropped because the queue was full.
    int droppedCount() const { return m_dropped; }

public slots:
    // Reads every pending datagram into the queue, then decodes kDatagramsPerTurn of the queue
    // and emits the messages among them; the rest follow in the next turns.
    void readOSCPackets();

private:
    ZOsc();
    // The socket's signal: the socket is read empty and the decoding waits for the next turn, so
    // no action runs inside the socket's notification.
    void onReadyRead();
    void drainSocket();
    void decodeTurn();

    QPointer<QUdpSocket> m_socket;
    QQueue<QByteArray> m_queue;
    qint64 m_queuedBytes = 0;
    QTimer m_turn;
    int m_received = 0;
    int m_dropped = 0;
};
