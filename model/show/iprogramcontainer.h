#pragma once

#include <QList>
#include <QString>

#include "engine/core/reelboxtypes.h"

class IZorvaneMedia;
class IZorvaneProgram;
class ZDataPack;
class ZMediaItemBase;
class ZProgramFileItemBase;
class ZProgramItem;
class ZProgramLayerItem;
struct st_ProgramFileInfoStru;

// The program container that the launcher installs into the program manager: it makes, lists,
// moves and removes program items and makes program file items, and owns what it makes.
class IProgramContainer
{
public:
    virtual ~IProgramContainer() = default;

    virtual QList<ZProgramItem *> &programs() = 0;
    // A new program bound to the pack; null when it could not be made.
    virtual ZProgramItem *createProgram(const ZDataPack &pack) = 0;
    // True when the program was taken out; the container deletes it.
    virtual bool removeProgram(ZProgramItem *program) = 0;
    virtual ZProgramItem *programAt(int index) = 0;
    // The program bound to the engine program, or null. Also called on the engine's status thread.
    virtual ZProgramItem *programOfCore(IZorvaneProgram *core) = 0;
    virtual void moveProgram(ZProgramItem *program, int index) = 0;
    virtual ZProgramFileItemBase *createFileItemForProgram(const ZDataPack &pack, ZProgramItem *program,
                                                           IZorvaneMedia *core) = 0;
    // A new file item from the record read from the pack, placed in the layer; null on failure.
    virtual ZProgramFileItemBase *createFileItemFromRecord(const ZDataPack &pack, const st_ProgramFileInfoStru &record,
                                                           IZorvaneMedia *core, ZProgramLayerItem *layer, bool flag,
                                                           bool place) = 0;
    virtual ZProgramFileItemBase *createFileItem(const QString &guid, ZMediaItemBase *media, IZorvaneMedia *core,
                                                 ZProgramLayerItem *layer, const PointRect &position, int value,
                                                 bool flag1, bool flag2) = 0;
};
