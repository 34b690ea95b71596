#include "base/core/zcommandfields.h"

#include "base/core/zcommandaction.h"

namespace ZCMD {
namespace field {

ZDataPack childAt(const ZDataPack &pack, int position)
{
    return indexedChild(pack, position);
}

QVariantList readListValues(const ZDataPack &pack, int position)
{
    QVariantList values;
    const ZDataPack list = childAt(pack, position);
    const int count = list.isValid() ? list.childCount() : 0;
    if (count > ZCommandAction::MaxListEntries)
        return values;
    values.reserve(count);
    const QString elementKey = ZDataPack::indexedKey(0);
    for (int i = 0; i < count; ++i)
        values.append(list.child(i).value(elementKey));
    return values;
}

void writeMapValues(ZDataPack &pack, int position, const QMap<QString, QString> &values)
{
    ZDataPack map = appendIndexedChild(pack, position);
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        ZDataPack entry;
        entry.setValue(ZDataPack::indexedKey(0), it.key());
        entry.setValue(ZDataPack::indexedKey(1), it.value());
        map.appendChild(entry);
    }
}

QMap<QString, QString> readMapValues(const ZDataPack &pack, int position)
{
    QMap<QString, QString> values;
    const ZDataPack map = childAt(pack, position);
    if (!map.isValid() || map.childCount() > ZCommandAction::MaxListEntries)
        return values;
    for (const ZDataPack &entry : map.children())
        values.insert(entry.value(ZDataPack::indexedKey(0)).toString(), entry.value(ZDataPack::indexedKey(1)).toString());
    return values;
}

} // namespace field
} // namespace ZCMD
