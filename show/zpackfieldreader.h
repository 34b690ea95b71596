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

    void read(const QString &key, int &field) const
    {
        const QVariant v = pack.value(key);
        if (!v.isValid())
            return;
        bool ok = false;
        const int value = v.toInt(&ok);
        field = ok ? value : 0;
    }
    void read(const QString &key, float &field) const
    {
        const QVariant v = pack.value(key);
        if (!v.isValid())
            return;
        bool ok = false;
        const float value = v.toFloat(&ok);
        field = ok ? value : 0.0f;
    }
    void read(const QString &key, qint64 &field) const
    {
        const QVariant v = pack.value(key);
        if (!v.isValid())
            return;
        bool ok = false;
        const qint64 value = v.toLongLong(&ok);
        field = ok ? value : 0;
    }
    void read(const QString &key, bool &field) const
    {
        const QVariant v = pack.value(key);
        if (v.isValid())
            field = v.toBool();
    }
    void read(const QString &key, QString &field) const
    {
        const QVariant v = pack.value(key);
        if (v.isValid())
            field = v.toString();
    }
    // Reads the key, or sets the field to the given default when the pack lacks it.
    template <class T>
    void readOr(const QString &key, T &field, const T &fallback) const
    {
        field = fallback;
        read(key, field);
    }
};
