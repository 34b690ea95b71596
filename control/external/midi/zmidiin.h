#pragma once

#include <QByteArray>
#include <QMutex>
#include <QSet>

#include "mtcparser.h"
#include "zexternalcontroldevice.h"
#include "zinstance.h"

// The MIDI input device (type 1). The transport that reads the machine's ports (ZMidiTransport)
// lists each port in the device's port table (addPort, open at once) and hands each received
// message to receiveMessage, from its own thread; a port closed here is not heard until it is
// opened again, or goes and comes back. Note and control-change
// messages of the accepted channels become control actions keyed "1/C0" or "4/CC7"; MIDI
// timecode from the port "MTCDeviceName" (while "TimeCodeMode" is 0) and a system reset from any
// port become timecode events. Both reach their receivers queued.
class ZV_EXPORT ZMidiIn : public ZExternalControlDevice, public Instance<ZMidiIn>
{
    Q_OBJECT
    friend class Instance<ZMidiIn>;

public:
    ~ZMidiIn() override;

    // One received message of a port (its name): a control action, a timecode event, or nothing.
    // Any thread.
    void receiveMessage(const ECD_ID &port, const QByteArray &message);

    // The key text of a note or control change on a channel (1-16): "%1/%2%3" or "%1/CC%2".
    static QString keyText(int channel, bool controlChange, int number);

    // Lists a port (its full name as id) under its display name, open, and emits
    // deviceChanged(1). Main thread.
    void addPort(const ECD_ID &id, const QString &name);
    // Takes the port out of the table and emits deviceChanged(1). Main thread.
    void removePort(const ECD_ID &id);

    // Opens a listed port again and emits deviceOpended(1, id); true when it is open
    // afterwards, false with the error text for a null or unknown id.
    bool open(const ECD_ID &id) override;
    // Closes a listed port (its messages are dropped) and emits deviceClosed(1, id); true, also
    // when it was not open; false with the error text for a null id.
    bool close(const ECD_ID &id) override;
    // Whether the port is listed and open; false with the error text for a null or unknown id.
    bool isOpened(const ECD_ID &id) override;
    // The transport refreshes the port table.
    void updateDevices() override {}

private:
    ZMidiIn();
    void channelMessage(const ECD_ID &port, const QByteArray &message);
    void systemMessage(const ECD_ID &port, const QByteArray &message);

    QMutex m_parserLock;
    MTCParser m_parser;
    // The listed ports that are closed, read by the transport's threads
    mutable QMutex m_portLock;
    QSet<QString> m_closed;
};
