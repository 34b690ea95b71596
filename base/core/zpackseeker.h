#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include "base/core/zdatapack.h"
#include "base/core/zglobal.h"
#include "base/core/zseeker.h"

// Query over a data pack tree:
//   PackSeeker(root).descendants(false).whereName("layer").forEach(...)
class ZV_EXPORT PackSeeker : public Seeker<ZDataPack, PackSeeker>
{
public:
    // A query whose first step passes the root on, whatever it is given.
    explicit PackSeeker(const ZDataPack &root);

    // Each child, in order.
    PackSeeker &children();
    // The pack itself when includeSelf, then every descendant in depth-first pre-order.
    PackSeeker &descendants(bool includeSelf = false);
    // Packs that store (or, expected false, do not store) the attribute.
    PackSeeker &whereHasKey(const QString &key, bool expected = true);
    // Packs whose value of the key (a bound key by its getter) equals the value.
    PackSeeker &whereValue(const QString &key, const QVariant &value, bool expected = true);
    PackSeeker &whereName(const QString &name, bool expected = true);
    PackSeeker &whereNameIn(const QStringList &names, bool expected = true);

    static Predicate nameFilter(const QString &name);
    static Predicate nameFilter(const QStringList &names);

    static ZDataPack emptyResult() { return ZDataPack(); }
    static ZDataPack startElement() { return ZDataPack(); }
};
