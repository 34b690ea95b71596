#pragma once

#include <QHostAddress>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QTcpSocket>
#include <QWebSocket>

namespace remotetest {

// The port the tests' remote-control server listens on ("RemoteControlPort"): a free one, picked
// once per process. Never the product's 1702, which another program on the machine may hold.
quint16 serverPort();
// Another free port becomes serverPort(): the one picked was taken (by a process of a test run
// beside) before the server listened on it.
quint16 chooseAnotherServerPort();

// A tablet on a real WebSocket connection to 127.0.0.1: sends requests and keeps every message
// it receives, in order.
class RemoteClient : public QObject
{
    Q_OBJECT

public:
    explicit RemoteClient(QObject *parent = nullptr);
    ~RemoteClient() override;

    // Connects to the port (0: serverPort()); false when the connection did not open in time or
    // was refused or closed.
    bool open(quint16 port = 0);
    // Ends the connection (when the server has not) and waits until it is closed.
    void close();
    bool isConnected() const { return m_socket.state() == QAbstractSocket::ConnectedState; }
    // Sends {"ZorvaneMsg": name, "identificationID": id, "params": params}.
    void send(const QString &name, const QJsonObject &params, const QString &id = QString());
    void sendRaw(const QJsonObject &message);
    // The first received message (after those taken) whose "ZorvaneMsg" is the name and, when id
    // is given, whose "identificationID" is the id; an empty object when none came in time.
    QJsonObject waitFor(const QString &name, int timeoutMs = 10000, const QString &id = QString());
    // The reply to one request, waited for by its id.
    QJsonObject request(const QString &name, const QJsonObject &params = QJsonObject());
    // Logs in; the reply.
    QJsonObject login(const QString &user, const QString &password, const QString &device, bool seize = false);
    // Messages received so far, texts as received.
    QStringList texts() const { return m_texts; }
    QList<QJsonObject> messages() const;
    int count(const QString &name) const;
    void clear() { m_texts.clear(); }
    QWebSocket &socket() { return m_socket; }

private:
    QWebSocket m_socket;
    QStringList m_texts;
    int m_next = 0;
};

// A WebSocket client on a plain TCP socket that never answers a ping: the upgrade, then masked
// text frames.
class SilentClient : public QObject
{
    Q_OBJECT

public:
    // Connects from the given local address (any loopback address: 127.0.0.2 is another host to
    // the server) when one is given; port 0: serverPort().
    bool open(quint16 port = 0, const QHostAddress &from = QHostAddress());
    void sendText(const QByteArray &text);
    // Times a text arrived that holds the needle (frames from the server are not masked).
    int countText(const QByteArray &needle) const { return m_received.count(needle); }
    // Bytes of the frames received so far (never parsed further than a search for text).
    QByteArray received() const { return m_received; }
    bool isClosed() const { return m_socket.state() != QAbstractSocket::ConnectedState; }

private:
    QTcpSocket m_socket;
    QByteArray m_received;
};

} // namespace remotetest
