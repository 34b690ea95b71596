#pragma once

#include <QString>
#include <QVariant>

#include "zdatapack.h"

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
        if (!v.isValid())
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
