#pragma once

#include <QByteArray>
#include <QMap>
#include <QMutex>
#include <QStringList>
#include <atomic>
#include <map>
#include <memory>

#include "drivers/external/midi/mtcparser.h"
#include "drivers/external/zexternalcontroldevice.h"
#include "base/core/zinstance.h"

class RtMidiIn;

// The MIDI input device (type 1). It keeps every MIDI input port of the machine open: the port
// table holds one RtMidi input per port, its id the port's system index (an int, RtMidi's port
// number), refreshed every 100 ms from the list of ZMidiTransport's backend; this program's own
// ports are listed by no entry. What a port receives comes on RtMidi's thread: note and
// control-change messages of the accepted channels become control actions keyed "1/C0" or
// "4/CC7"; MIDI timecode from the port "MTCDeviceName" (while "TimeCodeMode" is 0) and a system
// reset from any port become timecode events. Both reach their receivers queued. Backend errors
// become the error text, never an exception.
class ZV_EXPORT ZMidiIn : public ZExternalControlDevice, public Instance<ZMidiIn>
{
    Q_OBJECT
    friend class Instance<ZMidiIn>;

public:
    static constexpr int RefreshMs = 100;

    ~ZMidiIn() override;

    // One received message of the port of that index: a control action, a timecode event, or
    // nothing. Any thread (RtMidi's callback).
    void receiveMessage(const ECD_ID &port, const QByteArray &message);

    // The key text of a note or control change on a channel (1-16): "%1/%2%3" or "%1/CC%2".
    static QString keyText(int channel, bool controlChange, int number);

    // Takes the machine's input ports in system order (full "client:port" names): ports gone from
    // the end are closed and dropped, new ones opened, a port whose name changed at its index is
    // closed and opened again; a changed list is listed under the ports' client names and
    // deviceChanged(1) emitted. RtMidi ports are made only while the transport has a backend.
    // Main thread.
    void updatePorts(const QStringList &names);
    // The full name of the port of that index; empty for none. Any thread.
    QString portName(const ECD_ID &id) const;

    // Opens the port of that index again and emits deviceOpended(1, id); true when it is open
    // afterwards (also when it was); false with the error text otherwise.
    bool open(const ECD_ID &id) override;
    // Closes the port (its object stays) and emits deviceClosed(1, id); true, also when it was
    // not open; false with the error text for a bad id.
    bool close(const ECD_ID &id) override;
    // Whether the port's object is open; false with the error text for a bad id or no object.
    bool isOpened(const ECD_ID &id) override;
    // Refreshes the port table from the transport's backend (also every 100 ms).
    void updateDevices() override { enumerate(); }
    void enumerate();

private:
    ZMidiIn();
    void channelMessage(const ECD_ID &port, const QByteArray &message);
    void systemMessage(const ECD_ID &port, const QByteArray &message);
    // Makes the object of a port (null for this program's own port or without a backend) and
    // opens it; errors become the error text of the operation.
    std::unique_ptr<RtMidiIn> makePort(int index, const QString &name);
    bool openPort(RtMidiIn *port, int index, const char *operation);
    // An id's index; false with "<operation>: ECD_ID is null!" or "... is not int type!".
    bool indexOf(const ECD_ID &id, const char *operation, int *index);
    // Copies the settings RtMidi's threads use into the values held for them. Main thread, at
    // creation and at every change of the settings.
    void readSettings();

    // The settings as RtMidi's threads read them (never from the settings store)
    std::atomic<bool> m_allChannels{true};
    std::atomic<int> m_usedChannel{1};
    std::atomic<int> m_timeCodeMode{0};
    mutable QMutex m_settingsLock;
    QString m_mtcDevice;
    QMutex m_parserLock;
    MTCParser m_parser;
    // The system list, read by RtMidi's threads
    mutable QMutex m_portLock;
    QStringList m_names;
    // Main thread: index -> the port's object (null for none)
    std::map<int, std::unique_ptr<RtMidiIn>> m_ports;
};
