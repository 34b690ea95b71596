#pragma once

#include <QSharedPointer>

#include "reelboxtypes.h"
#include "model/media/zplayproperty.h"
#include "model/show/st_programfileinfostru.h"

class IZorvaneMedia;
class ZMediaItemBase;
class ZProgramFileItemBase;

// What the parts of a program file item share, held by the item and handed to each part it makes:
// the settings record, the media item it places, the engine object it plays through, the play and
// video properties as last stored (written here alone they are not handed on) and the play state
// last taken. A part reaches other items through their public members. Main thread.
struct ZFileItemShared
{
    explicit ZFileItemShared(ZProgramFileItemBase &owner) : item(owner) {}

    // Posts the item's change message (ProgramFileChanged) with the change flags.
    void sendChange(qint64 flags) const { postChange(&item, flags); }
    static void postChange(ZProgramFileItemBase *file, qint64 flags);
    // Whether the file's program is shown on the outputs, or is the pre-edit program.
    static bool inOutputProgram(const ZProgramFileItemBase &file);
    static bool inPreeditProgram(const ZProgramFileItemBase &file);

    ZProgramFileItemBase &item;
    QSharedPointer<st_ProgramFileInfoStru> record;
    ZMediaItemBase *media = nullptr;
    IZorvaneMedia *core = nullptr;
    ZPlayProperty playProperty;
    VIDEO_PROPERTY videoProperty{};
    int playState = 0;
};
