#include "base/common/inspect/qspyprotocol.h"

#include <QDataStream>
#include <QStandardPaths>
#include <QtEndian>

namespace QSpyProtocol {

QString serverName()
{
    return QStringLiteral("__QSpy__Server__");
}

QString serverPath()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        return serverName();
    return folder + QLatin1Char('/') + serverName();
}

void prepareStream(QDataStream &stream)
{
    stream.setVersion(QDataStream::Qt_5_12);
    stream.setByteOrder(QDataStream::BigEndian);
}

QByteArray encodeMode(bool capture)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    prepareStream(stream);
    stream << capture;
    return bytes;
}

QByteArray encodeCapture(const Capture &capture)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    prepareStream(stream);
    stream << QStringLiteral("capture") << capture.hasWidget;
    if (capture.hasWidget)
        stream << capture.topLeft << capture.size << capture.texts[0] << capture.texts[1] << capture.texts[2];
    return bytes;
}

QByteArray encodeCommand(const QString &command)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    prepareStream(stream);
    stream << command;
    return bytes;
}

ReadResult readString(const QByteArray &buffer, int &offset, QString &text)
{
    if (buffer.size() - offset < 4)
        return ReadResult::Incomplete;
    const quint32 length = qFromBigEndian<quint32>(buffer.constData() + offset);
    if (length == 0xffffffffu) {
        offset += 4;
        text = QString();
        return ReadResult::Ok;
    }
    if (length > MaxTextBytes || (length & 1u))
        return ReadResult::Malformed;
    if (quint32(buffer.size() - offset - 4) < length)
        return ReadResult::Incomplete;
    const char *data = buffer.constData() + offset + 4;
    QString result(int(length / 2), Qt::Uninitialized);
    for (int i = 0; i < result.size(); ++i)
        result[i] = QChar(qFromBigEndian<quint16>(data + 2 * i));
    text = result;
    offset += 4 + int(length);
    return ReadResult::Ok;
}

} // namespace QSpyProtocol
