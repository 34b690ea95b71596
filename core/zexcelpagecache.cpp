#include "zexcelpagecache.h"

#include <QDataStream>

#include "zstreamlimits.h"

QDataStream &operator>>(QDataStream &stream, ExcelPageCache &cache)
{
    stream >> cache.image;
    ZStreamLimits::readStringList(stream, cache.first);
    ZStreamLimits::readStringList(stream, cache.second);
    return stream;
}
