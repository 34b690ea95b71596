#include "base/core/zcommandpacks.h"

#include "base/core/zpicturelimits.h"

#include "base/core/zcommandaction.h"

#include <QBuffer>
#include <QImageReader>
#include <QPixmap>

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

QVariantList toVariantList(const QStringList &strings)
{
    QVariantList values;
    values.reserve(strings.size());
    for (const QString &text : strings)
        values << text;
    return values;
}

QStringList toStringList(const QVariantList &values)
{
    QStringList strings;
    strings.reserve(values.size());
    for (const QVariant &value : values)
        strings << value.toString();
    return strings;
}

void writeStringMap(ZDataPack pack, int position, const QMap<QString, QString> &map)
{
    ZDataPack list = appendIndexedChild(pack, position);
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        ZDataPack entry;
        entry.setValue(ZDataPack::indexedKey(0), it.key());
        entry.setValue(ZDataPack::indexedKey(1), it.value());
        list.appendChild(entry);
    }
}

QMap<QString, QString> readStringMap(const ZDataPack &pack, int position)
{
    QMap<QString, QString> map;
    const ZDataPack list = indexedChild(pack, position);
    // A received map longer than a list may be reads as missing
    if (!list.isValid() || list.childCount() > ZCommandAction::MaxListEntries)
        return map;
    for (const ZDataPack &entry : list.children())
        map.insert(entry.indexedValue(0).toString(), entry.indexedValue(1).toString());
    return map;
}

QByteArray pictureBytes(const QPixmap &picture)
{
    QByteArray bytes;
    if (picture.isNull())
        return bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes;
}

QPixmap pictureFromBytes(const QByteArray &bytes)
{
    // The size is read from the header before any pixel is made
    return QPixmap::fromImage(ZPictureLimits::readBytes(bytes, "PNG", QSize(MaxPictureSide, MaxPictureSide)));
}

} // namespace ZCMD
