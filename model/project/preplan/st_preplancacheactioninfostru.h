#pragma once

class ZPrePlanMediaItem;

// Kinds of pre-plan cache tasks.
enum E_PreplanCacheAction { CacheFiles = 0, CacheDone = 1, DropAll = 2, DropOne = 3 };

// What a cache task did: its kind, its pre-plan (null for DropAll) and, for CacheDone, whether
// caching completed (true) or was cancelled. A plain value, always copied.
struct st_PreplanCacheActionInfoStru
{
    int action = CacheFiles;
    ZPrePlanMediaItem *preplan = nullptr;
    bool flag = false;
};
