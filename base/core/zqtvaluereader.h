#pragma once

#include <QtGlobal>

#include "base/core/zglobal.h"

class QDataStream;
class QDateTime;

// Bounded reading of the Qt value types whose own stream readers trust the data: pens and brushes
// (dash patterns and gradient stops are reserved at the declared count), regions (nested byte
// arrays and rectangle counts), easing curves (a function pointer is taken from the data) and date
// times (a zone name is handed to the system's zone database). Each value's bytes are checked
// field by field, every count against the bytes left, and only a checked copy reaches Qt's reader.
// A refused value logs a line and sets ReadCorruptData on the stream.
class ZV_EXPORT ZQtValueReader
{
public:
    // Longest dash pattern, gradient stop list and rectangle list read.
    static constexpr quint32 MaxEntries = 1u << 20;

    // True for the types read here rather than by QMetaType::load.
    static bool handles(int typeId);
    // Reads one value of a handled type into data (an object of that type); false when refused.
    static bool read(QDataStream &stream, int typeId, void *data);
    // A QDateTime read as above: a zone the system does not know is refused.
    static bool readDateTime(QDataStream &stream, QDateTime &value);
};
