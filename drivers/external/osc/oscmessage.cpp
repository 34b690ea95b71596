#include "drivers/external/osc/oscmessage.h"

#include <QDataStream>
#include <QDebug>
#include <QIODevice>
#include <QRegularExpression>

#include "drivers/external/osc/oscval.h"

namespace oscmessage {

// The Latin-1 text from offset up to its NUL or the end of the bytes
QString textAt(const QByteArray &bytes, int offset)
{
    if (offset >= bytes.size())
        return QString();
    const int nul = bytes.indexOf('\0', offset);
    return QString::fromLatin1(bytes.constData() + offset, (nul < 0 ? bytes.size() : nul) - offset);
}

int padded(int length)
{
    return (length & ~3) + 4;
}

} // namespace oscmessage

OscMessage::Kind OscMessage::kindOf(const QByteArray &datagram)
{
    if (datagram.startsWith('/'))
        return Message;
    if (datagram.startsWith('#'))
        return Bundle;
    return Unknown;
}

bool OscMessage::decode(const QByteArray &datagram)
{
    address = oscmessage::textAt(datagram, 0);
    arguments.clear();
    if (address.isEmpty() || !address.startsWith(QLatin1Char('/'))) {
        qDebug() << "invalid osc message: address error->" << address;
        return false;
    }
    const int tagsAt = oscmessage::padded(address.size());
    const QString tags = oscmessage::textAt(datagram, tagsAt);
    // The whole text: "$" alone would let a final newline through
    static const QRegularExpression tagPattern(QRegularExpression::anchoredPattern(QStringLiteral(",[ifsb]*")));
    if (!tagPattern.match(tags).hasMatch()) {
        qDebug() << "invalid osc message: type string error->" << tags;
        return false;
    }
    if (tags.size() - 1 > kMaxArguments) {
        qDebug() << "invalid osc message: too many arguments->" << address << tags.size() - 1;
        return false;
    }
    int offset = tagsAt + oscmessage::padded(tags.size());
    for (int i = 1; i < tags.size(); ++i) {
        const char tag = tags.at(i).toLatin1();
        std::unique_ptr<OSCVal> value = OSCVal::create(tag);
        if (!value) {
            qDebug() << "invalid osc message: no reader for type->" << address << tags;
            arguments.clear();
            return false;
        }
        // Each argument reads the rest of the one datagram in place, never a copy of it
        const int size = offset <= datagram.size()
                             ? value->decode(QByteArray::fromRawData(datagram.constData() + offset, datagram.size() - offset))
                             : -1;
        if (size < 0) {
            qDebug() << "invalid osc message: argument past the end->" << address << tags;
            arguments.clear();
            return false;
        }
        arguments.append({qint32(tag), value->toVariant()});
        offset += size;
    }
    return true;
}

QByteArray OscMessage::toByteArray() const
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream << address << qint32(arguments.size());
    for (const OscArgument &argument : arguments)
        stream << argument.type << argument.value;
    return bytes;
}

OscMessage OscMessage::fromByteArray(const QByteArray &bytes)
{
    OscMessage message;
    QDataStream stream(bytes);
    stream >> message.address;
    qint32 count = 0;
    stream >> count;
    for (qint32 i = 0; i < count && stream.status() == QDataStream::Ok; ++i) {
        OscArgument argument;
        stream >> argument.type >> argument.value;
        if (stream.status() != QDataStream::Ok)
            break;
        message.arguments.append(argument);
    }
    if (stream.status() != QDataStream::Ok)
        message.arguments.clear();
    return message;
}
