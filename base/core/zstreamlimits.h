#pragma once

#include <QDataStream>
#include <QIODevice>
#include <QStringList>
#include <QtEndian>
#include <QVector>

// Bounded reading of counted lists from streams that come from files or the network: a count is
// checked against what the data can hold before anything is read, and nothing is reserved ahead.
namespace ZStreamLimits {

// True when count items of at least minItemBytes each can follow: never more than hardMax, and on
// a random-access device never more than the bytes left.
inline bool countFits(const QDataStream &stream, quint64 count, qint64 minItemBytes, quint64 hardMax)
{
    if (count > hardMax)
        return false;
    const QIODevice *device = stream.device();
    if (device && !device->isSequential() && minItemBytes > 0) {
        const qint64 remaining = device->size() - device->pos();
        if (count > quint64(remaining / minItemBytes))
            return false;
    }
    return true;
}

// True when a random-access device has fewer than bytes left (nothing is known of other devices).
inline bool bytesMissing(const QDataStream &stream, quint64 bytes)
{
    const QIODevice *device = stream.device();
    return device && !device->isSequential() && bytes > quint64(device->size() - device->pos());
}

// A QString or QByteArray in Qt's stream form (texts from stream version Qt 5.0): a length the
// data cannot hold ends the read as Qt's reader does (ReadPastEnd), but before anything is
// allocated for it.
template <class Text>
QDataStream &readSized(QDataStream &stream, Text &text)
{
    if (stream.status() != QDataStream::Ok)
        return stream;
    QIODevice *device = stream.device();
    if (!device || device->isSequential() || stream.version() < QDataStream::Qt_5_0)
        return stream >> text;
    const qint64 start = device->pos();
    quint32 length = 0;
    if (device->peek(reinterpret_cast<char *>(&length), 4) == 4) {
        length = stream.byteOrder() == QDataStream::BigEndian ? qFromBigEndian(length) : qFromLittleEndian(length);
        if (length != 0xffffffffu && bytesMissing(stream, quint64(length) + 4)) {
            text.clear();
            stream.skipRawData(int(device->size() - start));
            stream.setStatus(QDataStream::ReadPastEnd);
            return stream;
        }
    }
    return stream >> text;
}

inline QDataStream &readString(QDataStream &stream, QString &text)
{
    return readSized(stream, text);
}

inline QDataStream &readBytes(QDataStream &stream, QByteArray &bytes)
{
    return readSized(stream, bytes);
}

// Qt's rule for counted containers: a bad status on entry is set aside while the list is read
// and given back afterwards; a bad status after an element empties the list and stops.
template <class Container, class ReadOne>
QDataStream &readCounted(QDataStream &stream, Container &container, qint64 minItemBytes, quint64 hardMax,
                         ReadOne readOne)
{
    const QDataStream::Status oldStatus = stream.status();
    if (!stream.device() || !stream.device()->isTransactionStarted())
        stream.resetStatus();
    container.clear();
    quint32 count = 0;
    stream >> count;
    if (stream.status() == QDataStream::Ok && !countFits(stream, count, minItemBytes, hardMax)) {
        qWarning("refused a list of %u entries that the data cannot hold", count);
        stream.setStatus(QDataStream::ReadCorruptData);
    }
    for (quint32 i = 0; i < count && stream.status() == QDataStream::Ok; ++i) {
        typename Container::value_type item{};
        readOne(stream, item);
        if (stream.status() != QDataStream::Ok) {
            container.clear();
            break;
        }
        container.append(item);
    }
    if (oldStatus != QDataStream::Ok) {
        stream.resetStatus();
        stream.setStatus(oldStatus);
    }
    return stream;
}

// A map in Qt's stream form (count, then key and value pairs), by the same rule; a key read twice
// keeps the later value.
template <class Map, class ReadOne>
QDataStream &readAssociative(QDataStream &stream, Map &map, qint64 minItemBytes, quint64 hardMax, ReadOne readOne)
{
    const QDataStream::Status oldStatus = stream.status();
    if (!stream.device() || !stream.device()->isTransactionStarted())
        stream.resetStatus();
    map.clear();
    quint32 count = 0;
    stream >> count;
    if (stream.status() == QDataStream::Ok && !countFits(stream, count, minItemBytes, hardMax)) {
        qWarning("refused a map of %u entries that the data cannot hold", count);
        stream.setStatus(QDataStream::ReadCorruptData);
    }
    for (quint32 i = 0; i < count && stream.status() == QDataStream::Ok; ++i) {
        typename Map::key_type key{};
        typename Map::mapped_type value{};
        readOne(stream, key, value);
        if (stream.status() != QDataStream::Ok) {
            map.clear();
            break;
        }
        map.insert(key, value);
    }
    if (oldStatus != QDataStream::Ok) {
        stream.resetStatus();
        stream.setStatus(oldStatus);
    }
    return stream;
}

// A QStringList in Qt's stream form (count, then the strings).
inline QDataStream &readStringList(QDataStream &stream, QStringList &list, quint64 hardMax = 1u << 20)
{
    return readCounted(stream, list, 4, hardMax, [](QDataStream &s, QString &item) { readString(s, item); });
}

} // namespace ZStreamLimits
