#pragma once

#include <QVariant>
#include <QVector>
#include <type_traits>
#include <utility>

#include "base/core/zdatapack.h"

// Positional arguments of commands and requests: argument N lives under "_key" + N.
//
// Scalars (anything a QVariant holds) are stored as values. Composite arguments store the index
// of a child pack under the key:
//  - a ZDataPack: the child is a wrapper holding the argument pack as its only child;
//  - a record (a type with packMembers(ZDataPack&) const and unpackMembers(const ZDataPack&)):
//    the child holds the record's members as its own arguments 0, 1, ...;
//  - a QVector of records: the child holds one element pack per element, each holding its
//    element as argument 0.

namespace ZPackArgumentDetail {

template <class T, class = void>
struct IsRecord : std::false_type
{
};
template <class T>
struct IsRecord<T, std::void_t<decltype(std::declval<const T &>().packMembers(std::declval<ZDataPack &>())),
                               decltype(std::declval<T &>().unpackMembers(std::declval<const ZDataPack &>()))>>
    : std::true_type
{
};

template <class T>
struct IsRecordSequence : std::false_type
{
};
template <class T>
struct IsRecordSequence<QVector<T>> : IsRecord<T>
{
};

template <class T>
void writeComposite(ZDataPack &pack, int position, const T &value)
{
    pack.setValue(ZDataPack::indexedKey(position), pack.childCount());
    ZDataPack holder;
    if constexpr (std::is_same_v<T, ZDataPack>) {
        holder.appendChild(value);
    } else if constexpr (IsRecord<T>::value) {
        value.packMembers(holder);
    } else {
        for (const auto &element : value) {
            ZDataPack elementPack;
            writeComposite(elementPack, 0, element);
            holder.appendChild(elementPack);
        }
    }
    pack.appendChild(holder);
}

template <class T>
void readComposite(const ZDataPack &pack, int position, T &value)
{
    const QString key = ZDataPack::indexedKey(position);
    if (!pack.contains(key))
        return;
    // A received index that names no child reads as an empty pack.
    const ZDataPack holder = pack.child(pack.value(key).toInt());
    if constexpr (std::is_same_v<T, ZDataPack>) {
        value = holder.firstChild();
    } else if constexpr (IsRecord<T>::value) {
        value.unpackMembers(holder);
    } else {
        const QVector<ZDataPack> elementPacks = holder.children();
        for (const ZDataPack &elementPack : elementPacks) {
            typename T::value_type element{};
            readComposite(elementPack, 0, element);
            value.append(element);
        }
    }
}

template <class T>
constexpr bool isComposite()
{
    return std::is_same_v<T, ZDataPack> || IsRecord<T>::value || IsRecordSequence<T>::value;
}

} // namespace ZPackArgumentDetail

// Writes argument N into the pack (changed in place).
template <int N, class T>
void packArgument(ZDataPack &pack, const T &value)
{
    static_assert(N >= 0, "argument positions count from 0");
    if constexpr (ZPackArgumentDetail::isComposite<T>())
        ZPackArgumentDetail::writeComposite(pack, N, value);
    else
        pack.setValue(ZDataPack::indexedKey(N), QVariant::fromValue(value));
}

template <int N, class T>
void packArgument(ZDataPack &&pack, const T &value)
{
    packArgument<N>(pack, value);
}

// Reads argument N; the variable is left as it was when the pack does not store it. A stored
// value of another type is converted (an XML-read "7" yields the int 7), else the type's default.
template <int N, class T>
void unpackArgument(const ZDataPack &pack, T &value)
{
    static_assert(N >= 0, "argument positions count from 0");
    if constexpr (ZPackArgumentDetail::isComposite<T>()) {
        ZPackArgumentDetail::readComposite(pack, N, value);
    } else {
        const QString key = ZDataPack::indexedKey(N);
        if (!pack.contains(key))
            return;
        value = qvariant_cast<T>(pack.value(key));
    }
}
