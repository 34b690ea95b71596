#pragma once

#include "base/core/zevent.h"

// Pointer events of ZSelectScreenRegion. Payloads: Move, Drag and Press a QPoint in window
// coordinates, Bound the int edge bits (1 left, 2 right, 4 top, 8 bottom); the others none.
namespace SelectScreenRegion {

struct RegionMoveEvent : Event
{
    ZV_EVENT_NAME("RegionMoveEvent")
};
struct RegionDragEvent : Event
{
    ZV_EVENT_NAME("RegionDragEvent")
};
struct RegionPressEvent : Event
{
    ZV_EVENT_NAME("RegionPressEvent")
};
struct RegionLeaveEvent : Event
{
    ZV_EVENT_NAME("RegionLeaveEvent")
};
struct RegionBoundEvent : Event
{
    ZV_EVENT_NAME("RegionBoundEvent")
};
struct RegionCenterEvent : Event
{
    ZV_EVENT_NAME("RegionCenterEvent")
};
struct RegionNoneEvent : Event
{
    ZV_EVENT_NAME("RegionNoneEvent")
};

} // namespace SelectScreenRegion
