#pragma once

#include <QPointer>

#include "drivers/external/zexternalcontroldevice.h"
#include "base/core/zinstance.h"

class QUdpSocket;

// The Art-Net DMX receiver (device type 3): one UDP socket on port 6454 (or "DMXInPort") of every address, bound at
// creation. Each ArtDmx packet of the universe named by "DMXSubNet" and "DMXUniverse" is emitted
// as controlAction with its channel data. It never sends anything (no ArtPoll reply). Main thread.
class ZV_EXPORT ZDmx : public ZExternalControlDevice, public Instance<ZDmx>
{
    Q_OBJECT
    friend class Instance<ZDmx>;

public:
    static constexpr quint16 ArtNetPort = 6454;

    ~ZDmx() override;

    // The port the receiver binds: the one set here before the first instance() (tests), else
    // the "DMXInPort" setting (ArtNetPort by default).
    static void setListenPort(quint16 port);
    static quint16 listenPort();

    // Binds a socket when none is bound (a bound one is kept); id ignored. True when bound.
    bool open(const ECD_ID &id) override;
    // Closes the socket; true.
    bool close(const ECD_ID &id) override;
    // Whether the socket is bound.
    bool isOpened(const ECD_ID &id) override;
    // The receiver has no device list.
    void updateDevices() override {}

    // The port the socket is bound to, 0 when none.
    quint16 boundPort() const;

public slots:
    // Handles every pending datagram; a malformed one is dropped and reading goes on.
    void readArtnetPackets();

private:
    ZDmx();
    // One datagram: true when it was an accepted ArtDmx packet (then emitted).
    bool handleDatagram(const QByteArray &data, const QString &senderAddress, quint16 senderPort);

    QPointer<QUdpSocket> m_socket;
};
