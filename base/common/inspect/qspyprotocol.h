#pragma once

#include <QByteArray>
#include <QPoint>
#include <QSize>
#include <QString>

#include "base/core/zglobal.h"

class QDataStream;

// The UI inspection protocol shared by the overlay (QSpyServer) and its clients (QSpy).
namespace QSpyProtocol {

// The server's name; the socket itself lives in the user's runtime folder.
ZV_EXPORT QString serverName();
// Full path of the per-user socket that the name stands for.
ZV_EXPORT QString serverPath();

// Longest text of a report, in bytes on the wire.
constexpr quint32 MaxTextBytes = 64 * 1024;

struct Capture
{
    bool hasWidget = false;
    QPoint topLeft;
    QSize size;
    QString texts[3];
};

enum class ReadResult { Ok, Incomplete, Malformed };

// Sets a stream to the protocol's fixed format.
ZV_EXPORT void prepareStream(QDataStream &stream);
ZV_EXPORT QByteArray encodeMode(bool capture);
ZV_EXPORT QByteArray encodeCapture(const Capture &capture);
ZV_EXPORT QByteArray encodeCommand(const QString &command);

// Reads one string from the front of buffer; strings longer than MaxTextBytes are malformed.
ZV_EXPORT ReadResult readString(const QByteArray &buffer, int &offset, QString &text);

} // namespace QSpyProtocol
