#pragma once

#include "base/core/zdatapack.h"
#include "model/media/zmediaitembase.h"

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

// The update of a kind that keeps a record: when the pack differs from the item's own, the record
// read from it is applied and the item takes its name (announced).
template <class Record, class Apply>
void updateWithRecord(ZMediaItemBase &item, const ZDataPack &pack, Apply apply)
{
    if (!differs(item, pack))
        return;
    const Record record = read<Record>(pack);
    apply(record);
    item.rename(static_cast<const st_MediaInfoStru &>(record).name, true);
}

// The item of a pack that carries only the base keys: made by the kind's create under the
// pack's GUID, then named after the pack's name when it has one (announced).
template <class Item>
ZMediaItemBase *namedFromPack(const ZDataPack &pack)
{
    const QString name = pack.value(QStringLiteral("name")).toString();
    Item *item = Item::create(pack.value(QStringLiteral("resourceid")).toString(), nullptr);
    if (!name.isEmpty())
        item->rename(name, true);
    return item;
}

// The item of a kind whose create takes only a GUID and whose settings record stands on its own:
// made under the pack's GUID, given the record read from the pack, then named after the pack's
// name when it has one (not announced: the item is new).
template <class Item, class Settings>
ZMediaItemBase *withSettingsFromPack(const ZDataPack &pack)
{
    const st_MediaInfoStru base = read<st_MediaInfoStru>(pack);
    Item *item = Item::create(base.resourceid, nullptr);
    item->applySettings(read<Settings>(pack));
    if (!base.name.isEmpty())
        item->rename(base.name, false);
    return item;
}

// The update of such a kind: a pack whose name differs renames the item (announced).
inline void takeName(ZMediaItemBase &item, const ZDataPack &pack)
{
    const QString name = pack.value(QStringLiteral("name")).toString();
    if (name != item.name())
        item.rename(name, true);
}

} // namespace ZKindPack
