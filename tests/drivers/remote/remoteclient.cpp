#include "remoteclient.h"

#include <QJsonDocument>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QUrl>

#include "zvfreeport.h"
#include "zvtestenv.h"

namespace remotetest {

namespace {
quint16 &chosenServerPort()
{
    static quint16 port = quint16(zvtest::freeLoopbackPort(SOCK_STREAM));
    return port;
}
} // namespace

quint16 serverPort()
{
    return chosenServerPort();
}

quint16 chooseAnotherServerPort()
{
    chosenServerPort() = quint16(zvtest::freeLoopbackPort(SOCK_STREAM));
    return chosenServerPort();
}

RemoteClient::RemoteClient(QObject *parent) : QObject(parent)
{
    connect(&m_socket, &QWebSocket::textMessageReceived, this, [this](const QString &text) { m_texts << text; });
}

RemoteClient::~RemoteClient()
{
    m_socket.abort();
}

bool RemoteClient::open(quint16 port)
{
    // A connection the server refuses or closes at once ends the wait too
    bool ended = false;
    QObject context;
    connect(&m_socket, &QWebSocket::disconnected, &context, [&ended] { ended = true; });
    connect(&m_socket, QOverload<QAbstractSocket::SocketError>::of(&QWebSocket::error), &context, [&ended] { ended = true; });
    m_socket.open(QUrl(QStringLiteral("ws://127.0.0.1:%1").arg(port ? port : serverPort())));
    return zvtest::waitUntil([&] { return isConnected() || ended; }, 10000) && isConnected();
}

void RemoteClient::close()
{
    if (m_socket.state() != QAbstractSocket::UnconnectedState)
        m_socket.close();
    zvtest::waitUntil([this] { return m_socket.state() == QAbstractSocket::UnconnectedState; }, 10000);
}

void RemoteClient::sendRaw(const QJsonObject &message)
{
    m_socket.sendTextMessage(QString::fromUtf8(QJsonDocument(message).toJson(QJsonDocument::Compact)));
}

void RemoteClient::send(const QString &name, const QJsonObject &params, const QString &id)
{
    QJsonObject message{{QStringLiteral("ZorvaneMsg"), name}, {QStringLiteral("identificationID"), id}};
    if (!params.isEmpty())
        message.insert(QStringLiteral("params"), params);
    sendRaw(message);
}

QList<QJsonObject> RemoteClient::messages() const
{
    QList<QJsonObject> list;
    for (const QString &text : m_texts)
        list << QJsonDocument::fromJson(text.toUtf8()).object();
    return list;
}

int RemoteClient::count(const QString &name) const
{
    int n = 0;
    for (const QJsonObject &message : messages())
        n += message.value(QStringLiteral("ZorvaneMsg")).toString() == name ? 1 : 0;
    return n;
}

QJsonObject RemoteClient::waitFor(const QString &name, int timeoutMs, const QString &id)
{
    QJsonObject found;
    zvtest::waitUntil(
        [&] {
            for (int i = 0; i < m_texts.size(); ++i) {
                const QJsonObject message = QJsonDocument::fromJson(m_texts.at(i).toUtf8()).object();
                if (message.value(QStringLiteral("ZorvaneMsg")).toString() != name)
                    continue;
                if (!id.isEmpty() && message.value(QStringLiteral("identificationID")).toString() != id)
                    continue;
                found = message;
                m_texts.removeAt(i);
                return true;
            }
            return false;
        },
        timeoutMs);
    return found;
}

QJsonObject RemoteClient::request(const QString &name, const QJsonObject &params)
{
    const QString id = QStringLiteral("req-%1").arg(++m_next);
    send(name, params, id);
    // Replies carry the request's id, under their own name (not always the request's)
    QJsonObject found;
    zvtest::waitUntil(
        [&] {
            for (int i = 0; i < m_texts.size(); ++i) {
                const QJsonObject message = QJsonDocument::fromJson(m_texts.at(i).toUtf8()).object();
                if (message.value(QStringLiteral("identificationID")).toString() == id) {
                    found = message;
                    m_texts.removeAt(i);
                    return true;
                }
            }
            return false;
        },
        10000);
    return found;
}

QJsonObject RemoteClient::login(const QString &user, const QString &password, const QString &device, bool seize)
{
    return request(QStringLiteral("ZorvaneMsg_Authentication"),
                   QJsonObject{{QStringLiteral("username"), user},
                               {QStringLiteral("password"), password},
                               {QStringLiteral("deviceid"), device},
                               {QStringLiteral("ip"), QStringLiteral("203.0.113.9")},
                               {QStringLiteral("seize"), seize}});
}

bool SilentClient::open(quint16 port, const QHostAddress &from)
{
    connect(&m_socket, &QTcpSocket::readyRead, this, [this] { m_received += m_socket.readAll(); });
    if (!from.isNull() && !m_socket.bind(from))
        return false;
    m_socket.connectToHost(QStringLiteral("127.0.0.1"), port ? port : serverPort());
    if (!zvtest::waitUntil([this] { return m_socket.state() == QAbstractSocket::ConnectedState; }, 10000))
        return false;
    m_socket.write("GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                   "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n");
    const bool upgraded = zvtest::waitUntil([this] { return m_received.contains("\r\n\r\n"); }, 10000);
    const bool accepted = m_received.startsWith("HTTP/1.1 101");
    m_received.clear();
    return upgraded && accepted;
}

void SilentClient::sendText(const QByteArray &text)
{
    QByteArray frame;
    frame.append(char(0x81));
    if (text.size() < 126) {
        frame.append(char(0x80 | text.size()));
    } else {
        frame.append(char(0x80 | 126));
        frame.append(char((text.size() >> 8) & 0xff));
        frame.append(char(text.size() & 0xff));
    }
    const quint32 mask = QRandomGenerator::global()->generate();
    const char key[4] = {char(mask >> 24), char(mask >> 16), char(mask >> 8), char(mask)};
    frame.append(key, 4);
    for (int i = 0; i < text.size(); ++i)
        frame.append(char(text.at(i) ^ key[i % 4]));
    m_socket.write(frame);
}

} // namespace remotetest
