#include "drivers/hosts/ztransferrecords.h"

QDataStream &operator<<(QDataStream &stream, const ZTransferCommandStru &record)
{
    stream << record.command << record.status << record.extra << qint64(record.payload.size()) << record.payload;
    return stream;
}

QDataStream &operator>>(QDataStream &stream, ZTransferCommandStru &record)
{
    ZTransferCommandStru read;
    // The byte array is read in steps as its bytes arrive: a large length announces no allocation
    stream >> read.command >> read.status >> read.extra >> read.length >> read.payload;
    if (stream.status() != QDataStream::Ok)
        return stream;
    if (read.length != read.payload.size()) {
        stream.setStatus(QDataStream::ReadCorruptData);
        return stream;
    }
    record = read;
    return stream;
}

QDataStream &operator<<(QDataStream &stream, const ZTransferFileStru &record)
{
    stream << record.second << record.third << record.first << record.size;
    return stream;
}

QDataStream &operator>>(QDataStream &stream, ZTransferFileStru &record)
{
    ZTransferFileStru read;
    stream >> read.second >> read.third >> read.first >> read.size;
    if (stream.status() == QDataStream::Ok)
        record = read;
    return stream;
}
