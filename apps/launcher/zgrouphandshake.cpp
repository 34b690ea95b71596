#include "zgrouphandshake.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QTcpSocket>

namespace zgrouphandshake {
QByteArray nonce()
{
    QByteArray bytes(16, '\0');
    QRandomGenerator *random = QRandomGenerator::system();
    for (char &byte : bytes)
        byte = char(random->bounded(256));
    return bytes;
}

} // namespace zgrouphandshake

bool ZGroupHandshake::sameMac(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size() || a.isEmpty())
        return false;
    unsigned char diff = 0;
    for (int i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a.at(i) ^ b.at(i));
    return diff == 0;
}

namespace zgrouphandshake {
bool readRecord(const QByteArray &bytes, ZNetData *data)
{
    QDataStream stream(bytes);
    stream.setVersion(QDataStream::Qt_5_12);
    ZNetData read;
    read.magic = 0;
    stream >> read;
    if (stream.status() != QDataStream::Ok || read.magic != 1234)
        return false;
    *data = read;
    return true;
}
} // namespace zgrouphandshake

ZGroupHandshake::ZGroupHandshake(QTcpSocket *socket, const QByteArray &key, const ZNetData &own, int kind,
                                 const QString &target, QObject *parent)
    : QObject(parent), m_socket(socket), m_key(key), m_own(own), m_kind(kind), m_connector(true), m_target(target)
{
    m_ownRecord = recordBytes(own);
    connect(socket, &QTcpSocket::readyRead, this, &ZGroupHandshake::onReadyRead);
    connect(socket, &QTcpSocket::disconnected, this, [this]() { fail(QStringLiteral("closed")); });
    connect(socket, &QAbstractSocket::errorOccurred, this, [this]() { fail(m_socket->errorString()); });
    m_limit.setSingleShot(true);
    connect(&m_limit, &QTimer::timeout, this, [this]() { fail(QStringLiteral("no answer in time")); });
    m_limit.start(TimeLimitMs);
    if (socket->state() == QAbstractSocket::ConnectedState)
        sendHello();
    else
        connect(socket, &QTcpSocket::connected, this, &ZGroupHandshake::sendHello);
}

ZGroupHandshake::ZGroupHandshake(QTcpSocket *socket, const QByteArray &key, const ZNetData &own, QObject *parent)
    : QObject(parent), m_socket(socket), m_key(key), m_own(own), m_connector(false)
{
    m_ownRecord = recordBytes(own);
    connect(socket, &QTcpSocket::readyRead, this, &ZGroupHandshake::onReadyRead);
    connect(socket, &QTcpSocket::disconnected, this, [this]() { fail(QStringLiteral("closed")); });
    connect(socket, &QAbstractSocket::errorOccurred, this, [this]() { fail(m_socket->errorString()); });
    m_limit.setSingleShot(true);
    connect(&m_limit, &QTimer::timeout, this, [this]() { fail(QStringLiteral("no hello in time")); });
    m_limit.start(TimeLimitMs);
    if (socket->bytesAvailable() > 0)
        QMetaObject::invokeMethod(this, &ZGroupHandshake::onReadyRead, Qt::QueuedConnection);
}

QByteArray ZGroupHandshake::recordBytes(const ZNetData &data)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(QDataStream::Qt_5_12);
    stream << data;
    return bytes;
}

QByteArray ZGroupHandshake::mac(const QByteArray &key, const QByteArray &side, int kind, const QByteArray &nonceA,
                                const QByteArray &nonceB, const QByteArray &recordA, const QByteArray &recordB)
{
    QMessageAuthenticationCode code(QCryptographicHash::Sha256, key);
    code.addData(side);
    code.addData(QByteArray::number(kind));
    for (const QByteArray *part : {&nonceA, &nonceB, &recordA, &recordB}) {
        code.addData(QByteArray::number(part->size()) + ':');
        code.addData(*part);
    }
    return code.result();
}

void ZGroupHandshake::sendHello()
{
    if (m_done || m_step != 0)
        return;
    m_ownNonce = zgrouphandshake::nonce();
    m_socket->write("ZVGROUP 1 " + QByteArray::number(m_kind) + ' ' + m_ownNonce.toBase64() + ' '
                    + m_ownRecord.toBase64() + ' ' + m_target.toUtf8().toBase64() + '\n');
    m_socket->flush();
    m_step = 1;
}

