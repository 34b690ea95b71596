#pragma once

#include <QByteArray>
#include <QHash>
#include <QMap>
#include <QSet>
#include <functional>

#include "zexternalcontroldevice.h"
#include "zinstance.h"

// The MIDI output device (type 2). Ports are registered by the transport that carries the bytes
// (ZMidiTransport, or a test's own sender) through addPort, and sending goes through them.
// Main thread.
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
    // Sends the bytes to every open port that does not carry MIDI timecode.
    void sendNoteMessage(const QByteArray &message);
    // Flags the output port whose name equals that of the input port timecode came from.
    void handleTimeCode(const QString &inputPortName);
    // Whether the port carries MIDI timecode.
    bool isTimeCodePort(const ECD_ID &id) const;

private:
    ZMidiOut();
    static QString keyOf(const ECD_ID &id) { return id.toString(); }
    bool sendTo(const QString &port, const QByteArray &message, const char *what);

    QHash<QString, PortSender> m_senders;
    QSet<QString> m_open;
    QSet<QString> m_timeCodePorts;
};
