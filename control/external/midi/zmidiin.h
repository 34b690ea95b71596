#pragma once

#include <QByteArray>

#include "zexternalcontroldevice.h"
#include "zinstance.h"

// The MIDI input device (type 1). This machine has no MIDI driver: the transport that receives
// short messages hands each one to receiveMessage, from any thread. Messages reach the invoker
// through emitControlAction (queued onto the main thread).
class ZV_EXPORT ZMidiIn : public ZExternalControlDevice, public Instance<ZMidiIn>
{
    Q_OBJECT
    friend class Instance<ZMidiIn>;

public:
    ~ZMidiIn() override;

    // One received message of a port: emitted with its bytes (status, data 1, data 2). Any thread.
    void receiveMessage(const ECD_ID &port, const QByteArray &message);

    // Without a driver no input port can be opened: false.
    bool open(const ECD_ID &id) override;
    // Nothing is open: true.
    bool close(const ECD_ID &id) override;
    bool isOpened(const ECD_ID &id) override;
    // No driver, no ports.
    void updateDevices() override {}

private:
    ZMidiIn();
};
