#pragma once

#include <QPointer>
#include <QVariant>

#include "zexternalcontroldevice.h"
#include "zinstance.h"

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
    // Datagrams read in one turn of the event loop; the rest are read in the next turns.
    static constexpr int kDatagramsPerTurn = 64;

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

public slots:
    // Reads the pending datagrams (kDatagramsPerTurn at a time) and emits the messages among them.
    void readOSCPackets();

private:
    ZOsc();

    QPointer<QUdpSocket> m_socket;
    int m_received = 0;
};
