#pragma once

#include <QByteArray>
#include <QVariant>
#include <memory>

#include "base/core/zglobal.h"

// The decoded value of one OSC argument (big-endian wire form). decode reads from the start of
// the bytes left in the message and answers how many the argument occupies, or -1 when the
// argument would run past them. Lives only while one message is decoded.
class ZV_EXPORT OSCVal
{
public:
    virtual ~OSCVal();
    virtual QVariant toVariant() const = 0;
    virtual int decode(const QByteArray &bytes) = 0;

    // The value class of a type tag ('i', 'f', 's', 'b'); null for any other tag.
    static std::unique_ptr<OSCVal> create(char tag);
};

// Tag 'i': a signed 32-bit integer, 4 bytes.
class ZV_EXPORT OSCInt32 : public OSCVal
{
public:
    QVariant toVariant() const override { return m_value; }
    int decode(const QByteArray &bytes) override;

private:
    qint32 m_value = 0;
};

// Tag 'f': an IEEE-754 single, 4 bytes.
class ZV_EXPORT OSCFloat32 : public OSCVal
{
public:
    QVariant toVariant() const override { return m_value; }
    int decode(const QByteArray &bytes) override;

private:
    float m_value = 0;
};

// Tag 's': Latin-1 text up to its NUL, padded to a multiple of 4 (the NUL included).
class ZV_EXPORT OSCString : public OSCVal
{
public:
    QVariant toVariant() const override { return m_value; }
    int decode(const QByteArray &bytes) override;

private:
    QString m_value;
};

// Tag 'b': a signed 32-bit size n, then n bytes padded to a multiple of 4.
class ZV_EXPORT OSCBlob : public OSCVal
{
public:
    QVariant toVariant() const override { return m_value; }
    int decode(const QByteArray &bytes) override;

private:
    QByteArray m_value;
};
