#include "actions/commands/cmdfieldforms.h"

#include "base/core/zcommandpacks.h"

namespace CmdImpl {

void writeChildPack(ZDataPack &pack, int index, const ZDataPack &child)
{
    Q_UNUSED(index)
    pack.appendChild(child.clone());
}

void readChildPack(const ZDataPack &pack, int index, ZDataPack &child)
{
    if (pack.isValid() && index >= 0 && index < pack.childCount())
        child = pack.child(index).clone();
}

void writePackInRecord(ZDataPack &pack, int position, const ZDataPack &inner)
{
    if (inner.isValid())
        ZCMD::appendIndexedChild(pack, position).appendChild(inner.clone());
}

void readPackInRecord(const ZDataPack &pack, int position, ZDataPack &inner)
{
    const ZDataPack holder = ZCMD::indexedChild(pack, position);
    if (holder.isValid() && holder.childCount() > 0)
        inner = holder.child(0);
}

void writeRecordPack(ZDataPack &pack, int position, const ZDataPack &record)
{
    pack.setValue(ZDataPack::indexedKey(position), pack.childCount());
    pack.appendChild(record.isValid() ? record.clone() : ZDataPack());
}

void readRecordPack(const ZDataPack &pack, int position, ZDataPack &record)
{
    const ZDataPack child = ZCMD::indexedChild(pack, position);
    if (child.isValid())
        record = child.clone();
}

} // namespace CmdImpl
