#include "zcctrlcommandsender.h"

#include "zorvanecategory.h"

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

int ZCCtrlCommandBytes::hexToBytes(const QString &text, char *buffer, int capacity, QString *digits)
{
    QString cleaned = text.simplified();
    cleaned.remove(QLatin1Char(' '));
    if (cleaned.size() % 2 == 1)
        cleaned.prepend(QLatin1Char('0'));
    if (digits)
        *digits = cleaned;
    const int count = cleaned.size() / 2;
    if (count == 0 || count > capacity)
        return -1;
    const QChar *chars = cleaned.constData();
    for (int i = 0; i < count; ++i) {
        const int high = hexValue(chars[2 * i]);
        const int low = hexValue(chars[2 * i + 1]);
        if (high < 0 || low < 0)
            return -1;
        buffer[i] = static_cast<char>((high << 4) | low);
    }
    return count;
}

bool ZCCtrlCommandBytes::encode(const st_CommandSendStru &command)
{
    m_size = 0;
    m_text = QByteArray();
    m_digits.clear();
    if (command.commandSendType == 1) {
        m_text = command.commandText.toUtf8();
        m_size = m_text.size();
        return m_size > 0;
    }
    if (command.commandSendType != 0)
        return false;
    const int count = hexToBytes(command.commandText, m_buffer.data(), MaxHexBytes, &m_digits);
    if (count < 0) {
        qCWarning(zorvaneCategory) << "central control: refused hexadecimal command of" << m_digits.size()
                                   << "digits (empty, not hexadecimal or over" << MaxHexBytes << "bytes)";
        return false;
    }
    m_size = count;
    return true;
}

} // namespace CentralControl
