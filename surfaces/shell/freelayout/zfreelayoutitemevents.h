#pragma once

#include "base/core/zevent.h"

// Pointer events of a free-layout panel as its machine sees them. Payloads: Move, Press and
// Release a QPoint in panel coordinates, Drag a global QPoint, Bound the int edge flags.
struct FreeItemMoveEvent : Event
{
    ZV_EVENT_NAME("FreeItemMoveEvent")
};
struct FreeItemDragEvent : Event
{
    ZV_EVENT_NAME("FreeItemDragEvent")
};
struct FreeItemPressEvent : Event
{
    ZV_EVENT_NAME("FreeItemPressEvent")
};
struct FreeItemReleaseEvent : Event
{
    ZV_EVENT_NAME("FreeItemReleaseEvent")
};
struct FreeItemLeaveEvent : Event
{
    ZV_EVENT_NAME("FreeItemLeaveEvent")
};
struct FreeNoneEvent : Event
{
    ZV_EVENT_NAME("FreeNoneEvent")
};
struct FreeHeaderEvent : Event
{
    ZV_EVENT_NAME("FreeHeaderEvent")
};
struct FreeBoundEvent : Event
{
    ZV_EVENT_NAME("FreeBoundEvent")
};
