#pragma once

// The keys of a settings record, declared once as a field list beside the record; its pack and
// unpack both come from the list, in the list's order:
//
//   struct st_ClockMediaStru : public st_MediaInfoStru
//   {
//       static constexpr auto fields()
//       {
//           using R = st_ClockMediaStru;
//           return ZRecordFields::list(ZRecordFields::flag("_bDate", &R::_bDate), ...,
//                                      ZRecordFields::look(&R::font, &R::_color, &R::_bkgColor, &R::_iWidth,
//                                                          &R::_iHeight, &R::_bMultiLine), ...);
//       }
//       void pack(ZDataPack &pack) const override { st_MediaInfoStru::pack(pack); ZRecordFields::pack(pack, *this); }
//       void unpack(const ZDataPack &pack) override { st_MediaInfoStru::unpack(pack); ZRecordFields::unpack(pack, *this); }
//   };
//
// The forms: flag, integer, integer64, text, color, font, dateTime, time write what ZRecordValues
// gives (colours as "r,g,b,a", fonts as Base64 of their stream, moments and times as text) and read
// a missing key as false, 0 or empty, as ZRecordValues does; field (a plain value, converted as
// ZPackFieldReader converts it), packColor, packFont and brush write ZPackTextForms' texts; value
// writes the member as it is; via<Put, Take> writes Put(member) and reads Take(pack, key);
// children writes one child pack per entry of a list (each entry's own pack and unpack). Two
// modifiers: kept(...) reads a key only when the pack holds it, so a missing one keeps the
// record's value; orNew(...) gives a missing key the value a new record has.

#include <QBrush>
#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QString>
#include <QTime>
#include <QVariant>
#include <optional>
#include <tuple>
#include <utility>

#include "base/core/zdatapack.h"
#include "base/core/zpackfieldreader.h"
#include "base/core/zpacktextforms.h"
#include "model/media/zrecordvalues.h"

