#pragma once

#include <QList>
#include <QMap>
#include <QStringList>
#include <QVariantList>
#include <functional>

#include "base/core/zcommandbase.h"
#include "base/core/zcommandfields.h"

class ZSafeObject;

namespace ZCMD {

// A command with preconditions; the base of every concrete command. Not copyable: the object
// preconditions write into this instance's members.
class ZV_EXPORT ZCommandAction : public ZCommandBase
{
public:
    using Precondition = std::function<bool()>;

    ZCommandAction();
    explicit ZCommandAction(const ZDataPack &pack);
    ZCommandAction(const ZCommandAction &) = delete;
    ZCommandAction &operator=(const ZCommandAction &) = delete;

    // Every precondition in order; false at the first that fails.
    bool canExecute() override;
    void undo() override {}

    static QString nullGuid() { return QStringLiteral("{nullptr_guid}"); }
    // The pack the members give, written as the argument constructor writes it (the class's field
    // list, see ZV_COMMAND); the parameter pack itself for a class without one.
    virtual ZDataPack fieldPack() const { return pack(); }
    // A list argument with more entries than this reads as missing.
    static constexpr int MaxListEntries = 1 << 16;

protected:
    void addPrecondition(const Precondition &condition) { m_preconditions.append(condition); }

    // The argument constructor of a class with a field list: writes the members into the pack, in
    // the list's order, and adds the targets' precondition.
    template <class C>
    void writeFields(C &self)
    {
        writeFieldsTo(ownPack(), self);
        addTargetsPrecondition<C, false>(self);
    }
    // The pack constructor of such a class: reads the members the pack holds, and adds the targets'
    // precondition.
    template <class C>
    void readFields(C &self)
    {
        readFieldsFrom(packRef(), self);
        addTargetsPrecondition<C, true>(self);
    }

    // Argument at a position: the stored value, or an invalid value when missing.
    void writeArg(int position, const QVariant &value);
    QVariant readArg(int position) const;
    bool hasArg(int position) const;
    // Reads the value into the member when present (unconvertible values give the type's empty value).
    template <class T>
    void readArg(int position, T &member) const
    {
        if (hasArg(position))
            member = readArg(position).template value<T>();
    }

    // An object argument: its GUID text ("{nullptr_guid}" for none).
    void writeObjectArg(int position, const ZSafeObject *object);
    // Appends the precondition that resolves the GUID at the position into the member when run.
    template <class T>
    void addObjectPrecondition(int position, T *&member)
    {
        const QString guid = readArg(position).toString();
        addPrecondition([this, guid, &member]() {
            ZSafeObject *found = nullptr;
            if (!resolveObject(guid, &found))
                return false;
            member = found ? dynamic_cast<T *>(found) : nullptr;
            return !found || member != nullptr;
        });
    }

    // A list: the index of a child pack holding one element pack per entry (entry at position 0).
    void writeListArg(int position, const QVariantList &values);
    QVariantList readListArg(int position) const;
    // A list of GUID texts in the same form.
    void writeStringListArg(int position, const QStringList &values);
    QStringList readStringListArg(int position) const;
    // A list of 64-bit numbers in the same form (each element a 64-bit integer).
    void writeInt64ListArg(int position, const QList<qint64> &values);
    QList<qint64> readInt64ListArg(int position) const;
    // A string map: the index of a child pack holding one pack per entry in key order, the key
    // under "_key0" and the value under "_key1".
    void writeMapArg(int position, const QMap<QString, QString> &values);
    QMap<QString, QString> readMapArg(int position) const;
    // A record with its own pack form: the index of a child pack the record writes itself into.
    ZDataPack writeRecordArg(int position);
    // The record's child pack; a null pack when missing or the index is out of range.
    ZDataPack readRecordArg(int position) const;

private:
    template <class C, bool FromPack>
    void addTargetsPrecondition(const C &self)
    {
        if constexpr (hasTargets<C>(FromPack))
            addPrecondition([&self] { return targetsResolve(self, FromPack); });
    }
    bool resolveObject(const QString &guid, ZSafeObject **found) const;
    ZDataPack childAt(int position) const;

    QList<Precondition> m_preconditions;
};

} // namespace ZCMD

// Declares a command class's type id (unique among the commands: peers and stored pre-plans know
// it) and its field pack; the area's registration is made from this line. First in the class.
// The class (or a command base it stands on) declares its field list, `fields()`: ZCommandAction
// has none, so a command without arguments says so with an empty `ZCMD::fieldList()`. No two
// fields of the list share a position.
#define ZV_COMMAND(Class, Id)                                                                                          \
public:                                                                                                                \
    static constexpr int TypeId = Id;                                                                                  \
    int type() const override { return TypeId; }                                                                       \
    ZDataPack fieldPack() const override                                                                               \
    {                                                                                                                  \
        static_assert(std::is_same_v<std::decay_t<decltype(*this)>, Class>, "ZV_COMMAND names its own class");        \
        ZCMD::checkFieldList<Class>();                                                                                 \
        return ZCMD::packFields(*this);                                                                                \
    }                                                                                                                  \
                                                                                                                       \
private:
