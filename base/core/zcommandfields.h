#pragma once

// The arguments of a command, declared once as a field list beside its class:
//
//   class Move : public ZCMD::ZCommandAction
//   {
//       ZV_COMMAND(Move, 455)
//   public:
//       Move(ZProgramLayerItem *layer, int index) : m_layer(layer), m_index(index) { writeFields(*this); }
//       explicit Move(const ZDataPack &pack) : ZCommandAction(pack) { readFields(*this); }
//       static constexpr auto fields()
//       {
//           return ZCMD::fieldList(ZCMD::target(0, &Move::m_layer), ZCMD::arg(1, &Move::m_index));
//       }
//       void redo() override;
//   private:
//       ZCMD::ZObjectRef<ZProgramLayerItem> m_layer;
//       int m_index = 0;
//   };
//
// The argument constructor writes the list into the pack, in the list's order; the pack
// constructor reads it back; a target's precondition (its object lives and is of its class) comes
// from the list; ZV_COMMAND gives the type id, and the area's registration is made from the
// declarations (scripts/command_registry.py). Each field is at its position "_key<n>":
//   arg(n, &C::m)            the member as a value of its own type (a ZObjectRef: its GUID)
//   argAs<W>(n, &C::m)       the member as a value of the type W (an enumeration as int)
//   argVia<Put, Take>(n, &C::m)  the member through QVariant Put(const M &) and M Take(const QVariant &)
//   target(n, &C::m)         a ZObjectRef the command acts on: its GUID, and the precondition
//   typedTarget(n, &C::m)    the same, the precondition added by the argument constructor only (a
//                            command built from a pack runs and finds the object gone itself)
//   list(n, &C::m)           a QList (QStringList, QVariantList, QList<qint64>, ...) in a child pack
//   map(n, &C::m)            a QMap<QString, QString> in a child pack
//   record(n, &C::m)         a record with its own pack form (pack/unpack) in a child pack; a
//                            ZDataPack is carried whole as that child's one child
//   stream(n, &C::m)         a record in its data-stream form, as a byte array
//   form<Write, Read>(n, &C::m)  the member through void Write(ZDataPack &, int n, const M &) and
//                            void Read(const ZDataPack &, int n, M &): a form of its own (a child
//                            pack without a key, a value left out when unset); Read runs also when
//                            the pack lacks the position
//   childForm<Write, Read>(n, &C::m)  the same, n the index of a child under no key
//   child(n, &C::m)          a ZDataPack carried as the pack's n-th child, under no key: a copy
//                            written, the pack's own child read
//   childVia<Put, Take>(n, &C::m)  the same through ZDataPack Put(const M &) and M Take(const ZDataPack &)

#include <QByteArray>
#include <QDataStream>
#include <QIODevice>
#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>
#include <tuple>
#include <type_traits>
#include <utility>

#include "base/core/zcommandpacks.h"
#include "base/core/zdatapack.h"
#include "base/core/zobjectref.h"

namespace ZCMD {

// The pack form of a settings record: its own pack operations (a record with another form gives
// overloads of these beside its class)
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
// A pack as a record: carried whole as the record's one child (a copy written, a copy read)
inline void packRecord(const ZDataPack &record, ZDataPack &pack)
{
    pack.appendChild(record.clone());
}
inline void unpackRecord(ZDataPack &record, const ZDataPack &pack)
{
    if (pack.childCount() > 0)
        record = pack.child(0).clone();
}

namespace field {

template <class T>
struct RefClass
{
    static constexpr bool isRef = false;
};
template <class T>
struct RefClass<ZObjectRef<T>>
{
    static constexpr bool isRef = true;
    using Class = T;
};

// A value at a position, written as the type W
template <class C, class M, class W>
struct Value
{
    int position;
    M C::*member;
};

// A value through two conversions
template <class C, class M, QVariant (*Put)(const M &), M (*Take)(const QVariant &)>
struct Via
{
    int position;
    M C::*member;
};

// A reference to an object, its GUID at the position; a target adds its precondition (a typed-only
// one in the argument constructor alone)
template <class C, class T, bool Target, bool TypedOnly = false>
struct Object
{
    int position;
    ZObjectRef<T> C::*member;
};

template <class C, class M>
struct List
{
    int position;
    M C::*member;
};

template <class C, class M>
struct Map
{
    int position;
    M C::*member;
};

template <class C, class M>
struct Record
{
    int position;
    M C::*member;
};

template <class C, class M>
struct Stream
{
    int position;
    M C::*member;
};

// A form of its own; a child form's position is the index of a child under no key
template <class C, class M, void (*Write)(ZDataPack &, int, const M &), void (*Read)(const ZDataPack &, int, M &),
          bool ChildIndex = false>
struct Form
{
    int position;
    M C::*member;
};

// A pack carried as a child under no key: the position is the child's index
template <class C, class M, ZDataPack (*Put)(const M &), M (*Take)(const ZDataPack &)>
struct Child
{
    int position;
    M C::*member;
};

inline ZDataPack copyOfPack(const ZDataPack &pack)
{
    return pack.clone();
}
inline ZDataPack samePack(const ZDataPack &pack)
{
    return pack;
}

// An argument list's child pack: one element pack per entry, the entry at position 0
template <class L>
void writeList(ZDataPack &pack, int position, const L &values)
{
    ZDataPack list;
    const QString elementKey = ZDataPack::indexedKey(0);
    for (const auto &value : values) {
        ZDataPack element;
        element.setValue(elementKey, QVariant::fromValue(value));
        list.appendChild(element);
    }
    pack.setValue(ZDataPack::indexedKey(position), pack.childCount());
    pack.appendChild(list);
}

// The entries of a list's child pack; empty when missing, out of range or longer than a list may be
ZV_EXPORT QVariantList readListValues(const ZDataPack &pack, int position);
ZV_EXPORT void writeMapValues(ZDataPack &pack, int position, const QMap<QString, QString> &values);
ZV_EXPORT QMap<QString, QString> readMapValues(const ZDataPack &pack, int position);
// The pack's child named by the position; a null pack when missing or out of range
ZV_EXPORT ZDataPack childAt(const ZDataPack &pack, int position);

template <class S, class C, class M, class W>
void write(ZDataPack &pack, const S &self, const Value<C, M, W> &f)
{
    pack.setValue(ZDataPack::indexedKey(f.position), QVariant::fromValue(static_cast<W>(self.*f.member)));
}
template <class S, class C, class M, class W>
void read(const ZDataPack &pack, S &self, const Value<C, M, W> &f)
{
    const QString key = ZDataPack::indexedKey(f.position);
    if (pack.isValid() && pack.contains(key))
        self.*f.member = static_cast<M>(pack.value(key).template value<W>());
}

template <class S, class C, class M, QVariant (*Put)(const M &), M (*Take)(const QVariant &)>
void write(ZDataPack &pack, const S &self, const Via<C, M, Put, Take> &f)
{
    pack.setValue(ZDataPack::indexedKey(f.position), Put(self.*f.member));
}
template <class S, class C, class M, QVariant (*Put)(const M &), M (*Take)(const QVariant &)>
void read(const ZDataPack &pack, S &self, const Via<C, M, Put, Take> &f)
{
    const QString key = ZDataPack::indexedKey(f.position);
    if (pack.isValid() && pack.contains(key))
        self.*f.member = Take(pack.value(key));
}

template <class S, class C, class T, bool Target, bool TypedOnly>
void write(ZDataPack &pack, const S &self, const Object<C, T, Target, TypedOnly> &f)
{
    pack.setValue(ZDataPack::indexedKey(f.position), (self.*f.member).guid());
}
template <class S, class C, class T, bool Target, bool TypedOnly>
void read(const ZDataPack &pack, S &self, const Object<C, T, Target, TypedOnly> &f)
{
    const QString key = ZDataPack::indexedKey(f.position);
    const bool present = pack.isValid() && pack.contains(key);
    // A target without its argument names no object that can be found: its precondition fails
    if (present || (Target && !TypedOnly))
        self.*f.member = ZObjectRef<T>::fromGuid(present ? pack.value(key).toString() : QString());
}

template <class S, class C, class M>
void write(ZDataPack &pack, const S &self, const List<C, M> &f)
{
    writeList(pack, f.position, self.*f.member);
}
template <class S, class C, class M>
void read(const ZDataPack &pack, S &self, const List<C, M> &f)
{
    M values;
    const QVariantList entries = readListValues(pack, f.position);
    values.reserve(entries.size());
    for (const QVariant &entry : entries)
        values.append(entry.template value<typename M::value_type>());
    self.*f.member = values;
}

template <class S, class C, class M>
void write(ZDataPack &pack, const S &self, const Map<C, M> &f)
{
    writeMapValues(pack, f.position, self.*f.member);
}
template <class S, class C, class M>
void read(const ZDataPack &pack, S &self, const Map<C, M> &f)
{
    self.*f.member = readMapValues(pack, f.position);
}

template <class S, class C, class M>
void write(ZDataPack &pack, const S &self, const Record<C, M> &f)
{
    ZDataPack child = appendIndexedChild(pack, f.position);
    packRecord(self.*f.member, child);
}
template <class S, class C, class M>
void read(const ZDataPack &pack, S &self, const Record<C, M> &f)
{
    // A pack without the record keeps the record's defaults
    const ZDataPack child = childAt(pack, f.position);
    if (child.isValid())
        unpackRecord(self.*f.member, child);
}

// A record that declares the data-stream version of its stream form (StreamVersion) travels in
// that version; others in the stream's default
template <class M, class = void>
struct StreamVersionOf
{
    static void apply(QDataStream &) {}
};
template <class M>
struct StreamVersionOf<M, std::void_t<decltype(M::StreamVersion)>>
{
    static void apply(QDataStream &stream) { stream.setVersion(M::StreamVersion); }
};

template <class S, class C, class M>
void write(ZDataPack &pack, const S &self, const Stream<C, M> &f)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    StreamVersionOf<M>::apply(stream);
    stream << self.*f.member;
    pack.setValue(ZDataPack::indexedKey(f.position), bytes);
}
template <class S, class C, class M>
void read(const ZDataPack &pack, S &self, const Stream<C, M> &f)
{
    // A missing one reads from an empty array
    const QByteArray bytes = pack.value(ZDataPack::indexedKey(f.position)).toByteArray();
    QDataStream stream(bytes);
    StreamVersionOf<M>::apply(stream);
    stream >> self.*f.member;
}

template <class S, class C, class M, void (*Write)(ZDataPack &, int, const M &), void (*Read)(const ZDataPack &, int, M &),
          bool ChildIndex>
void write(ZDataPack &pack, const S &self, const Form<C, M, Write, Read, ChildIndex> &f)
{
    Write(pack, f.position, self.*f.member);
}
template <class S, class C, class M, void (*Write)(ZDataPack &, int, const M &), void (*Read)(const ZDataPack &, int, M &),
          bool ChildIndex>
void read(const ZDataPack &pack, S &self, const Form<C, M, Write, Read, ChildIndex> &f)
{
    Read(pack, f.position, self.*f.member);
}

template <class S, class C, class M, ZDataPack (*Put)(const M &), M (*Take)(const ZDataPack &)>
void write(ZDataPack &pack, const S &self, const Child<C, M, Put, Take> &f)
{
    Q_ASSERT(pack.childCount() == f.position);
    pack.appendChild(Put(self.*f.member));
}
template <class S, class C, class M, ZDataPack (*Put)(const M &), M (*Take)(const ZDataPack &)>
void read(const ZDataPack &pack, S &self, const Child<C, M, Put, Take> &f)
{
    // A pack without the child keeps the member's value
    if (pack.isValid() && f.position >= 0 && f.position < pack.childCount())
        self.*f.member = Take(pack.child(f.position));
}

template <class F>
struct IsChild : std::false_type
{
};
template <class C, class M, ZDataPack (*Put)(const M &), M (*Take)(const ZDataPack &)>
struct IsChild<Child<C, M, Put, Take>> : std::true_type
{
};
template <class C, class M, void (*Write)(ZDataPack &, int, const M &), void (*Read)(const ZDataPack &, int, M &)>
struct IsChild<Form<C, M, Write, Read, true>> : std::true_type
{
};

template <class C, class = void>
struct HasFields : std::false_type
{
};
template <class C>
struct HasFields<C, std::void_t<decltype(C::fields())>> : std::true_type
{
};

template <class F>
struct IsTarget : std::false_type
{
    static constexpr bool typedOnly = false;
};
template <class C, class T, bool TypedOnly>
struct IsTarget<Object<C, T, true, TypedOnly>> : std::true_type
{
    static constexpr bool typedOnly = TypedOnly;
};
// Whether the field's precondition holds for a command built the given way
template <class F>
constexpr bool checksTarget(bool fromPack)
{
    return IsTarget<F>::value && !(fromPack && IsTarget<F>::typedOnly);
}

} // namespace field