QString ZGroupHandshake::parseHello(const QByteArray &line, Hello *hello)
{
    const QList<QByteArray> parts = line.split(' ');
    if (parts.size() != 6 || parts.at(0) != "ZVGROUP" || parts.at(1) != "1")
        return QStringLiteral("not a group hello");
    bool ok = false;
    const int kind = parts.at(2).toInt(&ok);
    if (!ok || kind < Command || kind > Transfer)
        return QStringLiteral("unknown socket kind");
    const QByteArray nonce = QByteArray::fromBase64(parts.at(3));
    if (nonce.size() != 16)
        return QStringLiteral("bad nonce");
    hello->kind = kind;
    hello->nonce = nonce;
    hello->record = QByteArray::fromBase64(parts.at(4));
    hello->target = QString::fromUtf8(QByteArray::fromBase64(parts.at(5)));
    return QString();
}

bool ZGroupHandshake::parseRecord(const QByteArray &bytes, ZNetData *data)
{
    return zgrouphandshake::readRecord(bytes, data);
}

bool ZGroupHandshake::takeLine(QByteArray *line)
{
    const int end = m_buffer.indexOf('\n');
    if (end < 0)
        return false;
    *line = m_buffer.left(end);
    m_buffer.remove(0, end + 1);
    return true;
}

void ZGroupHandshake::onReadyRead()
{
    if (m_done)
        return;
    // Only up to the end of the handshake's own lines: what follows is the connection's. Each
    // byte is looked at once.
    while (m_socket->bytesAvailable() > 0 && (m_buffer.isEmpty() || m_buffer.back() != '\n')) {
        char byte = 0;
        if (!m_socket->getChar(&byte))
            break;
        m_buffer.append(byte);
        if (m_buffer.size() > MaxLine)
            return fail(QStringLiteral("overlong line"));
    }
    QByteArray line;
    if (!takeLine(&line))
        return;
    const QList<QByteArray> parts = line.split(' ');
    if (m_connector && m_step == 1) {
        // The acceptor's answer: its nonce, its mac, its record
        if (parts.size() != 5 || parts.at(0) != "ZVGROUP" || parts.at(1) != "1")
            return fail(QStringLiteral("not a group answer"));
        m_peerNonce = QByteArray::fromBase64(parts.at(2));
        const QByteArray theirs = QByteArray::fromBase64(parts.at(3));
        m_peerRecord = QByteArray::fromBase64(parts.at(4));
        const QByteArray expected = mac(m_key, "acceptor", m_kind, m_ownNonce, m_peerNonce, m_peerRecord, m_ownRecord);
        if (!sameMac(theirs, expected))
            return fail(QStringLiteral("the peer does not hold the group key"));
        if (!parseRecord(m_peerRecord, &m_peer))
            return fail(QStringLiteral("damaged record"));
        m_socket->write(mac(m_key, "connector", m_kind, m_peerNonce, m_ownNonce, m_ownRecord, m_peerRecord).toBase64()
                        + '\n');
        m_socket->flush();
    } else if (!m_connector && m_step == 0) {
        Hello hello;
        const QString refused = parseHello(line, &hello);
        if (!refused.isEmpty())
            return fail(refused);
        if (hello.target != m_own.toString())
            return fail(QStringLiteral("another host is asked for"));
        m_kind = hello.kind;
        m_peerNonce = hello.nonce;
        m_peerRecord = hello.record;
        m_ownNonce = zgrouphandshake::nonce();
        m_socket->write("ZVGROUP 1 " + m_ownNonce.toBase64() + ' '
                        + mac(m_key, "acceptor", m_kind, m_peerNonce, m_ownNonce, m_ownRecord, m_peerRecord).toBase64()
                        + ' ' + m_ownRecord.toBase64() + '\n');
        m_socket->flush();
        m_step = 1;
        // The connector's mac may already be waiting
        if (m_socket->bytesAvailable() > 0)
            QMetaObject::invokeMethod(this, &ZGroupHandshake::onReadyRead, Qt::QueuedConnection);
        return;
    } else if (!m_connector && m_step == 1) {
        const QByteArray theirs = QByteArray::fromBase64(line);
        const QByteArray expected = mac(m_key, "connector", m_kind, m_ownNonce, m_peerNonce, m_peerRecord, m_ownRecord);
        if (!sameMac(theirs, expected))
            return fail(QStringLiteral("the peer does not hold the group key"));
        if (!parseRecord(m_peerRecord, &m_peer))
            return fail(QStringLiteral("damaged record"));
    } else {
        return fail(QStringLiteral("unexpected line"));
    }
    m_peer.address = m_socket->peerAddress();
    m_done = true;
    m_limit.stop();
    disconnect(m_socket, nullptr, this, nullptr);
    emit opened(this);
}

void ZGroupHandshake::fail(const QString &reason)
{
    if (m_done)
        return;
    m_done = true;
    m_limit.stop();
    disconnect(m_socket, nullptr, this, nullptr);
    m_socket->abort();
    emit failed(this, reason);
}
