#include "base/core/zcommandaction.h"

#include <QVector>

#include "base/core/zsafeobject.h"
#include "base/core/zsafeobjectregistry.h"

namespace ZCMD {

namespace {
// The argument keys, made once: every command writes and reads them.
const QString &zcommandactionKey(int position)
{
    static const QVector<QString> keys = [] {
        QVector<QString> list;
        for (int i = 0; i < 64; ++i)
            list << ZDataPack::indexedKey(i);
        return list;
    }();
    if (position >= 0 && position < keys.size())
        return keys.at(position);
    thread_local QString other;
    other = ZDataPack::indexedKey(position);
    return other;
}

// The element values of a list argument's child pack, each converted; empty for a null pack or
// one with more entries than a list may hold.
template <class List, class Convert>
List zcommandactionReadList(const ZDataPack &list, Convert convert)
{
    List values;
    const int count = list.isValid() ? list.childCount() : 0;
    if (count > ZCommandAction::MaxListEntries)
        return values;
    values.reserve(count);
    const QString &elementKey = zcommandactionKey(0);
    for (int i = 0; i < count; ++i)
        values.append(convert(list.child(i).value(elementKey)));
    return values;
}
} // namespace

ZCommandAction::ZCommandAction() = default;

ZCommandAction::ZCommandAction(const ZDataPack &pack) : ZCommandBase(pack) {}

bool ZCommandAction::canExecute()
{
    for (const Precondition &condition : qAsConst(m_preconditions)) {
        if (!condition())
            return false;
    }
    return true;
}

void ZCommandAction::writeArg(int position, const QVariant &value)
{
    ownPack().setValue(zcommandactionKey(position), value);
}

QVariant ZCommandAction::readArg(int position) const
{
    return packRef().value(zcommandactionKey(position));
}

bool ZCommandAction::hasArg(int position) const
{
    const ZDataPack &own = packRef();
    return own.isValid() && own.contains(zcommandactionKey(position));
}

void ZCommandAction::writeObjectArg(int position, const ZSafeObject *object)
{
    writeArg(position, object ? object->guid() : nullGuid());
}

bool ZCommandAction::resolveObject(const QString &guid, ZSafeObject **found) const
{
    *found = nullptr;
    if (guid == nullGuid())
        return true;
    *found = ZSafeObjectRegistry::instance()->find(guid);
    return *found != nullptr;
}

template <class List>
void ZCommandAction::writeListOf(int position, const List &values)
{
    ZDataPack list;
    const QString &elementKey = zcommandactionKey(0);
    for (const auto &value : values) {
        ZDataPack element;
        element.setValue(elementKey, value);
        list.appendChild(element);
    }
    ZDataPack &own = ownPack();
    writeArg(position, own.childCount());
    own.appendChild(list);
}

void ZCommandAction::writeListArg(int position, const QVariantList &values)
{
    writeListOf(position, values);
}

ZDataPack ZCommandAction::childAt(int position) const
{
    if (!hasArg(position))
        return ZDataPack::nullPack();
    bool ok = false;
    const int index = readArg(position).toInt(&ok);
    // A received index out of range reads as missing
    const ZDataPack &own = packRef();
    if (!ok || index < 0 || index >= own.childCount())
        return ZDataPack::nullPack();
    return own.child(index);
}

QVariantList ZCommandAction::readListArg(int position) const
{
    return zcommandactionReadList<QVariantList>(childAt(position), [](const QVariant &value) { return value; });
}

void ZCommandAction::writeStringListArg(int position, const QStringList &values)
{
    writeListOf(position, values);
}

QStringList ZCommandAction::readStringListArg(int position) const
{
    return zcommandactionReadList<QStringList>(childAt(position), [](const QVariant &value) { return value.toString(); });
}

void ZCommandAction::writeInt64ListArg(int position, const QList<qint64> &values)
{
    QVariantList list;
    list.reserve(values.size());
    for (qint64 value : values)
        list.append(QVariant::fromValue<qlonglong>(value));
    writeListOf(position, list);
}

QList<qint64> ZCommandAction::readInt64ListArg(int position) const
{
    return zcommandactionReadList<QList<qint64>>(childAt(position), [](const QVariant &value) { return value.toLongLong(); });
}

void ZCommandAction::writeMapArg(int position, const QMap<QString, QString> &values)
{
    ZDataPack map = writeRecordArg(position);
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        ZDataPack entry;
        entry.setValue(zcommandactionKey(0), it.key());
        entry.setValue(zcommandactionKey(1), it.value());
        map.appendChild(entry);
    }
}

QMap<QString, QString> ZCommandAction::readMapArg(int position) const
{
    QMap<QString, QString> values;
    const ZDataPack map = childAt(position);
    if (!map.isValid() || map.childCount() > MaxListEntries)
        return values;
    for (const ZDataPack &entry : map.children())
        values.insert(entry.value(zcommandactionKey(0)).toString(), entry.value(zcommandactionKey(1)).toString());
    return values;
}

ZDataPack ZCommandAction::writeRecordArg(int position)
{
    ZDataPack record;
    ZDataPack &own = ownPack();
    writeArg(position, own.childCount());
    own.appendChild(record);
    return record;
}

ZDataPack ZCommandAction::readRecordArg(int position) const
{
    return childAt(position);
}

} // namespace ZCMD
