#pragma once

#include "base/core/zglobal.h"

class QObject;
class ZDataPack;
class ZProgramFileItemBase;
class ZProgramItem;
class ZTimeEffect;
class ZTimeLine;

// What the time line folder makes for the show: a program's time scale (ZTimeLine) and a file
// item's time effects (ZTimeEffect). The time line installs its makers at start-up;
// programs and file items make their parts through them. Main thread.

using ProgramTimeLineMaker = ZTimeLine *(*)(ZProgramItem *program, QObject *parent);

// Takes the maker over (null: programs get no time scale).
ZV_EXPORT void installProgramTimeLineMaker(ProgramTimeLineMaker maker);
// The program's new time scale, owned by parent; null while no maker is installed.
ZV_EXPORT ZTimeLine *makeProgramTimeLine(ZProgramItem *program, QObject *parent);

using ProgramTimeLineRebind = void (*)(ZTimeLine *timeLine);
// Takes over what a time scale does when its program is bound to a pack anew.
ZV_EXPORT void installProgramTimeLineRebind(ProgramTimeLineRebind rebind);
// The time scale takes what the newly bound pack keeps of it (its zoom); nothing for null.
ZV_EXPORT void rebindProgramTimeLine(ZTimeLine *timeLine);

struct ProgramTimeLinePoint
{
    // The time scale's point time (ms).
    int (*get)(const ZTimeLine *timeLine) = nullptr;
    // Moves the time scale's point time (ms).
    void (*set)(ZTimeLine *timeLine, int time) = nullptr;
};
// Takes over how a time scale's point time is read and moved.
ZV_EXPORT void installProgramTimeLinePoint(const ProgramTimeLinePoint &point);
// The time scale's point time; 0 for null or without hooks.
ZV_EXPORT int programPointTime(const ZTimeLine *timeLine);
// Moves the time scale's point time; nothing for null or without hooks.
ZV_EXPORT void setProgramPointTime(ZTimeLine *timeLine, int time);

struct FileTimeEffectHooks
{
    // The file item's new time effects, owned by the file item.
    ZTimeEffect *(*make)(ZProgramFileItemBase *file) = nullptr;
    // Reads the time effects from the source pack and keeps them under the file pack.
    void (*attach)(ZTimeEffect *effects, const ZDataPack &filePack, const ZDataPack &source) = nullptr;
    // Adds (on) or removes the effect of the id, telling the file item.
    void (*switchEffect)(ZTimeEffect *effects, int id, bool on) = nullptr;
};

// Takes the hooks over.
ZV_EXPORT void installFileTimeEffectHooks(const FileTimeEffectHooks &hooks);
// The file item's new time effects; null while no hooks are installed.
ZV_EXPORT ZTimeEffect *makeFileTimeEffect(ZProgramFileItemBase *file);
// Attaches the time effects to the packs; nothing for null effects or without hooks.
ZV_EXPORT void attachFileTimeEffect(ZTimeEffect *effects, const ZDataPack &filePack, const ZDataPack &source);
// Adds (on) or removes the effect of the id; nothing for null effects or without hooks.
ZV_EXPORT void switchFileTimeEffect(ZTimeEffect *effects, int id, bool on);
