#include "drivers/external/osc/oscval.h"

#include <QtEndian>

namespace oscval {

// A text up to its NUL (or the end) occupies its length rounded down to 4, plus 4
int paddedTextSize(int length)
{
    return (length & ~3) + 4;
}

bool readInt32(const QByteArray &bytes, qint32 *value)
{
    if (bytes.size() < 4)
        return false;
    *value = qFromBigEndian<qint32>(bytes.constData());
    return true;
}

} // namespace oscval

OSCVal::~OSCVal() = default;

std::unique_ptr<OSCVal> OSCVal::create(char tag)
{
    switch (tag) {
    case 'i': return std::make_unique<OSCInt32>();
    case 'f': return std::make_unique<OSCFloat32>();
    case 's': return std::make_unique<OSCString>();
    case 'b': return std::make_unique<OSCBlob>();
    default: return nullptr;
    }
}

int OSCInt32::decode(const QByteArray &bytes)
{
    return oscval::readInt32(bytes, &m_value) ? 4 : -1;
}

int OSCFloat32::decode(const QByteArray &bytes)
{
    if (bytes.size() < 4)
        return -1;
    m_value = qFromBigEndian<float>(bytes.constData());
    return 4;
}

int OSCString::decode(const QByteArray &bytes)
{
    const int nul = bytes.indexOf('\0');
    const int length = nul < 0 ? bytes.size() : nul;
    const int size = oscval::paddedTextSize(length);
    if (size > bytes.size())
        return -1;
    m_value = QString::fromLatin1(bytes.constData(), length);
    return size;
}

int OSCBlob::decode(const QByteArray &bytes)
{
    qint32 n = 0;
    if (!oscval::readInt32(bytes, &n) || n < 0)
        return -1;
    const qint64 size = (qint64(n - 1) >> 2) * 4 + 8;
    if (size > bytes.size())
        return -1;
    // A copy of its own: the bytes may be a view into the datagram
    m_value = QByteArray(bytes.constData() + 4, n);
    return int(size);
}
