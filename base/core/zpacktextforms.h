#pragma once

#include <QBrush>
#include <QByteArray>
#include <QColor>
#include <QDataStream>
#include <QFont>
#include <QIODevice>
#include <QString>

#include "base/core/zglobal.h"

// Text forms of composite values in media packs.
namespace ZPackTextForms {
// "red,green,blue,alpha"; fewer than four parts read as opaque black.
ZV_EXPORT QString colorToText(const QColor &colour);
ZV_EXPORT QColor colorFromText(const QString &text);
// Base64 of the value's data-stream form.
ZV_EXPORT QString fontToText(const QFont &font);
ZV_EXPORT QFont fontFromText(const QString &text);
ZV_EXPORT QString brushToText(const QBrush &brush);
ZV_EXPORT QBrush brushFromText(const QString &text);

// Any value's data-stream form (stream version 5.12), and back: false when the bytes do not hold a
// whole value.
template <class T>
QByteArray streamedToBytes(const T &value)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(QDataStream::Qt_5_12);
    stream << value;
    return bytes;
}
template <class T>
bool streamedFromBytes(const QByteArray &bytes, T &value)
{
    QDataStream stream(bytes);
    stream.setVersion(QDataStream::Qt_5_12);
    stream >> value;
    return stream.status() == QDataStream::Ok;
}
// Base64 of the data-stream form, and back.
template <class T>
QString streamedToText(const T &value)
{
    return QString::fromLatin1(streamedToBytes(value).toBase64());
}
template <class T>
bool streamedFromText(const QString &text, T &value)
{
    return streamedFromBytes(QByteArray::fromBase64(text.toLatin1()), value);
}
} // namespace ZPackTextForms
