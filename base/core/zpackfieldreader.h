#pragma once

#include <QString>
#include <QVariant>

#include "base/core/zdatapack.h"

// Reads record fields from a pack: a present value is converted (a failed conversion gives the
// type's zero value); an absent key leaves the field as it is, so readers start from a new record.
struct ZPackFieldReader
{
    const ZDataPack &pack;

    bool has(const QString &key) const { return pack.value(key).isValid(); }

    // A present value converted into the field (a failed conversion gives the type's zero value);
    // an invalid one leaves the field as it is.
    static void convert(const QVariant &v, int &field)
    {
        if (!v.isValid() || shortDecimal(v, field))
            return;
        bool ok = false;
        const int value = v.toInt(&ok);
        field = ok ? value : 0;
    }
    static void convert(const QVariant &v, float &field)
    {
        if (!v.isValid())
            return;
        bool ok = false;
        const float value = v.toFloat(&ok);
        field = ok ? value : 0.0f;
    }
    static void convert(const QVariant &v, qint64 &field)
    {
        if (!v.isValid())
            return;
        int number = 0;
        if (shortDecimal(v, number)) {
            field = number;
            return;
        }
        bool ok = false;
        const qint64 value = v.toLongLong(&ok);
        field = ok ? value : 0;
    }
    static void convert(const QVariant &v, bool &field)
    {
        if (v.isValid())
            field = v.toBool();
    }
    static void convert(const QVariant &v, QString &field)
    {
        if (v.isValid())
            field = v.toString();
    }

    // As QVariant::toInt and toLongLong (0 for a value that is no number).
    static int toInt(const QVariant &v)
    {
        int number = 0;
        return !v.isValid() || shortDecimal(v, number) ? number : v.toInt();
    }
    static qint64 toLongLong(const QVariant &v)
    {
        int number = 0;
        return !v.isValid() || shortDecimal(v, number) ? number : v.toLongLong();
    }

    // A text of one to nine decimal digits, a '-' before them allowed, read as QVariant's
    // conversions read it but without their locale-aware parsing (the values read from a project
    // file are texts); false for any other value, which takes the general conversion.
    static bool shortDecimal(const QVariant &v, int &number)
    {
        if (v.userType() != QMetaType::QString)
            return false;
        const QString &text = *static_cast<const QString *>(v.constData());
        const QChar *c = text.constData();
        int size = text.size();
        const bool negative = size > 0 && c->unicode() == u'-';
        if (negative) {
            ++c;
            --size;
        }
        if (size < 1 || size > 9)
            return false;
        int value = 0;
        for (int i = 0; i < size; ++i) {
            const unsigned digit = unsigned(c[i].unicode()) - unsigned(u'0');
            if (digit > 9)
                return false;
            value = value * 10 + int(digit);
        }
        number = negative ? -value : value;
        return true;
    }

    template <class T>
    void read(const QString &key, T &field) const
    {
        convert(pack.value(key), field);
    }
    // Reads the key, or sets the field to the given default when the pack lacks it.
    template <class T>
    void readOr(const QString &key, T &field, const T &fallback) const
    {
        field = fallback;
        read(key, field);
    }
};
