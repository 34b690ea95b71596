#pragma once

#include <QByteArray>
#include <QMutex>

#include "mtcparser.h"
#include "zexternalcontroldevice.h"
#include "zinstance.h"

// The MIDI input device (type 1). The transport that reads the machine's ports (ZMidiTransport)
// hands each received message to receiveMessage, from its own thread. Note and control-change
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

    // The transport opens the ports itself: false.
    bool open(const ECD_ID &id) override;
    // Nothing is open: true.
    bool close(const ECD_ID &id) override;
    bool isOpened(const ECD_ID &id) override;
    // The transport keeps the port list.
    void updateDevices() override {}

private:
    ZMidiIn();
    void channelMessage(const ECD_ID &port, const QByteArray &message);
    void systemMessage(const ECD_ID &port, const QByteArray &message);

    QMutex m_parserLock;
    MTCParser m_parser;
};
