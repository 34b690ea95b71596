#pragma once

#include <QList>
#include <QMap>
#include <QStringList>
#include <QMutex>
#include <QObject>
#include <functional>

#include "engine/core/reelboxtypes.h"
#include "model/show/zexpiredobjcontainer.h"
#include "base/core/zinstance.h"

class IProgramContainer;
class IZorvaneMedia;
class IZorvaneProgram;
class ZControlItem;
class ZDataPack;
class ZMediaItemBase;
class ZProgramFileItemBase;
class ZProgramItem;
class ZProgramLayerItem;
class ZStageItem;

// The process-wide owner of the show's programs, through the container the launcher installs.
// Every operation answers null, false or empty while no container is installed. Main thread.
class ZV_EXPORT ZProgramManager : public QObject, public ZExpiredObjContainer, public Instance<ZProgramManager>
{
    Q_OBJECT
    friend class Instance<ZProgramManager>;

public:
    ~ZProgramManager() override;

    virtual void setContainer(IProgramContainer *container);
    IProgramContainer *container() const { return m_container; }
    // A lookup of program items by engine program, used while no program container is installed.
    using ProgramContainer = std::function<QObject *(IZorvaneProgram *)>;
    void setProgramContainer(const ProgramContainer &lookup);

    // Container forwarding.
    QList<ZProgramItem *> programs() const;
    ZProgramItem *createProgram(const ZDataPack &pack);
    bool removeProgram(ZProgramItem *program);
    bool removeProgramByGuid(const QString &guid);
    ZProgramItem *programAt(int index) const;
    // The program item that owns the engine program; null without a program container or such a
    // program. Main thread: engine reports are looked up here after they reached the main thread.
    QObject *programOfCore(IZorvaneProgram *engineProgram) const;
    void moveProgram(ZProgramItem *program, int index);
    // Exchanges the two programs' places in the container; nothing without one.
    void swapPrograms(ZProgramItem *first, ZProgramItem *second);
    // The first flag is the caller's own; the others go to the container unchanged.
    ZProgramFileItemBase *createFileItem(const QString &guid, ZMediaItemBase *media, IZorvaneMedia *core,
                                         ZProgramLayerItem *layer, const PointRect &position, int value,
                                         bool callerFlag, bool flag1, bool flag2);
    ZProgramFileItemBase *createFileItemForProgram(const ZDataPack &pack, ZProgramItem *program, IZorvaneMedia *core);
    // Reads the file record from the pack and lets the container make the file item in the layer.
    ZProgramFileItemBase *createFileItemFromPack(const ZDataPack &pack, IZorvaneMedia *core, ZProgramLayerItem *layer,
                                                 bool flag, bool place);

    // Lookups.
    QList<ZProgramItem *> realStagePrograms() const;
    QList<ZProgramItem *> preeditStagePrograms() const;
    ZProgramItem *currentProgram() const;
    ZProgramFileItemBase *fileItemByGuid(const QString &guid) const;
    // The file at a running index over the files of all programs in container order.
    ZProgramFileItemBase *fileItemAt(int index) const;
    int totalFileCount() const;

    // Current program and selection; at most one of the selected file and the current control is set.
    void setCurrentProgram(ZProgramItem *program);
    ZProgramFileItemBase *curSelectFile() const { return m_selectedFile; }
    // Sends message 1289 with the file when the selection changes (1502 with null first when a
    // control was current).
    void setCurSelectFile(ZProgramFileItemBase *file);
    ZControlItem *currentControl() const { return m_currentControl; }
    // Sends message 1289 with null when a file was selected, then 1502 with the control.
    void setCurrentControl(ZControlItem *control);

    // Clean-up.
    bool removeStagePrograms(ZStageItem *stage);
    void removeAllPrograms();
    // Takes the source's look and lock settings over onto the target.
    void copyFileSettings(ZProgramFileItemBase *target, ZProgramFileItemBase *source);
    // The live given files, each followed by its clones inside the same program.
    QList<ZProgramFileItemBase *> filesForReplace(const QList<ZProgramFileItemBase *> &files) const;