namespace ZRecordFields {

// One key of a record: how its member is written into a pack and read back
template <class R, class M, class Form>
struct Entry
{
    const char *key;
    M R::*member;
};

// The forms: the member as a value of its type, or through ZRecordValues' text forms
struct AsValue
{
    template <class M>
    static QVariant put(const M &value) { return QVariant::fromValue(value); }
    template <class M>
    static M take(const ZRecordValues &in, const char *key, const ZDataPack &pack)
    {
        return pack.value(QString::fromLatin1(key)).template value<M>();
    }
};
struct AsFlag
{
    static QVariant put(bool value) { return value; }
    template <class M>
    static M take(const ZRecordValues &in, const char *key, const ZDataPack &) { return in.flag(key); }
};
struct AsInteger
{
    static QVariant put(int value) { return value; }
    template <class M>
    static M take(const ZRecordValues &in, const char *key, const ZDataPack &) { return M(in.integer(key)); }
};
struct AsInteger64
{
    static QVariant put(qint64 value) { return QVariant::fromValue<qint64>(value); }
    template <class M>
    static M take(const ZRecordValues &in, const char *key, const ZDataPack &) { return M(in.integer64(key)); }
};
struct AsText
{
    static QVariant put(const QString &value) { return value; }
    template <class M>
    static M take(const ZRecordValues &in, const char *key, const ZDataPack &) { return in.text(key); }
};
struct AsColor
{
    static QVariant put(const QColor &value) { return ZRecordValues::colorText(value); }
    template <class M>
    static M take(const ZRecordValues &in, const char *key, const ZDataPack &) { return in.color(key); }
};
struct AsFont
{
    static QVariant put(const QFont &value) { return ZRecordValues::fontText(value); }
    template <class M>
    static M take(const ZRecordValues &in, const char *key, const ZDataPack &) { return in.font(key); }
};
struct AsDateTime
{
    static QVariant put(const QDateTime &value) { return ZRecordValues::dateTimeText(value); }
    template <class M>
    static M take(const ZRecordValues &in, const char *key, const ZDataPack &) { return in.dateTime(key); }
};
struct AsTime
{
    static QVariant put(const QTime &value) { return ZRecordValues::timeText(value); }
    template <class M>
    static M take(const ZRecordValues &in, const char *key, const ZDataPack &) { return in.time(key); }
};

// A plain value as ZPackFieldReader converts it (int, qint64, float, bool, text)
struct AsField
{
    template <class M>
    static QVariant put(const M &value) { return QVariant::fromValue(value); }
    template <class M>
    static M take(const ZRecordValues &, const char *key, const ZDataPack &pack)
    {
        M field{};
        ZPackFieldReader::convert(pack.value(QString::fromLatin1(key)), field);
        return field;
    }
};
struct AsPackColor
{
    static QVariant put(const QColor &value) { return ZPackTextForms::colorToText(value); }
    template <class M>
    static M take(const ZRecordValues &in, const char *key, const ZDataPack &)
    {
        return ZPackTextForms::colorFromText(in.text(key));
    }
};
struct AsPackFont
{
    static QVariant put(const QFont &value) { return ZPackTextForms::fontToText(value); }
    template <class M>
    static M take(const ZRecordValues &in, const char *key, const ZDataPack &)
    {
        return ZPackTextForms::fontFromText(in.text(key));
    }
};
struct AsBrush
{
    static QVariant put(const QBrush &value) { return ZPackTextForms::brushToText(value); }
    template <class M>
    static M take(const ZRecordValues &in, const char *key, const ZDataPack &)
    {
        return ZPackTextForms::brushFromText(in.text(key));
    }
};
// Through two functions of the record's own: QVariant Put(const M &) and M Take(pack, key)
template <auto Put, auto Take>
struct AsVia
{
    template <class M>
    static QVariant put(const M &value) { return Put(value); }
    template <class M>
    static M take(const ZRecordValues &, const char *key, const ZDataPack &pack)
    {
        return Take(pack, QString::fromLatin1(key));
    }
};

// Read only when the pack holds the key
template <class E>
struct Kept
{
    E entry;
};

// A missing key (or one without a value) gives the value of a new record
template <class E>
struct OrNew
{
    E entry;
};

// A list of entries with their own pack and unpack, one child pack each, in order; every child of
// the pack is read as an entry
template <class R, class L>
struct Children
{
    L R::*member;
};

// The six look keys the drawn records share, in their order (ZRecordValues::appendLook)
template <class R>
struct Look
{
    QFont R::*font;
    QColor R::*colour;
    QColor R::*background;
    int R::*width;
    int R::*height;
    bool R::*multiLine;
};

template <class R, class M>
constexpr auto value(const char *key, M R::*member) { return Entry<R, M, AsValue>{key, member}; }
template <class R, class M>
constexpr auto flag(const char *key, M R::*member)
{
    static_assert(std::is_same_v<M, bool>, "a flag is a bool member");
    return Entry<R, M, AsFlag>{key, member};
}
template <class R, class M>
constexpr auto integer(const char *key, M R::*member)
{
    static_assert(std::is_same_v<M, int> || std::is_enum_v<M>, "an integer is an int (or an enumeration) member");
    return Entry<R, M, AsInteger>{key, member};
}
template <class R, class M>
constexpr auto integer64(const char *key, M R::*member)
{
    static_assert(std::is_same_v<M, qint64>, "an integer64 is a qint64 member");
    return Entry<R, M, AsInteger64>{key, member};
}
template <class R, class M>
constexpr auto text(const char *key, M R::*member)
{
    static_assert(std::is_same_v<M, QString>, "a text is a QString member");
    return Entry<R, M, AsText>{key, member};
}
template <class R, class M>
constexpr auto color(const char *key, M R::*member)
{
    static_assert(std::is_same_v<M, QColor>, "a color is a QColor member");
    return Entry<R, M, AsColor>{key, member};
}
template <class R, class M>
constexpr auto font(const char *key, M R::*member)
{
    static_assert(std::is_same_v<M, QFont>, "a font is a QFont member");
    return Entry<R, M, AsFont>{key, member};
}
template <class R, class M>
constexpr auto dateTime(const char *key, M R::*member)
{
    static_assert(std::is_same_v<M, QDateTime>, "a dateTime is a QDateTime member");
    return Entry<R, M, AsDateTime>{key, member};
}
template <class R, class M>
constexpr auto time(const char *key, M R::*member)
{
    static_assert(std::is_same_v<M, QTime>, "a time is a QTime member");
    return Entry<R, M, AsTime>{key, member};
}
template <class R, class M>
constexpr auto field(const char *key, M R::*member) { return Entry<R, M, AsField>{key, member}; }
template <class R, class M>
constexpr auto packColor(const char *key, M R::*member)
{
    static_assert(std::is_same_v<M, QColor>, "a packColor is a QColor member");
    return Entry<R, M, AsPackColor>{key, member};
}
template <class R, class M>
constexpr auto packFont(const char *key, M R::*member)
{
    static_assert(std::is_same_v<M, QFont>, "a packFont is a QFont member");
    return Entry<R, M, AsPackFont>{key, member};
}
template <class R, class M>
constexpr auto brush(const char *key, M R::*member)
{
    static_assert(std::is_same_v<M, QBrush>, "a brush is a QBrush member");
    return Entry<R, M, AsBrush>{key, member};
}
template <auto Put, auto Take, class R, class M>
constexpr auto via(const char *key, M R::*member) { return Entry<R, M, AsVia<Put, Take>>{key, member}; }
template <class R, class L>
constexpr auto children(L R::*member) { return Children<R, L>{member}; }
template <class E>
constexpr auto kept(E entry) { return Kept<E>{entry}; }
template <class E>
constexpr auto orNew(E entry) { return OrNew<E>{entry}; }
template <class R>
constexpr auto look(QFont R::*font, QColor R::*colour, QColor R::*background, int R::*width, int R::*height,
                    bool R::*multiLine)
{
    return Look<R>{font, colour, background, width, height, multiLine};
}

template <class... E>
constexpr auto list(E... entries)
{
    return std::make_tuple(entries...);
}

namespace detail {
// The key an entry writes under; null for one of several keys (a look) or of none (children)
template <class E>
constexpr const char *keyOf(const E &)
{
    return nullptr;
}
template <class R, class M, class Form>
constexpr const char *keyOf(const Entry<R, M, Form> &e)
{
    return e.key;
}
template <class E>
constexpr const char *keyOf(const Kept<E> &k)
{
    return keyOf(k.entry);
}
template <class E>
constexpr const char *keyOf(const OrNew<E> &n)
{
    return keyOf(n.entry);
}
constexpr bool sameKey(const char *a, const char *b)
{
    while (*a && *a == *b) {
        ++a;
        ++b;
    }
    return *a == *b;
}
} // namespace detail

// Whether no key of the record's list is given twice
template <class R>
constexpr bool distinctKeys()
{
    constexpr auto entries = R::fields();
    constexpr std::size_t count = std::tuple_size_v<decltype(entries)>;
    if constexpr (count == 0) {
        return true;
    } else {
        const char *keys[count] = {};
        std::size_t at = 0;
        std::apply([&](const auto &...e) { ((keys[at++] = detail::keyOf(e)), ...); }, entries);
        for (std::size_t a = 0; a < count; ++a) {
            for (std::size_t b = a + 1; b < count; ++b) {
                if (keys[a] && keys[b] && detail::sameKey(keys[a], keys[b]))
                    return false;
            }
        }
        return true;
    }
}

namespace detail {
// What a record is read from: the pack, its value forms and, made when an entry first asks, a new
// record of the class
template <class S>
struct Source
{
    const ZDataPack &pack;
    ZRecordValues in;
    mutable std::optional<S> fresh;

