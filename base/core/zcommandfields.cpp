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
    writeStringMap(pack, position, values);
}

QMap<QString, QString> readMapValues(const ZDataPack &pack, int position)
{
    return readStringMap(pack, position);
}

} // namespace field
} // namespace ZCMD
