#pragma once

#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>

#include "model/show/st_programfileinfostru.h"

class IZorvaneMedia;
class ZPrePlanMediaItem;

// One cached pre-plan: the file records cached for it (one per file GUID) and the engine object
// serving each file GUID (null until its group ran). The pre-plan is guarded: a destroyed one
// reads null.
struct st_PreplanCacheEntryStru
{
    QPointer<ZPrePlanMediaItem> preplan;
    QList<st_ProgramFileInfoStru> files;
    QMap<QString, IZorvaneMedia *> cores;
};