    // "AllFileProgressPacks": one "FileProgress" child (guid, progress, playStatus) per file item.
    ZDataPack fileProgressPacks() const;
    // "PlayAlignmentPacks": one "FilePlayAlignment" child (guid, llSyncClock, llSyncPos,
    // iSyncPlayStatus) per file item.
    ZDataPack playAlignmentPacks() const;

    // Program set persistence and stage restore.
    // Where a file item stood: its position in milliseconds and whether it played.
    struct ResumeEntry
    {
        qint64 position = 0;
        bool playing = false;
    };
    using PositionMap = QMap<QString, ResumeEntry>;
    using PageMap = QMap<QString, int>;
    // Resets the pack to an empty "Programs" pack holding the state pack of every program that is
    // not switching out of the output, in container order.
    ZDataPack &packPrograms(ZDataPack &pack) const;
    // Rebuilds one saved program from its pre-plan on its stage; null when its pre-plan or stage is
    // not registered. The program's file entries reach the maps in any case.
    ZProgramItem *restoreProgram(const ZDataPack &pack, bool openFlag, PositionMap &positions, PageMap &pages,
                                 QStringList &programGuids);

    // Requests that the operator flows answer (each emits its signal below; the flows connect to
    // them when the manager is made, see installMadeHook).
    // Restore the saved programs onto their stages (resume: a project received from the group).
    void requestLoadPrograms(const ZDataPack &pack, bool resume);
    // Open the default pre-plans on the stages that hold no program.
    void requestDefaultPreplans();
    // The two halves of applying a project received again from the group: before and after the
    // media library reads the received pre-plans.
    void requestReconcileStages(const ZDataPack &project);
    void requestReapplyStagePrograms(const ZDataPack &project);
    // Replace the old media by the new one in the programs of the real and pre-edit stages (the
    // media library's replacement asks here).
    void replaceMedia(ZMediaItemBase *oldMedia, ZMediaItemBase *newMedia, const QMap<QString, QString> &guidMap,
                      bool close);

    // Marks the real stage's programs as leaving and opens a copy of every pre-edit program on the
    // real side (the real Zeta stage for Zeta programs) under the map's GUIDs; the new programs'
    // GUIDs in pre-edit order.
    QStringList copyPreeditToOutput(const QMap<QString, QString> &guidMap);

    // Gives the file items of the pre-edit stage's programs (Zeta programs aside) that share their
    // engine objects objects of their own.
    void preeditReplaceAllFileCore();

    // The other live file items of the same program sharing the file's engine object and clone id.
    QList<ZProgramFileItemBase *> clonesOf(ZProgramFileItemBase *file) const;

    // Called with every program manager as it is made; the operator flows install it at
    // start-up and connect the manager's requests there.
    using MadeHook = void (*)(ZProgramManager *manager);
    static void installMadeHook(MadeHook hook);

    // Reads a state pack's "runtime_files" entries into the maps.
    static void readRuntimeEntries(const ZDataPack &pack, PositionMap &positions, PageMap &pages);
    // The system's millisecond timer used by the restore (the user-operation layer's clock).
    static qint64 millisecondTimer();

signals:
    // The requests above, each answered by its operator flow on the emitting thread.
    void loadProgramsRequested(const ZDataPack &pack, bool resume);
    void defaultPreplansRequested();
    void reconcileStagesRequested(const ZDataPack &project);
    void reapplyStageProgramsRequested(const ZDataPack &project);
    void replaceMediaRequested(ZMediaItemBase *oldMedia, ZMediaItemBase *newMedia,
                               const QMap<QString, QString> &guidMap, bool close);

protected:
    void customEvent(QEvent *event) override;

private:
    ZProgramManager();
    QList<ZProgramItem *> stagePrograms(const QString &stageId) const;

    IProgramContainer *m_container = nullptr;
    ProgramContainer m_lookup;
    mutable QMutex m_mutex;
    ZProgramFileItemBase *m_selectedFile = nullptr;
    ZControlItem *m_currentControl = nullptr;
};
