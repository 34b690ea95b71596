#pragma once

#include <QMap>
#include <QString>

#include "base/core/zglobal.h"

// A dotted version number such as 2.1 or 4.8.0.19560. The number of parts decides first: a
// four-part number is newer than any two-part one (2.1.0.0 is newer than 3.0, and 2.1 is not
// equal to 2.1.0.0); numbers with as many parts compare part by part from the major part on.
class ZV_EXPORT ZVersionNumber
{
public:
    // No parts, four counted.
    ZVersionNumber() = default;
    ZVersionNumber(const QString &text);
    // Text in the local 8-bit encoding
    ZVersionNumber(const char *text);

    bool equals(const ZVersionNumber &other) const;
    bool isGreaterThan(const ZVersionNumber &other) const;
    // The counted parts joined with "."; a missing part prints as 0.
    QString toString() const;

    int part(int index) const { return parts.value(index, 0); }
    int partCount() const { return count; }

private:
    void parse(const QString &text);
    // -1, 0 or 1 as this number is older than, equal to or newer than the other
    int compare(const ZVersionNumber &other) const;

    QMap<int, int> parts;
    int count = 4;
};
