#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>

#include "base/core/zglobal.h"

// One OSC argument: the tag's character code ('i' 105, 'f' 102, 's' 115, 'b' 98) and its value
// (int, float, QString or QByteArray).
struct OscArgument
{
    qint32 type = 0;
    QVariant value;
};

// One OSC 1.0 message: its address and arguments. Any thread; no shared state.
class ZV_EXPORT OscMessage
{
public:
    QString address;
    QList<OscArgument> arguments;

    // What a datagram holds by its first byte.
    enum Kind
    {
        Message,
        Bundle,
        Unknown,
    };
    static Kind kindOf(const QByteArray &datagram);

    // Arguments read from one datagram at most; a message with more is refused.
    static constexpr int kMaxArguments = 128;

    // Decodes a datagram holding one message (address, tags of i, f, s, b, arguments); false
    // (logged at debug level) for a bad address or tag string, more than kMaxArguments
    // arguments, or arguments past the end.
    bool decode(const QByteArray &datagram);

    // The compact form handed on as a control action: a data stream of the address, the argument
    // count and each argument's type code and value.
    QByteArray toByteArray() const;
    // Reads that form; a stream error in the arguments leaves them empty.
    static OscMessage fromByteArray(const QByteArray &bytes);
};