template <class C, class M>
constexpr auto arg(int position, M C::*member)
{
    if constexpr (field::RefClass<M>::isRef)
        return field::Object<C, typename field::RefClass<M>::Class, false>{position, member};
    else
        return field::Value<C, M, M>{position, member};
}

template <class W, class C, class M>
constexpr auto argAs(int position, M C::*member)
{
    return field::Value<C, M, W>{position, member};
}

template <auto Put, auto Take, class C, class M>
constexpr auto argVia(int position, M C::*member)
{
    return field::Via<C, M, Put, Take>{position, member};
}

template <class C, class T>
constexpr auto target(int position, ZObjectRef<T> C::*member)
{
    return field::Object<C, T, true>{position, member};
}

template <class C, class T>
constexpr auto typedTarget(int position, ZObjectRef<T> C::*member)
{
    return field::Object<C, T, true, true>{position, member};
}

template <class C, class M>
constexpr auto list(int position, M C::*member)
{
    return field::List<C, M>{position, member};
}

template <class C, class M>
constexpr auto map(int position, M C::*member)
{
    static_assert(std::is_same_v<M, QMap<QString, QString>>, "a map argument is a QMap<QString, QString>");
    return field::Map<C, M>{position, member};
}

template <class C, class M>
constexpr auto record(int position, M C::*member)
{
    return field::Record<C, M>{position, member};
}

