#pragma once

// Hostile forms of a project's saved item state (the "Serialization" data), written byte by byte
// as a damaged file or a hostile peer would: a list or a map claiming two thousand million
// entries, and a PNG picture that is small as a file and vast once decoded (all its pixels zero,
// deflated with one back-reference for every 258 bytes).

#include <QBrush>
#include <QByteArray>
#include <QColor>
#include <QDataStream>
#include <QFont>
#include <QPen>
#include <QSize>
#include <QTransform>
#include <QIODevice>
#include <QString>
#include <QtEndian>
#include <array>

namespace zvtest {

namespace hostilestate {

inline quint32 crc32(const QByteArray &bytes)
{
    static const auto table = [] {
        std::array<quint32, 256> t{};
        for (quint32 n = 0; n < 256; ++n) {
            quint32 c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    quint32 c = 0xffffffffu;
    for (const char byte : bytes)
        c = table[(c ^ quint8(byte)) & 0xff] ^ (c >> 8);
    return c ^ 0xffffffffu;
}

inline QByteArray bigEndian(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

inline QByteArray pngChunk(const char *type, const QByteArray &data)
{
    const QByteArray typed = QByteArray(type, 4) + data;
    return bigEndian(quint32(data.size())) + typed + bigEndian(crc32(typed));
}

// Writes bits least significant first, as deflate packs them.
class BitWriter
{
public:
    void bits(quint32 value, int count)
    {
        for (int i = 0; i < count; ++i) {
            m_byte |= quint8(((value >> i) & 1) << m_used);
            if (++m_used == 8)
                flush();
        }
    }
    // A Huffman code, most significant bit first.
    void code(quint32 value, int count)
    {
        for (int i = count - 1; i >= 0; --i)
            bits((value >> i) & 1, 1);
    }
    QByteArray take()
    {
        if (m_used)
            flush();
        return m_bytes;
    }

private:
    void flush()
    {
        m_bytes.append(char(m_byte));
        m_byte = 0;
        m_used = 0;
    }
    QByteArray m_bytes;
    quint8 m_byte = 0;
    int m_used = 0;
};

// A zlib stream of count zero bytes in one block of fixed codes.
inline QByteArray zeroStream(quint64 count)
{
    BitWriter out;
    out.bits(1, 1); // final block
    out.bits(1, 2); // fixed codes
    out.code(0x30, 8); // literal 0
    quint64 left = count - 1;
    while (left >= 258) {
        out.code(0xc5, 8); // length 258
        out.code(0, 5); // distance 1
        left -= 258;
    }
    for (; left > 0; --left)
        out.code(0x30, 8);
    out.code(0, 7); // end of block
    // Adler-32 of zeros: a stays 1, b adds 1 for every byte
    const quint32 adler = (quint32(count % 65521) << 16) | 1u;
    return QByteArray("\x78\x01", 2) + out.take() + bigEndian(adler);
}

} // namespace hostilestate

// A PNG file of width x height pixels of RGBA, every pixel zero: about a 160th of its pixels'
// bytes as a file.
inline QByteArray zeroPng(quint32 width, quint32 height)
{
    using namespace hostilestate;
    QByteArray header = bigEndian(width) + bigEndian(height);
    header += QByteArray("\x08\x06\x00\x00\x00", 5); // 8 bits, RGBA, deflate, no filter method, no interlace
    const quint64 rows = quint64(height) * (1 + quint64(width) * 4);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header) + pngChunk("IDAT", zeroStream(rows))
           + pngChunk("IEND", QByteArray());
}

// A text in Qt's stream form (Qt 5).
inline QByteArray streamText(const QString &text)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream << text;
    return bytes;
}

// The state map with one entry under key whose value claims count entries: a list (QVariant type
// 9) or a map (type 8), with nothing after the count.
inline QByteArray containerBomb(const QString &key, quint32 type, quint32 count = 0x7fffffffu)
{
    return hostilestate::bigEndian(1) + streamText(key) + hostilestate::bigEndian(type) + QByteArray(1, '\0')
           + hostilestate::bigEndian(count);
}

// The state map with one entry under key holding a picture value (QVariant type 70) of the PNG.
inline QByteArray pictureValue(const QString &key, const QByteArray &png)
{
    return hostilestate::bigEndian(1) + streamText(key) + hostilestate::bigEndian(70) + QByteArray(1, '\0')
           + hostilestate::bigEndian(1) + png;
}

// The state map with one entry under key holding the bytes (QVariant type 12, a byte array).
inline QByteArray bytesValue(const QString &key, const QByteArray &bytes)
{
    return hostilestate::bigEndian(1) + streamText(key) + hostilestate::bigEndian(12) + QByteArray(1, '\0')
           + hostilestate::bigEndian(quint32(bytes.size())) + bytes;
}

// An art text's look in its stream form whose texture is the PNG and whose text is the given one.
// The field order is the look's: alignment, animation, switch time, background, texture, brush
// twice, font, outline, pen, shadow radius, colour, flag and offsets, size, hold time, text,
// underline, scroll flag, offset, step and gap.
// With textureBrush the brush is a texture brush of the same PNG too.
inline QByteArray artTextLook(const QString &text, const QByteArray &png, bool textureBrush = false)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream << qint32(132) << qint32(-1) << qint32(2000) << QColor(Qt::transparent) << qint32(1);
    stream.writeRawData(png.constData(), png.size());
    for (int i = 0; i < 2; ++i) {
        if (textureBrush) {
            stream << quint8(Qt::TexturePattern) << QColor(Qt::black) << qint32(1);
            stream.writeRawData(png.constData(), png.size());
            stream << QTransform();
        } else {
            stream << QBrush(Qt::white);
        }
    }
    stream << QFont(QStringLiteral("Sans"), 70) << false
           << QPen(QBrush(QColor(255, 255, 255, 60)), 3) << double(20) << QColor(Qt::white) << false << double(8)
           << double(8) << QSize(1920, 300) << qint32(5000) << text << false << false << qint32(0) << qint32(5)
           << qint32(50);
    return bytes;
}

} // namespace zvtest
