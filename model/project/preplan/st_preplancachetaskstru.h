#pragma once

#include <functional>

#include "model/project/preplan/st_preplancacheactioninfostru.h"

// A queued cache task: its record and the job the pool runs for it (returning the record).
struct st_PreplanCacheTaskStru
{
    st_PreplanCacheActionInfoStru info;
    std::function<st_PreplanCacheActionInfoStru()> job;
};
