#pragma once

#include <QEvent>
#include <QObject>
#include <any>
#include <type_traits>
#include <utility>

#include "base/core/ihostlink.h"
#include "base/core/zdatapack.h"
#include "base/core/zmessages.h"

namespace zvtest {

// What a message carries, read in its id's declared form (base/core/zmessageids.h): the sender
// and the value of a Value message, the pointer (as void *) of an Object message, the bytes (as
// std::string) of a Text message; nothing for a signal or an id the catalogue does not declare.
struct MessageRecord
{
    QObject *sender = nullptr;
    std::any payload;
};

namespace messagerecord {
template <int Id, class = void>
struct Declared : std::false_type
{
};
template <int Id>
struct Declared<Id, std::void_t<decltype(sizeof(ZMsg::Form<Id>))>> : std::true_type
{
};

template <int Id>
void read(const QEvent *event, MessageRecord &record)
{
    if constexpr (!Declared<Id>::value) {
        return;
    } else if constexpr (zmsg::isValue<Id>) {
        record.sender = zmsg::senderOf<Id>(event);
        if constexpr (std::is_pointer_v<zmsg::Payload<Id>>)
            record.payload = zmsg::read<Id>(event);
        else if (const auto value = zmsg::read<Id>(event))
            record.payload = *value;
    } else if constexpr (zmsg::isObject<Id>) {
        record.payload = static_cast<void *>(zmsg::read<Id>(event));
    } else if constexpr (zmsg::isText<Id>) {
        if (const auto text = zmsg::read<Id>(event))
            record.payload = text->text;
    }
}

// The message ids lie from 1001 to 3299
constexpr int FirstId = 1001;
constexpr int EndId = 3300;

template <int... Offsets>
MessageRecord readAny(const QEvent *event, std::integer_sequence<int, Offsets...>)
{
    MessageRecord record;
    const int id = int(event->type());
    (void)((id == FirstId + Offsets ? (read<FirstId + Offsets>(event, record), true) : false) || ...);
    return record;
}
} // namespace messagerecord

inline MessageRecord readMessage(const QEvent *event)
{
    return messagerecord::readAny(event, std::make_integer_sequence<int, messagerecord::EndId - messagerecord::FirstId>());
}

} // namespace zvtest
