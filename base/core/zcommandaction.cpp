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

void ZCommandAction::writeListArg(int position, const QVariantList &values)
{
    field::writeList(ownPack(), position, values);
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
    return field::readListValues(packRef(), position);
}

void ZCommandAction::writeStringListArg(int position, const QStringList &values)
{
    field::writeList(ownPack(), position, values);
}

QStringList ZCommandAction::readStringListArg(int position) const
{
    return toStringList(readListArg(position));
}

void ZCommandAction::writeInt64ListArg(int position, const QList<qint64> &values)
{
    field::writeList(ownPack(), position, values);
}

QList<qint64> ZCommandAction::readInt64ListArg(int position) const
{
    QList<qint64> values;
    for (const QVariant &value : readListArg(position))
        values.append(value.toLongLong());
    return values;
}

void ZCommandAction::writeMapArg(int position, const QMap<QString, QString> &values)
{
    writeStringMap(ownPack(), position, values);
}

QMap<QString, QString> ZCommandAction::readMapArg(int position) const
{
    return readStringMap(packRef(), position);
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
