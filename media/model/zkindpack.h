#pragma once

#include "zdatapack.h"
#include "zmediaitembase.h"

// Pack mechanics shared by the media kinds that keep a settings record of their own: the
// record's keys written over the base pack, a fresh record read back, and the test whether an
// arriving pack differs from the item's own. Main thread.
namespace ZKindPack {

// Writes the settings' keys over a pack the base writer filled; the record's base fields are
// the item's own, so only the kind's keys change the pack.
template <class Record>
void writeSettings(const ZMediaItemBase &item, const Record &settings, ZDataPack &pack)
{
    Record full = settings;
    static_cast<st_MediaInfoStru &>(full) = item.info();
    full.pack(pack);
}

// A record with its defaults, then every key the pack holds.
template <class Record>
Record read(const ZDataPack &pack)
{
    Record record;
    record.unpack(pack);
    return record;
}

// True when the pack differs (name, keys, children) from the one the item writes now.
inline bool differs(ZMediaItemBase &item, const ZDataPack &pack)
{
    ZDataPack own;
    item.writePack(own);
    return own != pack;
}

} // namespace ZKindPack
