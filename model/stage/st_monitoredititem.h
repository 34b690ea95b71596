#pragma once

#include "model/stage/st_monitorinfostru.h"

class ZMonitorItem;
class ZMonitorLabel;
class ZRenderRectBase;

// The screen editor's working copy of one output or screen.
struct st_MonitorEditItem
{
    // State values.
    enum { Loaded = 0, Added = 1, Removed = 2 };

    int id = 0;
    st_MonitorInfoStru info;
    int state = Added;
    ZMonitorLabel *label = nullptr;
    ZRenderRectBase *mapRect = nullptr;
    // Null for outputs.
    ZRenderRectBase *layoutRect = nullptr;
    // The manager's object (state 0) or the editor's detached one (state 1); null when gone.
    ZMonitorItem *monitor = nullptr;
};
