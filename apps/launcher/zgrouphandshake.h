#pragma once

#include <QByteArray>
#include <QObject>
#include <QTimer>

#include "base/core/znetdata.h"

class QTcpSocket;

// The mutual challenge that opens every socket between two hosts of a group, before any frame:
//   connector -> "ZVGROUP 1 <kind> <nonce> <record> <target>\n"
//   acceptor  -> "ZVGROUP 1 <nonce> <mac> <record>\n"
//   connector -> "<mac>\n"
// Nonces are 16 random bytes; records are ZNetData stream forms (Qt 5.12); the target is the
// identity the connector asks for (an acceptor of another identity closes); all fields Base64.
// Each side's mac is HMAC-SHA256 under the group key over its role word, the kind, both nonces and
// both records, so each proves the key to the other. A wrong mac, a malformed or overlong line, or
// silence past the time limit closes the socket. An empty key opens nothing.
class ZGroupHandshake : public QObject
{
    Q_OBJECT

public:
    // Socket kinds of a peer connection.
    enum Kind { Command = 0, Heartbeat = 1, Transfer = 2 };
    static constexpr int MaxLine = 64 * 1024;
    static constexpr int TimeLimitMs = 5000;

    // Connector side: sends its line at once once the socket is connected.
    ZGroupHandshake(QTcpSocket *socket, const QByteArray &key, const ZNetData &own, int kind, const QString &target,
                    QObject *parent);
    // Acceptor side: waits for the connector's line.
    ZGroupHandshake(QTcpSocket *socket, const QByteArray &key, const ZNetData &own, QObject *parent);

    QTcpSocket *socket() const { return m_socket; }
    int kind() const { return m_kind; }
    // The peer's record, its address taken from the socket.
    ZNetData peer() const { return m_peer; }

    static QByteArray mac(const QByteArray &key, const QByteArray &side, int kind, const QByteArray &nonceA,
                          const QByteArray &nonceB, const QByteArray &recordA, const QByteArray &recordB);
    static QByteArray recordBytes(const ZNetData &data);
    // Constant-time comparison of two macs; false for empty ones.
    static bool sameMac(const QByteArray &a, const QByteArray &b);

    // The parts of a connector's hello line ("ZVGROUP 1 <kind> <nonce> <record> <target>").
    struct Hello
    {
        int kind = -1;
        QByteArray nonce;
        QByteArray record;
        QString target;
    };
    // Reads a hello line; the reason it is refused, empty for a good one.
    static QString parseHello(const QByteArray &line, Hello *hello);
    // A peer's record in its stream form; false for a damaged one.
    static bool parseRecord(const QByteArray &bytes, ZNetData *data);

signals:
    // The peer proved the key; the socket now carries the connection's own traffic.
    void opened(ZGroupHandshake *handshake);
    // The socket was closed; reason for the log.
    void failed(ZGroupHandshake *handshake, const QString &reason);

private:
    void sendHello();
    void onReadyRead();
    void fail(const QString &reason);
    bool takeLine(QByteArray *line);

    QTcpSocket *m_socket = nullptr;
    QByteArray m_key;
    ZNetData m_own;
    ZNetData m_peer;
    int m_kind = Command;
    bool m_connector = false;
    int m_step = 0;
    QByteArray m_ownNonce;
    QByteArray m_peerNonce;
    QByteArray m_ownRecord;
    QByteArray m_peerRecord;
    QByteArray m_buffer;
    QString m_target;
    QTimer m_limit;
    bool m_done = false;
};