template <class C, class M>
constexpr auto stream(int position, M C::*member)
{
    return field::Stream<C, M>{position, member};
}

template <auto Write, auto Read, class C, class M>
constexpr auto form(int position, M C::*member)
{
    return field::Form<C, M, Write, Read>{position, member};
}

template <auto Write, auto Read, class C, class M>
constexpr auto childForm(int position, M C::*member)
{
    return field::Form<C, M, Write, Read, true>{position, member};
}

template <class C>
constexpr auto child(int position, ZDataPack C::*member)
{
    return field::Child<C, ZDataPack, field::copyOfPack, field::samePack>{position, member};
}

template <auto Put, auto Take, class C, class M>
constexpr auto childVia(int position, M C::*member)
{
    return field::Child<C, M, Put, Take>{position, member};
}

template <class... F>
constexpr auto fieldList(F... fields)
{
    return std::make_tuple(fields...);
}

// Whether the class has a field list (its own, or a command base's)
template <class C>
constexpr bool hasFieldList()
{
    return field::HasFields<C>::value;
}

// Whether no two fields of the class's list share a position (the keys "_key<n>" and the indexes
// of the children under no key are counted apart), none of them below 0
template <class C>
constexpr bool distinctPositions()
{
    if constexpr (!field::HasFields<C>::value) {
        return true;
    } else {
        constexpr auto list = C::fields();
        constexpr std::size_t count = std::tuple_size_v<decltype(list)>;
        if constexpr (count == 0) {
            return true;
        } else {
            int positions[count] = {};
            bool children[count] = {};
            std::size_t at = 0;
            std::apply(
                [&](const auto &...f) {
                    ((positions[at] = f.position, children[at] = field::IsChild<std::decay_t<decltype(f)>>::value, ++at),
                     ...);
                },
                list);
            for (std::size_t a = 0; a < count; ++a) {
                if (positions[a] < 0)
                    return false;
                for (std::size_t b = a + 1; b < count; ++b) {
                    if (positions[a] == positions[b] && children[a] == children[b])
                        return false;
                }
            }
            return true;
        }
    }
}

// Refuses to compile a command class without a field list or with two fields at one position
// (instantiated once the class is complete, from ZV_COMMAND)
template <class C>
constexpr void checkFieldList()
{
    static_assert(hasFieldList<C>(), "a command declares its field list, fields(); ZCMD::fieldList() for no arguments");
    static_assert(distinctPositions<C>(), "two fields of the command's list at one position");
}

// Writes the fields of the class's list into the pack, in the list's order
template <class C>
void writeFieldsTo(ZDataPack &pack, const C &self)
{
    std::apply([&](const auto &...f) { (field::write(pack, self, f), ...); }, C::fields());
}

// Reads every field the pack holds into its member (a missing one keeps the member's value)
template <class C>
void readFieldsFrom(const ZDataPack &pack, C &self)
{
    std::apply([&](const auto &...f) { (field::read(pack, self, f), ...); }, C::fields());
}

// Whether every target of the list names no object or a live object of its class (for a command
// built from a pack, the targets whose precondition the argument constructor alone adds are left out)
template <class C>
bool targetsResolve(const C &self, bool fromPack = false)
{
    bool all = true;
    std::apply(
        [&](const auto &...f) {
            (([&] {
                 if constexpr (field::IsTarget<std::decay_t<decltype(f)>>::value) {
                     if (field::checksTarget<std::decay_t<decltype(f)>>(fromPack))
                         all = all && (self.*f.member).resolves();
                 }
             }()),
             ...);
        },
        C::fields());
    return all;
}

// Whether the list has a target that a command built the given way checks
template <class C>
constexpr bool hasTargets(bool fromPack = false)
{
    return std::apply(
        [fromPack](const auto &...f) { return (field::checksTarget<std::decay_t<decltype(f)>>(fromPack) || ... || false); },
        C::fields());
}

// A fresh pack written from the members, as the argument constructor writes it
template <class C>
ZDataPack packFields(const C &self)
{
    ZDataPack pack;
    writeFieldsTo(pack, self);
    return pack;
}

} // namespace ZCMD
