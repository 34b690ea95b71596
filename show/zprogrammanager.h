#pragma once

#include <QList>
#include <QMutex>
#include <QObject>
#include <functional>

#include "zexpiredobjcontainer.h"
#include "zinstance.h"

class IProgramContainer;
class IZorvaneMedia;
class IZorvaneProgram;
class ZDataPack;
class ZProgramFileItemBase;
class ZProgramItem;
class ZProgramLayerItem;

// The process-wide owner of the show's programs, through the container the launcher installs.
// Every operation answers null, false or empty while no container is installed.
class ZV_EXPORT ZProgramManager : public QObject, public ZExpiredObjContainer, public Instance<ZProgramManager>
{
    Q_OBJECT
    friend class Instance<ZProgramManager>;

public:
    void setContainer(IProgramContainer *container);
    IProgramContainer *container() const { return m_container; }
    // A lookup of program items by engine program, used while no program container is installed.
    using ProgramContainer = std::function<QObject *(IZorvaneProgram *)>;
    void setProgramContainer(const ProgramContainer &lookup);

    QList<ZProgramItem *> programs() const;
    ZProgramItem *createProgram(const ZDataPack &pack);
    bool removeProgram(ZProgramItem *program);
    // The program item that owns the engine program; null without a program container or such a
    // program. Any thread (the engine's status thread asks too).
    QObject *programOfCore(IZorvaneProgram *engineProgram) const;
    // Reads the file record from the pack and lets the container make the file item in the layer.
    ZProgramFileItemBase *createFileItemFromPack(const ZDataPack &pack, IZorvaneMedia *core, ZProgramLayerItem *layer,
                                                 bool flag, bool place);

    ZProgramFileItemBase *curSelectFile() const { return m_selectedFile; }
    // Sends message 1289 with the file when the selection changes.
    void setCurSelectFile(ZProgramFileItemBase *file);

private:
    ZProgramManager();

    IProgramContainer *m_container = nullptr;
    ProgramContainer m_lookup;
    mutable QMutex m_mutex;
    ZProgramFileItemBase *m_selectedFile = nullptr;
};
