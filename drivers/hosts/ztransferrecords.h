#pragma once

#include <QByteArray>
#include <QDataStream>
#include <QString>

#include "base/core/zglobal.h"

// Records of the older file-transfer channel, in Qt data-stream form as its sender and receiver
// write them.

// One command: code (90 asks for the next file), status (2: nothing to send), a third value and
// the payload with its length.
struct ZV_EXPORT ZTransferCommandStru
{
    qint32 command = 0;
    qint32 status = 0;
    qint32 extra = 0;
    qint64 length = 0;
    QByteArray payload;
};

// One file: three texts and its size.
struct ZV_EXPORT ZTransferFileStru
{
    QString first;
    QString second;
    QString third;
    qint64 size = 0;
};

// Writes the three integers, the payload's length (taken from the payload) and the payload.
ZV_EXPORT QDataStream &operator<<(QDataStream &stream, const ZTransferCommandStru &record);
// Reads what the writer wrote; a length other than the payload's, or a short stream, sets the
// stream's status to ReadCorruptData.
ZV_EXPORT QDataStream &operator>>(QDataStream &stream, ZTransferCommandStru &record);
// Second, third, first text, then the size; reading takes the same order.
ZV_EXPORT QDataStream &operator<<(QDataStream &stream, const ZTransferFileStru &record);
ZV_EXPORT QDataStream &operator>>(QDataStream &stream, ZTransferFileStru &record);
