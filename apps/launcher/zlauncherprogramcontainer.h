#pragma once

#include <QList>

#include "model/show/iprogramcontainer.h"

// The launcher's program container: makes and owns the show's programs and the file items it
// hands out (each kind's own file item when its creator is registered). Main thread, except
// programOfCore, which only reads the list.
class ZLauncherProgramContainer : public IProgramContainer
{
public:
    ZLauncherProgramContainer() = default;
    // Closes and deletes the programs still held.
    ~ZLauncherProgramContainer() override;
    ZLauncherProgramContainer(const ZLauncherProgramContainer &) = delete;
    ZLauncherProgramContainer &operator=(const ZLauncherProgramContainer &) = delete;

    QList<ZProgramItem *> &programs() override { return m_programs; }
    // A Zeta program when the record says so; never null.
    ZProgramItem *createProgram(const ZDataPack &pack) override;
    // Closes and deletes the program; false when it is not held here.
    bool removeProgram(ZProgramItem *program) override;
    ZProgramItem *programAt(int index) override;
    ZProgramItem *programOfCore(IZorvaneProgram *core) override;
    // The index is clamped to the list; unknown programs are ignored.
    void moveProgram(ZProgramItem *program, int index) override;
    // Null when the record's media is not registered or the program is null.
    ZProgramFileItemBase *createFileItemForProgram(const ZDataPack &pack, ZProgramItem *program,
                                                   IZorvaneMedia *core) override;
    // A file placed in the layer is announced (1259, sent) for the views that show the program.
    ZProgramFileItemBase *createFileItemFromRecord(const ZDataPack &pack, const st_ProgramFileInfoStru &record,
                                                   IZorvaneMedia *core, ZProgramLayerItem *layer, bool flag,
                                                   bool place) override;
    // Null when the media or the layer's program is missing, or the program refuses the file. The
    // first flag shows the file's rectangle at once; with the second the file is complete and is
    // announced (1259, sent), without it the caller finishes the file and announces it.
    ZProgramFileItemBase *createFileItem(const QString &guid, ZMediaItemBase *media, IZorvaneMedia *core,
                                         ZProgramLayerItem *layer, const PointRect &position, int value, bool flag1,
                                         bool flag2) override;

private:
    static void announceFile(ZProgramFileItemBase *file);
    // The kind's own file item, sharing the engine object when one is given, else with its own.
    static ZProgramFileItemBase *makeFileItem(const QString &guid, ZMediaItemBase *media, IZorvaneMedia *core,
                                              const ZDataPack *pack);

    QList<ZProgramItem *> m_programs;
};
