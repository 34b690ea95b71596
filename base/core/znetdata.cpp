#include "base/core/znetdata.h"

#include "base/core/zstreamlimits.h"

#include <cmath>

ZNetData &ZNetData::operator=(const ZNetData &other)
{
    if (this == &other)
        return *this;
    name = other.name;
    address = other.address;
    role = other.role;
    program = other.program;
    version = other.version;
    extraText = other.extraText;
    port = other.port;
    held = other.held;
    holder = other.holder;
    secondAddress = other.secondAddress;
    keepData = other.keepData;
    if (!other.keepData)
        data = other.data;
    return *this;
}

QString ZNetData::toString() const
{
    const QString text = address.toString();
    return role == 16 ? text : text + QLatin1Char(':') + program;
}

QHostAddress ZNetData::addressOfName(const QString &name)
{
    // A display host's name is its address; otherwise the program follows the last colon
    const QHostAddress whole(name);
    if (!whole.isNull())
        return whole;
    const int colon = name.lastIndexOf(QLatin1Char(':'));
    return colon > 0 ? QHostAddress(name.left(colon)) : QHostAddress();
}

int ZNetData::higherRoles(int role)
{
    if (role <= 0)
        return 0xFFFF;
    const int shift = int(std::log2(double(role))) + 1;
    return (0xFFFF << shift) & 0xFFFF;
}

QDataStream &operator<<(QDataStream &stream, const ZNetData &data)
{
    stream << qint32(data.magic) << data.name << data.address << qint32(data.role) << data.program << data.version
           << quint32(data.port) << data.held << data.holder << data.secondAddress << data.extraText << data.keepData;
    return stream;
}

QDataStream &operator>>(QDataStream &stream, ZNetData &data)
{
    qint32 magic = 0;
    stream >> magic;
    if (magic != 1234)
        return stream;
    data.magic = magic;
    qint32 role = 0;
    quint32 port = 0;
    // Texts are bounded by the bytes left before anything is allocated for them
    ZStreamLimits::readString(stream, data.name);
    stream >> data.address >> role;
    ZStreamLimits::readString(stream, data.program);
    ZStreamLimits::readString(stream, data.version);
    stream >> port >> data.held;
    ZStreamLimits::readString(stream, data.holder);
    stream >> data.secondAddress;
    ZStreamLimits::readString(stream, data.extraText);
    stream >> data.keepData;
    data.role = role;
    data.port = port;
    return stream;
}
