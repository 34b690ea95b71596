#pragma once

#include <QDataStream>
#include <QVariant>
#include <tuple>

#include "base/core/zcommandaction.h"
#include "base/core/zdatapack.h"
#include "base/core/zlotterydata.h"
#include "kinds/items/zextendedfields.h"
#include "kinds/items/zmediacreation.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmediaitembase.h"
#include "base/core/zsafeobjectregistry.h"

namespace CmdImpl {
namespace Media {

// The item as an Item, by its GUID (ZObjectRef::naming): an item of another class keeps its GUID,
// so the target's precondition refuses the command instead of running it on nothing.
template <class Item>
ZCMD::ZObjectRef<Item> itemRef(ZMediaItemBase *item)
{
    return ZCMD::ZObjectRef<Item>::naming(item);
}

// A command on one item of the class Item (key 0, its GUID, the target) that carries a settings
// record (key 1, in a child pack; a pack without it keeps the record's defaults). The redo of a
// derived command runs only where the item exists as an Item.
template <class Item, class Record>
class ItemRecordCommand : public ZCMD::ZCommandAction
{
public:
    ItemRecordCommand(ZMediaItemBase *item, const Record &settings) : ItemRecordCommand(item, settings, ExtendedFields{})
    {
        writeFields(*this);
    }
    explicit ItemRecordCommand(const ZDataPack &pack) : ItemRecordCommand(pack, ExtendedFields{}) { readFields(*this); }

    static constexpr auto fields()
    {
        return ZCMD::fieldList(ZCMD::target(0, &ItemRecordCommand::m_item), ZCMD::record(1, &ItemRecordCommand::m_settings));
    }

    const Record &settings() const { return m_settings; }

protected:
    ItemRecordCommand(ZMediaItemBase *item, const Record &settings, ExtendedFields)
        : m_item(itemRef<Item>(item)), m_settings(settings)
    {
    }
    ItemRecordCommand(const ZDataPack &pack, ExtendedFields) : ZCMD::ZCommandAction(pack) {}

    ZCMD::ZObjectRef<Item> m_item;
    Record m_settings;
};

// A command on one item of the class Item (key 0, its GUID, the target) that carries a record in
// its data-stream form (key 1, a byte array; a missing one reads from an empty array). The redo
// of a derived command runs only where the item exists as an Item.
template <class Item, class Record>
class ItemStreamCommand : public ZCMD::ZCommandAction
{
public:
    ItemStreamCommand(ZMediaItemBase *item, const Record &settings) : ItemStreamCommand(item, settings, ExtendedFields{})
    {
        writeFields(*this);
    }
    explicit ItemStreamCommand(const ZDataPack &pack) : ItemStreamCommand(pack, ExtendedFields{}) { readFields(*this); }

    static constexpr auto fields()
    {
        return ZCMD::fieldList(ZCMD::target(0, &ItemStreamCommand::m_item), ZCMD::stream(1, &ItemStreamCommand::m_settings));
    }

    const Record &settings() const { return m_settings; }

protected:
    ItemStreamCommand(ZMediaItemBase *item, const Record &settings, ExtendedFields)
        : m_item(itemRef<Item>(item)), m_settings(settings)
    {
    }
    ItemStreamCommand(const ZDataPack &pack, ExtendedFields) : ZCMD::ZCommandAction(pack) {}

    ZCMD::ZObjectRef<Item> m_item;
    Record m_settings;
};

// A command on one item of the class Item (key 0, its GUID, the target) with one value (key 1).
// The redo of a derived command runs only where the item exists as an Item.
template <class Item, class Value>
class ItemValueCommand : public ZCMD::ZCommandAction
{
public:
    ItemValueCommand(ZMediaItemBase *item, const Value &value) : ItemValueCommand(item, value, ExtendedFields{})
    {
        writeFields(*this);
    }
    explicit ItemValueCommand(const ZDataPack &pack) : ItemValueCommand(pack, ExtendedFields{}) { readFields(*this); }

    static constexpr auto fields()
    {
        return ZCMD::fieldList(ZCMD::target(0, &ItemValueCommand::m_item), ZCMD::arg(1, &ItemValueCommand::m_value));
    }

    const Value &value() const { return m_value; }

protected:
    ItemValueCommand(ZMediaItemBase *item, const Value &value, ExtendedFields)
        : m_item(itemRef<Item>(item)), m_value(value)
    {
    }
    ItemValueCommand(const ZDataPack &pack, ExtendedFields) : ZCMD::ZCommandAction(pack) {}

    ZCMD::ZObjectRef<Item> m_item;
    Value m_value{};
};

// A command that makes one item under a GUID (key 0) in a group (key 1, the target; none: no
// group) from a record (key 2, in a child pack; a pack without it keeps the record's defaults).
// Result: the item (QObject*), null when the GUID names a live object; a made item is announced
// with 1612.
template <class Record>
class AddWithRecord : public ZCMD::ZCommandAction
{
public:
    AddWithRecord(const QString &guid, ZMediaGroup *group, const Record &record)
        : AddWithRecord(guid, group, record, ExtendedFields{})
    {
        writeFields(*this);
    }
    explicit AddWithRecord(const ZDataPack &pack) : AddWithRecord(pack, ExtendedFields{}) { readFields(*this); }

    static constexpr auto fields()
    {
        return ZCMD::fieldList(ZCMD::arg(0, &AddWithRecord::m_guid), ZCMD::target(1, &AddWithRecord::m_group),
                               ZCMD::record(2, &AddWithRecord::m_record));
    }

    const Record &record() const { return m_record; }
    ZMediaItemBase *item() const { return m_item; }

protected:
    AddWithRecord(const QString &guid, ZMediaGroup *group, const Record &record, ExtendedFields)
        : m_guid(guid), m_group(group), m_record(record)
    {
    }
    AddWithRecord(const ZDataPack &pack, ExtendedFields) : ZCMD::ZCommandAction(pack) {}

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
    ZCMD::ZObjectRef<ZMediaGroup> m_group;
    Record m_record;
    // The item the last run made
    ZMediaItemBase *m_item = nullptr;
};

} // namespace Media
} // namespace CmdImpl
