#include "drivers/devices/zcctrlcommandbytes.h"

#include "base/core/zorvanecategory.h"

namespace CentralControl {

namespace {
int hexValue(QChar c)
{
    const ushort u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}
} // namespace

QString ZCCtrlCommandBytes::cleanedDigits(const QString &text)
{
    QString cleaned = text.simplified();
    cleaned.remove(QLatin1Char(' '));
    if (cleaned.size() % 2 == 1)
        cleaned.prepend(QLatin1Char('0'));
    return cleaned;
}

int ZCCtrlCommandBytes::hexToBytes(const QString &text, char *buffer, int capacity)
{
    // One pass over the text without copying it: white space skipped, digits paired; an odd
    // count pairs as if a 0 stood in front
    const QChar *chars = text.constData();
    const int size = text.size();
    int digits = 0;
    for (int i = 0; i < size; ++i) {
        if (!chars[i].isSpace())
            ++digits;
    }
    const int count = (digits + 1) / 2;
    if (count == 0 || count > capacity)
        return -1;
    int nibble = digits % 2;
    int value = 0;
    int out = 0;
    for (int i = 0; i < size; ++i) {
        if (chars[i].isSpace())
            continue;
        const int digit = hexValue(chars[i]);
        if (digit < 0)
            return -1;
        value = (value << 4) | digit;
        if (++nibble == 2) {
            buffer[out++] = static_cast<char>(value);
            value = 0;
            nibble = 0;
        }
    }
    return count;
}

bool ZCCtrlCommandBytes::encode(const st_CommandSendStru &command)
{
    m_size = 0;
    m_text = QByteArray();
    if (command.commandSendType == 1) {
        m_text = command.commandText.toUtf8();
        m_size = m_text.size();
        return m_size > 0;
    }
    if (command.commandSendType != 0)
        return false;
    const int count = hexToBytes(command.commandText, m_buffer.data(), MaxHexBytes);
    if (count < 0) {
        qCWarning(zorvaneCategory) << "central control: refused hexadecimal command of" << command.commandText.size()
                                   << "characters (empty, not hexadecimal or over" << MaxHexBytes << "bytes)";
        return false;
    }
    m_size = count;
    return true;
}

} // namespace CentralControl
