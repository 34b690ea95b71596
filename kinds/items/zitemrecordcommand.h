#pragma once

#include <QDataStream>
#include <QVariant>

#include "base/core/zcommandaction.h"
#include "base/core/zdatapack.h"
#include "base/core/zlotterydata.h"
#include "kinds/items/zmediacreation.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmediaitembase.h"
#include "base/core/zsafeobjectregistry.h"

namespace CmdImpl {
namespace Media {

// The pack form of a settings record: its own pack operations, or for the prize-draw settings
// their positional members.
template <class Record>
void packRecord(const Record &record, ZDataPack &pack)
{
    record.pack(pack);
}
template <class Record>
void unpackRecord(Record &record, const ZDataPack &pack)
{
    record.unpack(pack);
}
inline void packRecord(const LotteryData &record, ZDataPack &pack)
{
    record.packMembers(pack);
}
inline void unpackRecord(LotteryData &record, const ZDataPack &pack)
{
    record.unpackMembers(pack);
}

// A command on one item of the class Item (key 0, its GUID, resolved by a precondition) that
// carries a settings record (key 1, in a child pack). The redo of a derived command runs only
// where the item exists as an Item.
template <class Item, class Record>
class ItemRecordCommand : public ZCMD::ZCommandAction
{
public:
    ItemRecordCommand(ZMediaItemBase *item, const Record &settings)
        : m_item(dynamic_cast<Item *>(item)), m_settings(settings)
    {
        writeObjectArg(0, item);
        ZDataPack record = writeRecordArg(1);
        packRecord(m_settings, record);
        addObjectPrecondition(0, m_item);
    }
    // A pack without the record keeps the record's defaults.
    explicit ItemRecordCommand(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
    {
        const ZDataPack record = readRecordArg(1);
        if (record.isValid())
            unpackRecord(m_settings, record);
        addObjectPrecondition(0, m_item);
    }

    const Record &settings() const { return m_settings; }

protected:
    Item *m_item = nullptr;
    Record m_settings;
};

// A command on one item of the class Item (key 0, its GUID, resolved by a precondition) that
// carries a record in its data-stream form (key 1, a byte array; a missing one reads from an empty
// array). The redo of a derived command runs only where the item exists as an Item.
template <class Item, class Record>
class ItemStreamCommand : public ZCMD::ZCommandAction
{
public:
    ItemStreamCommand(ZMediaItemBase *item, const Record &settings)
        : m_item(dynamic_cast<Item *>(item)), m_settings(settings)
    {
        writeObjectArg(0, item);
        QByteArray bytes;
        QDataStream stream(&bytes, QIODevice::WriteOnly);
        stream << m_settings;
        writeArg(1, bytes);
        addObjectPrecondition(0, m_item);
    }
    explicit ItemStreamCommand(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
    {
        const QByteArray bytes = readArg(1).toByteArray();
        QDataStream stream(bytes);
        stream >> m_settings;
        addObjectPrecondition(0, m_item);
    }

    const Record &settings() const { return m_settings; }

protected:
    Item *m_item = nullptr;
    Record m_settings;
};

// A command on one item of the class Item (key 0, its GUID, resolved by a precondition) with one
// value (key 1). The redo of a derived command runs only where the item exists as an Item.
template <class Item, class Value>
class ItemValueCommand : public ZCMD::ZCommandAction
{
public:
    ItemValueCommand(ZMediaItemBase *item, const Value &value) : m_item(dynamic_cast<Item *>(item)), m_value(value)
    {
        writeObjectArg(0, item);
        writeArg(1, QVariant::fromValue(m_value));
        addObjectPrecondition(0, m_item);
    }
    explicit ItemValueCommand(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
    {
        readArg(1, m_value);
        addObjectPrecondition(0, m_item);
    }

    const Value &value() const { return m_value; }

protected:
    Item *m_item = nullptr;
    Value m_value{};
};

// A command that makes one item under a GUID (key 0) in a group (key 1, resolved by a
// precondition; null: no group) from a record (key 2, in a child pack). Result: the item
// (QObject*), null when the GUID names a live object; a made item is announced with 1612.
template <class Record>
class AddWithRecord : public ZCMD::ZCommandAction
{
public:
    AddWithRecord(const QString &guid, ZMediaGroup *group, const Record &record)
        : m_guid(guid), m_group(group), m_record(record)
    {
        writeArg(0, m_guid);
        writeObjectArg(1, group);
        ZDataPack child = writeRecordArg(2);
        packRecord(m_record, child);
        addObjectPrecondition(1, m_group);
    }
    explicit AddWithRecord(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
    {
        readArg(0, m_guid);
        const ZDataPack child = readRecordArg(2);
        if (child.isValid())
            unpackRecord(m_record, child);
        addObjectPrecondition(1, m_group);
    }

    const Record &record() const { return m_record; }
    ZMediaItemBase *item() const { return m_item; }

protected:
    // Registers what make() builds, unless the GUID names a live object, and keeps it as the result.
    template <class Make>
    void create(Make make)
    {
        m_item = nullptr;
        if (!m_guid.isEmpty() && !ZSafeObjectRegistry::instance()->contains(m_guid))
            m_item = registerMadeItem(make());
        setResult(QVariant::fromValue<QObject *>(m_item));
    }

    QString m_guid;
    ZMediaGroup *m_group = nullptr;
    Record m_record;
    ZMediaItemBase *m_item = nullptr;
};

} // namespace Media
} // namespace CmdImpl
