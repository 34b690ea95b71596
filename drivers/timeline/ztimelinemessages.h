#pragma once

#include <QEvent>
#include <QObject>
#include <utility>

#include "base/core/zanydataevent.h"

// Reading the show model's announcements: the object a message carries, whichever pointer type
// its sender put in (plain QObject or its own class); null for anything else.
namespace ztimelinemessages {

template <class T>
T *objectOf(QEvent *event)
{
    auto *data = dynamic_cast<ZAnyDataEvent *>(event);
    if (!data)
        return nullptr;
    if (auto *object = std::any_cast<QObject *>(&data->payload))
        return qobject_cast<T *>(*object);
    if (auto *object = std::any_cast<T *>(&data->payload))
        return *object;
    return nullptr;
}

// A pair of objects: std::pair or QPair, of the payload's own pointer types.
template <class A, class B>
std::pair<A *, B *> pairOf(QEvent *event)
{
    auto *data = dynamic_cast<ZAnyDataEvent *>(event);
    if (!data)
        return {nullptr, nullptr};
    if (auto *p = std::any_cast<std::pair<A *, B *>>(&data->payload))
        return *p;
    if (auto *p = std::any_cast<QPair<A *, B *>>(&data->payload))
        return {p->first, p->second};
    if (auto *p = std::any_cast<QPair<QObject *, QObject *>>(&data->payload))
        return {qobject_cast<A *>(p->first), qobject_cast<B *>(p->second)};
    return {nullptr, nullptr};
}

} // namespace ztimelinemessages
