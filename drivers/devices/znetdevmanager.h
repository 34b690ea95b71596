#pragma once

#include <QList>
#include <QObject>
#include <QRecursiveMutex>

#include "base/core/zinstance.h"

class ZNetControlDev;

// Keeps one UDP control device per local port: the console channel (setting "ConsoleUdpPort",
// 5000, with the video-console protocol and announcements to "ControlAddress"), the text-command
// channel ("TextCommandUdpPort", 3040) and the sending ports of the central-control network
// sender. Made by the main window on the main thread.
class ZV_EXPORT ZNetDevManager : public QObject, public Instance<ZNetDevManager>
{
    Q_OBJECT
    friend class Instance<ZNetDevManager>;

public:
    // The channels on the given ports (0: free ones); the instance uses the settings.
    ZNetDevManager(int consolePort, int textPort, QObject *parent = nullptr);
    ~ZNetDevManager() override;

    // The device of the port (its use count raised), or a new one announcing to the peer text.
    ZNetControlDev *acquireDevice(int port, const QString &peer);
    ZNetControlDev *findDevice(int port) const;
    // The console and the text-command devices (their ports may have been chosen freely).
    ZNetControlDev *consoleDevice() const;
    ZNetControlDev *textDevice() const;
    // The bytes as one datagram from the port's device to the address at that port; false for a
    // port outside 1-65535 or a short send. Any thread (runs on the main thread).
    bool send(int port, const QString &address, const char *data, qint64 length);
    // Destroys every device (the program ends).
    void closeAll();
    // Devices open now.
    int openCount() const;

signals:
    // Every datagram any UDP device received: its local port, the sender's address, the bytes.
    void response(int port, const QString &ip, const QByteArray &bytes);

private:
    ZNetDevManager();
    void makeChannels(int consolePort, int textPort);

    mutable QRecursiveMutex m_mutex;
    QList<ZNetControlDev *> m_devices;
    ZNetControlDev *m_console = nullptr;
    ZNetControlDev *m_text = nullptr;
};
