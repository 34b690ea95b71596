#pragma once

#include <QHostAddress>

#include "drivers/devices/zcontroldev.h"

class QTimer;
class QUdpSocket;

// A control device on a local UDP port: exchanges datagrams with peers on the same port number.
// Console datagrams are taken only from its peer address, text commands only from the allowed
// senders. Main thread.
class ZV_EXPORT ZNetControlDev : public ZControlDev
{
    Q_OBJECT

public:
    // The announcement datagram to the peer, every second.
    static QByteArray announcement();
    // The peer array of a sender: a data stream of its address and port texts.
    static QByteArray makePeer(const QString &address, quint16 port);
    // False when the array is not a well-formed peer.
    static bool readPeer(const QByteArray &peer, QString *address, quint16 *port);

    // Binds the port (0: a free one, which then becomes the device's port).
    explicit ZNetControlDev(int port, QObject *parent = nullptr);
    ~ZNetControlDev() override;

    bool open() override;
    bool close() override;
    // One datagram to the peer's address and port; false for a bad peer or a short send.
    bool write(const char *data, qint64 length, const QByteArray &peer = QByteArray()) override;
    // Starts or stops the announcements.
    void setHeartbeat(bool on) override;
    QString portText() const override { return QStringLiteral("UDP") + QString::number(port()); }
    // One datagram to the address at the device's own port.
    virtual bool sendTo(const QString &address, const char *data, qint64 length);
    // Stores the announcement target, starts the announcements and sends one now.
    void setPeer(const QHostAddress &address);
    QHostAddress peer() const { return m_peer; }
    bool isBound() const;
    int useCount() const { return m_useCount; }
    void addUse() { ++m_useCount; }
    // Marks the device as the console channel (peer-filtered) or the text channel.
    void setRole(int role) { m_role = role; }
    int role() const { return m_role; }
    enum Role { Sender = 0, Console = 1, TextCommands = 2 };

protected:
    void customEvent(QEvent *event) override;

private:
    bool bindSocket();
    void onReadyRead();

    QUdpSocket *m_socket = nullptr;
    QHostAddress m_peer;
    QTimer *m_announceTimer = nullptr;
    int m_useCount = 0;
    int m_role = Sender;
};

// Runs the text commands ("halt", "run", "gotoControlCue \"n\"") of the device's console.
ZV_EXPORT void executeProtocolCommand(ZControlDev *device, QString text);
