#pragma once

#include <QObject>
#include <QPointer>
#include <QVariant>

#include "zinstance.h"

class QUdpSocket;

// The OSC input: one UDP socket on the port "OSCInPort" of every IPv4 address, opened at creation
// when "OSCInEnable" is on. Turning received messages into actions is not built yet: datagrams
// are read and counted. Main thread.
class ZV_EXPORT ZOsc : public QObject, public Instance<ZOsc>
{
    Q_OBJECT
    friend class Instance<ZOsc>;

public:
    ~ZOsc() override;

    // The id is not used. A new socket bound on the stored port; false (logged, no socket) when the
    // port cannot be bound.
    bool open(const QVariant &id = QVariant());
    // The id is not used. Closes and releases the socket; always true.
    bool close(const QVariant &id = QVariant());
    // The port the socket listens on; 0 when none does.
    quint16 listeningPort() const;
    int receivedCount() const { return m_received; }

private:
    ZOsc();
    void readDatagrams();

    QPointer<QUdpSocket> m_socket;
    int m_received = 0;
};
