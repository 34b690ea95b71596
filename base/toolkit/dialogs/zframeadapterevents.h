#pragma once

#include "base/core/zevent.h"

// Pointer events of ZFrameDialog as the drag/resize machine sees them. Payloads: Press and Move a
// QPoint in frame coordinates, Drag a global QPoint, Bound the int edge bits under the pointer.
struct AdapterNoneEvent : Event
{
    ZV_EVENT_NAME("AdapterNoneEvent")
};
struct AdapterPressEvent : Event
{
    ZV_EVENT_NAME("AdapterPressEvent")
};
struct AdapterDragEvent : Event
{
    ZV_EVENT_NAME("AdapterDragEvent")
};
struct AdapterMoveEvent : Event
{
    ZV_EVENT_NAME("AdapterMoveEvent")
};
struct AdapterBoundEvent : Event
{
    ZV_EVENT_NAME("AdapterBoundEvent")
};
struct AdapterHeaderEvent : Event
{
    ZV_EVENT_NAME("AdapterHeaderEvent")
};
struct AdapterLeaveEvent : Event
{
    ZV_EVENT_NAME("AdapterLeaveEvent")
};
