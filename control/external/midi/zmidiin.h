#pragma once

#include <QByteArray>

#include "zexternalcontroldevice.h"
#include "zinstance.h"

// The MIDI input device (type 1). The transport that reads the machine's ports (ZMidiTransport)
// hands each received message to receiveMessage, from its own thread. Messages reach the invoker
// through emitControlAction (queued onto the main thread).
class ZV_EXPORT ZMidiIn : public ZExternalControlDevice, public Instance<ZMidiIn>
{
    Q_OBJECT
    friend class Instance<ZMidiIn>;

public:
    ~ZMidiIn() override;

    // One received message of a port: emitted with its bytes (status, data 1, data 2). Any thread.
    void receiveMessage(const ECD_ID &port, const QByteArray &message);

    // The transport opens the ports itself: false.
    bool open(const ECD_ID &id) override;
    // Nothing is open: true.
    bool close(const ECD_ID &id) override;
    bool isOpened(const ECD_ID &id) override;
    // The transport keeps the port list.
    void updateDevices() override {}

private:
    ZMidiIn();
};
