#pragma once

#include <QPointer>
#include <QVariant>

#include "zexternalcontroldevice.h"
#include "zinstance.h"

class QUdpSocket;

// The OSC input: one UDP socket on the port "OSCInPort" of every IPv4 address, opened at creation
// when "OSCInEnable" is on. Each received datagram is emitted whole as a control action of type 4
// (OSC) and counted. Main thread.
class ZV_EXPORT ZOsc : public ZExternalControlDevice, public Instance<ZOsc>
{
    Q_OBJECT
    friend class Instance<ZOsc>;

public:
    ~ZOsc() override;

    // The id is not used. A new socket bound on the stored port; false (logged, no socket) when the
    // port cannot be bound.
    bool open(const ECD_ID &id = ECD_ID()) override;
    // The id is not used. Closes and releases the socket; always true.
    bool close(const ECD_ID &id = ECD_ID()) override;
    // Whether the socket is bound.
    bool isOpened(const ECD_ID &id = ECD_ID()) override { return listeningPort() != 0; }
    // The input has no device list.
    void updateDevices() override {}
    // The port the socket listens on; 0 when none does.
    quint16 listeningPort() const;
    int receivedCount() const { return m_received; }

private:
    ZOsc();
    void readDatagrams();

    QPointer<QUdpSocket> m_socket;
    int m_received = 0;
};
