#include "base/core/zstringlistpack.h"

#include "base/core/zdatapack.h"

void writeStringListToPack(const QStringList &texts, ZDataPack &pack)
{
    const QString key = ZDataPack::indexedKey(0);
    pack.setValue(key, pack.childCount());
    ZDataPack list;
    for (const QString &text : texts) {
        ZDataPack entry;
        entry.setValue(key, text);
        list.appendChild(entry);
    }
    pack.appendChild(list);
}

QStringList readStringListFromPack(const ZDataPack &pack)
{
    const QString key = ZDataPack::indexedKey(0);
    QStringList texts;
    if (!pack.contains(key))
        return texts;
    bool ok = false;
    const int index = pack.value(key).toInt(&ok);
    if (!ok || index < 0 || index >= pack.childCount())
        return texts;
    const QVector<ZDataPack> entries = pack.child(index).children();
    for (const ZDataPack &entry : entries)
        texts << entry.value(key).toString();
    return texts;
}
