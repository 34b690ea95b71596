#pragma once

// Typed posting and reading of the message engine's messages. Each id's form (its event class
// and payload type) is declared once, beside the id, in base/core/zmessageids.h; these functions
// take it from there, so a poster and a reader of one id cannot disagree:
//
//   zmsg::post<ZMsg::ItemRenamed>(item, item);             // Object<ZMediaItemBase>
//   zmsg::post<ZMsg::WorkModeSwitched>(nullptr, true, false); // Value<bool>, sent at once
//   zmsg::post<ZMsg::LockChanged>(nullptr);                  // Signal
//   if (ZMediaItemBase *item = zmsg::read<ZMsg::ItemRenamed>(event)) ...
//   if (const auto keys = zmsg::read<ZMsg::SettingsChanged>(event)) ... *keys ...
//
// A payload of another type, a narrowing conversion, a read of another type or a form the id does
// not have does not compile. The engine's untyped operations are called only from here.

#include <QEvent>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "base/core/zanydataevent.h"
#include "base/core/zdataevent.h"
#include "base/core/zmessageids.h"
#include "base/core/zmsgengine.h"
#include "base/core/zstringdataevent.h"

namespace zmsg {

// A text message as read: its pointer and its byte string
template <class T>
struct TextMessage
{
    T *data = nullptr;
    std::string text;
};

namespace detail {
template <class Kind>
struct Traits;

template <>
struct Traits<ZMsg::form::Signal>
{
    static constexpr bool signal = true, object = false, value = false, text = false;
    using Read = bool;
};

template <class T>
struct Traits<ZMsg::form::Object<T>>
{
    static constexpr bool signal = false, object = true, value = false, text = false;
    using Payload = T *;
    using Read = T *;
};

template <class T>
struct Traits<ZMsg::form::Value<T>>
{
    static constexpr bool signal = false, object = false, value = true, text = false;
    using Payload = T;
    using Read = std::conditional_t<std::is_pointer_v<T>, T, std::optional<T>>;
};

template <class T>
struct Traits<ZMsg::form::Text<T>>
{
    static constexpr bool signal = false, object = false, value = false, text = true;
    using Payload = T *;
    using Read = std::optional<TextMessage<T>>;
};

template <int Id>
using TraitsOf = Traits<typename ZMsg::Form<Id>::Kind>;

// Whether a From initialises a To in braces: conversions that lose nothing (no narrowing, no
// pointer to bool)
template <class To, class From, class = void>
struct Braced : std::false_type
{
};
template <class To, class From>
struct Braced<To, From, std::void_t<decltype(To{std::declval<From>()})>> : std::true_type
{
};

template <int Id>
QEvent::Type typeOf()
{
    return QEvent::Type(Id);
}
} // namespace detail

template <int Id>
inline constexpr bool isSignal = detail::TraitsOf<Id>::signal;
template <int Id>
inline constexpr bool isObject = detail::TraitsOf<Id>::object;
template <int Id>
inline constexpr bool isValue = detail::TraitsOf<Id>::value;
template <int Id>
inline constexpr bool isText = detail::TraitsOf<Id>::text;

// What a post of the id carries: T* for Object<T> and Text<T>, T for Value<T>
template <int Id>
using Payload = typename detail::TraitsOf<Id>::Payload;

// The name of the id in the catalogue
template <int Id>
constexpr const char *nameOf()
{
    return ZMsg::Form<Id>::name;
}

// What a read of the id gives: the pointer (null when the event is not this message), an optional
// value, an optional text message, or for a signal whether the event is this message
template <int Id>
using ReadResult = typename detail::TraitsOf<Id>::Read;

// To every subscriber of a signal id. queued posts to the receivers' threads; otherwise the
// receivers run at once in this thread.
template <int Id, std::enable_if_t<isSignal<Id>, int> = 0>
void post(QObject *sender, bool queued = true)
{
    ZMsgEngine::instance()->postSignalFrom(sender, Id, queued);
}

// To every subscriber of an Object or Value id. The payload converts to the declared type as in a
// braced initialisation: a derived pointer to its base, a number that fits; nothing else.
template <int Id, class P, std::enable_if_t<isObject<Id> || isValue<Id>, int> = 0>
void post(QObject *sender, P &&payload, bool queued = true)
{
    static_assert(detail::Braced<Payload<Id>, P &&>::value,
                  "the payload is not of the form the message id declares in base/core/zmessageids.h");
    Payload<Id> value{std::forward<P>(payload)};
    if constexpr (isObject<Id>)
        ZMsgEngine::instance()->postDataFrom(sender, Id, static_cast<void *>(value), queued);
    else
        ZMsgEngine::instance()->postMessageFrom(sender, Id, std::any(std::move(value)), queued);
}

// To every subscriber of a Text id
template <int Id, class P, std::enable_if_t<isText<Id>, int> = 0>
void post(QObject *sender, P &&data, const std::string &text, bool queued = true)
{
    static_assert(detail::Braced<Payload<Id>, P &&>::value,
                  "the pointer is not of the class the message id declares in base/core/zmessageids.h");
    Payload<Id> pointer{std::forward<P>(data)};
    ZMsgEngine::instance()->postStringFrom(sender, Id, static_cast<void *>(pointer), text, queued);
}

// To one receiver, subscribed or not (Object and Value ids; a Value arrives without sender)
template <int Id, class P, std::enable_if_t<isObject<Id> || isValue<Id>, int> = 0>
void sendTo(QObject *receiver, P &&payload, bool queued = true)
{
    static_assert(detail::Braced<Payload<Id>, P &&>::value,
                  "the payload is not of the form the message id declares in base/core/zmessageids.h");
    Payload<Id> value{std::forward<P>(payload)};
    if constexpr (isObject<Id>)
        ZMsgEngine::instance()->sendDataTo(Id, static_cast<void *>(value), receiver, queued);
    else
        ZMsgEngine::instance()->sendMessageTo(Id, std::any(std::move(value)), receiver, queued);
}

// The payload of an event of the id, in the id's form; nothing when the event is another message
// or carries another form.
template <int Id>
ReadResult<Id> read(const QEvent *event)
{
    const bool mine = event && event->type() == detail::typeOf<Id>();
    if constexpr (isSignal<Id>) {
        return mine;
    } else if constexpr (isObject<Id>) {
        const auto *data = mine ? dynamic_cast<const ZDataEvent *>(event) : nullptr;
        return data ? static_cast<Payload<Id>>(data->data) : nullptr;
    } else if constexpr (isText<Id>) {
        const auto *text = mine ? dynamic_cast<const ZStringDataEvent *>(event) : nullptr;
        if (!text)
            return std::nullopt;
        return TextMessage<std::remove_pointer_t<Payload<Id>>>{
            static_cast<Payload<Id>>(text->data), text->text};
    } else {
        const auto *any = mine ? dynamic_cast<const ZAnyDataEvent *>(event) : nullptr;
        const Payload<Id> *value = any ? std::any_cast<Payload<Id>>(&any->payload) : nullptr;
        if constexpr (std::is_pointer_v<Payload<Id>>)
            return value ? *value : nullptr;
        else
            return value ? std::optional<Payload<Id>>(*value) : std::nullopt;
    }
}

// The sender a Value message was posted with (null for none, or for another message)
template <int Id>
QObject *senderOf(const QEvent *event)
{
    static_assert(isValue<Id>, "only a Value message carries its sender");
    const auto *any = event && event->type() == detail::typeOf<Id>() ? dynamic_cast<const ZAnyDataEvent *>(event)
                                                                     : nullptr;
    return any ? any->sender : nullptr;
}

// The GUID of the safe object a Value message was posted from (empty otherwise)
template <int Id>
QString senderGuidOf(const QEvent *event)
{
    static_assert(isValue<Id>, "only a Value message carries its sender");
    const auto *any = event && event->type() == detail::typeOf<Id>() ? dynamic_cast<const ZAnyDataEvent *>(event)
                                                                     : nullptr;
    return any ? any->senderGuid : QString();
}

} // namespace zmsg
