#include "zcommandpacks.h"

namespace ZCMD {

ZDataPack appendIndexedChild(ZDataPack parent, int position)
{
    ZDataPack child;
    parent.setValue(ZDataPack::indexedKey(position), parent.childCount());
    parent.appendChild(child);
    return child;
}

ZDataPack indexedChild(const ZDataPack &parent, int position)
{
    if (!parent.isValid() || !parent.contains(ZDataPack::indexedKey(position)))
        return ZDataPack::nullPack();
    bool ok = false;
    const int index = parent.indexedValue(position).toInt(&ok);
    if (!ok || index < 0 || index >= parent.childCount())
        return ZDataPack::nullPack();
    return parent.child(index);
}

} // namespace ZCMD
