#pragma once

#include <QByteArray>
#include <QHash>
#include <QMap>
#include <QSet>
#include <functional>

#include "drivers/external/zexternalcontroldevice.h"
#include "base/core/zinstance.h"

// The MIDI output device (type 2). Ports are registered by the transport that carries the bytes
// (ZMidiTransport, or a test's own sender) through addPort, and sending goes through them. A port
// whose system reset comes back on the input port of its name is a loopback: it gets no lights,
// and no timecode while it is the timecode input. Main thread.
class ZV_EXPORT ZMidiOut : public ZExternalControlDevice, public Instance<ZMidiOut>
{
    Q_OBJECT
    friend class Instance<ZMidiOut>;

public:
    // Sends one message on a port; false with the error text on failure.
    using PortSender = std::function<bool(const QByteArray &message, QString *error)>;

    ~ZMidiOut() override;

    // Lists a port under its id (a port name text) and emits deviceChanged(2).
    void addPort(const ECD_ID &id, const QString &name, const PortSender &sender);
    // Takes the port out (closed first) and emits deviceChanged(2).
    void removePort(const ECD_ID &id);

    // Opens a listed port and emits deviceOpended(2, id); false for an unknown port.
    bool open(const ECD_ID &id) override;
    // Closes the port and emits deviceClosed(2, id) when it was open; true.
    bool close(const ECD_ID &id) override;
    bool isOpened(const ECD_ID &id) override;
    // The port list is what the transports registered: nothing to refresh.
    void updateDevices() override {}

    // Sends the bytes to the port when it is open; an error becomes the error text and a debug line.
    void sendMessage(const ECD_ID &id, const QByteArray &message);
    // Sends the bytes to every open port that is not a loopback.
    void sendNoteMessage(const QByteArray &message);
    // Sends the bytes to every open port but a loopback named "MTCDeviceName".
    void sendTimeCodeMessage(const QByteArray &message);
    // Whether the port's system reset came back on the input port of its name.
    bool isLoopback(const ECD_ID &id) const;
    // Clears the loopback flags and sends a system reset (FF) to every open port.
    void midiOutloopTest();
    // Closes the open ports of the list whose names "MTCOutDevs" (names separated by commas) does
    // not hold; an empty setting closes none.
    void setMidiOutDevState(const QStringList &ports);

public slots:
    // A system reset from an input port flags the first output port of the same name.
    void handleTimeCode(ECD_Type type, ECD_ID id, int msgType, int fpsType, uchar hour, uchar min, uchar sec,
                        uchar frame);

private:
    ZMidiOut();
    static QString keyOf(const ECD_ID &id) { return id.toString(); }
    bool sendTo(const QString &port, const QByteArray &message, const char *what);

    QHash<QString, PortSender> m_senders;
    QSet<QString> m_open;
    QSet<QString> m_loopbacks;
};