    const S &newRecord() const
    {
        if (!fresh)
            fresh.emplace();
        return *fresh;
    }
};

template <class S, class R, class M, class Form>
void put(ZDataPack &pack, const S &record, const Entry<R, M, Form> &e)
{
    pack.setValue(QString::fromLatin1(e.key), Form::put(record.*e.member));
}
template <class S, class R, class M, class Form>
void take(const Source<S> &source, S &record, const Entry<R, M, Form> &e)
{
    record.*e.member = Form::template take<M>(source.in, e.key, source.pack);
}
template <class S, class E>
void put(ZDataPack &pack, const S &record, const Kept<E> &k)
{
    put(pack, record, k.entry);
}
template <class S, class E>
void take(const Source<S> &source, S &record, const Kept<E> &k)
{
    if (source.pack.contains(QString::fromLatin1(k.entry.key)))
        take(source, record, k.entry);
}
template <class S, class E>
void put(ZDataPack &pack, const S &record, const OrNew<E> &n)
{
    put(pack, record, n.entry);
}
template <class S, class E>
void take(const Source<S> &source, S &record, const OrNew<E> &n)
{
    if (source.pack.value(QString::fromLatin1(n.entry.key)).isValid())
        take(source, record, n.entry);
    else
        record.*n.entry.member = source.newRecord().*n.entry.member;
}
template <class S, class R>
void put(ZDataPack &pack, const S &record, const Look<R> &l)
{
    ZDataPack::ValueMap values;
    ZRecordValues::appendLook(values, record.*l.font, record.*l.colour, record.*l.background, record.*l.width,
                              record.*l.height, record.*l.multiLine);
    pack.setValues(values);
}
template <class S, class R>
void take(const Source<S> &source, S &record, const Look<R> &l)
{
    source.in.readLook(record.*l.font, record.*l.colour, record.*l.background, record.*l.width, record.*l.height,
                       record.*l.multiLine);
}
template <class S, class R, class L>
void put(ZDataPack &pack, const S &record, const Children<R, L> &c)
{
    for (const auto &entry : record.*c.member) {
        ZDataPack child;
        entry.pack(child);
        pack.appendChild(child);
    }
}
template <class S, class R, class L>
void take(const Source<S> &source, S &record, const Children<R, L> &c)
{
    L entries;
    for (const ZDataPack &child : source.pack.children()) {
        typename L::value_type entry;
        entry.unpack(child);
        entries.append(entry);
    }
    record.*c.member = entries;
}
} // namespace detail

// Writes the record's own keys of its list into the pack, in the list's order
template <class R>
void pack(ZDataPack &pack, const R &record)
{
    static_assert(distinctKeys<R>(), "a key of the record's field list is given twice");
    std::apply([&](const auto &...e) { (detail::put(pack, record, e), ...); }, R::fields());
}

// Reads the record's own keys of its list from the pack
template <class R>
void unpack(const ZDataPack &pack, R &record)
{
    static_assert(distinctKeys<R>(), "a key of the record's field list is given twice");
    const detail::Source<R> source{pack, ZRecordValues(pack), std::nullopt};
    std::apply([&](const auto &...e) { (detail::take(source, record, e), ...); }, R::fields());
}

} // namespace ZRecordFields
