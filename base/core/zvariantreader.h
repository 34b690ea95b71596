#pragma once

#include <QVariant>

#include "base/core/zglobal.h"

class QDataStream;

// Reads a QVariant in Qt's stream form (the same bytes as QVariant's own reader, stream versions
// from Qt 5.0) from data that may come from a file or the network: only an allow-list of value
// types is read (numbers, texts, lists and maps, dates, geometry, colours, fonts, pens, brushes,
// regions, easing curves, transforms, key sequences and data packs); counts of lists, maps,
// string lists, polygons and the Qt values ZQtValueReader checks are bounded by the data before
// anything is allocated, and nesting (of containers and of data packs held in values) stops at
// MaxDepth. A refused value logs a line and sets ReadCorruptData on the stream.
class ZV_EXPORT ZVariantReader
{
public:
    static constexpr int MaxDepth = 512;
    static constexpr quint32 MaxItems = 1u << 24;

    static void read(QDataStream &stream, QVariant &value);
    // A QVariantMap in Qt's stream form (count, then key and value pairs) by the same rules: the
    // count is checked against the bytes left, every value is read as above. A refused entry
    // leaves the map empty and ReadCorruptData (or ReadPastEnd) set on the stream.
    static void readMap(QDataStream &stream, QVariantMap &map);

    // Nesting level of the readers on this thread, shared by packs and containers.
    class ZV_EXPORT DepthGuard
    {
    public:
        DepthGuard();
        ~DepthGuard();
        DepthGuard(const DepthGuard &) = delete;
        DepthGuard &operator=(const DepthGuard &) = delete;
        bool exceeded() const;
    };
};
