#pragma once

#include "base/core/zdatapack.h"
#include "base/core/zglobal.h"

namespace CmdImpl {

// Pack forms of command arguments that the field list's own kinds do not give, for
// ZCMD::form<Write, Read>(n, &C::m).

// A pack as the command pack's child at the index, with no key naming it (the index is the
// number of children written before it); read back as a copy, the member kept when the pack has
// no such child.
ZV_EXPORT void writeChildPack(ZDataPack &pack, int index, const ZDataPack &child);
ZV_EXPORT void readChildPack(const ZDataPack &pack, int index, ZDataPack &child);

// A pack as the only child of the record child at the position; a null pack is left out, and a
// missing or empty record keeps the member.
ZV_EXPORT void writePackInRecord(ZDataPack &pack, int position, const ZDataPack &inner);
ZV_EXPORT void readPackInRecord(const ZDataPack &pack, int position, ZDataPack &inner);

// A record's own pack, as its sender wrote it, as the record child at the position: for a record
// whose reader does not give back every value it was written with (the member is then read from
// this pack).
ZV_EXPORT void writeRecordPack(ZDataPack &pack, int position, const ZDataPack &record);
ZV_EXPORT void readRecordPack(const ZDataPack &pack, int position, ZDataPack &record);

} // namespace CmdImpl
