#pragma once

#include <QByteArray>
#include <QString>
#include <array>

#include "drivers/devices/st_commandsendstru.h"
#include "base/core/zglobal.h"

namespace CentralControl {

// The bytes of one command: hexadecimal digit pairs decoded into a fixed buffer, or the UTF-8 of
// a text command.
struct ZV_EXPORT ZCCtrlCommandBytes
{
    static constexpr int MaxHexBytes = 1024;

    // False (nothing to send) for a send type other than 0 and 1, a hexadecimal text that is empty
    // after cleaning, holds a non-hex digit or makes more than MaxHexBytes bytes.
    bool encode(const st_CommandSendStru &command);
    // Hexadecimal text without white space and with a 0 in front for an odd length into buffer;
    // the byte count, or -1 for a refused text. Allocates nothing.
    static int hexToBytes(const QString &text, char *buffer, int capacity);
    // The digits hexToBytes reads: white space removed, a 0 in front for an odd length.
    static QString cleanedDigits(const QString &text);

    const char *data() const { return m_text.isNull() ? m_buffer.data() : m_text.constData(); }
    qint64 size() const { return m_size; }

private:
    std::array<char, MaxHexBytes> m_buffer{};
    QByteArray m_text;
    qint64 m_size = 0;
};

} // namespace CentralControl
