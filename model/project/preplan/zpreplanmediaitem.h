#pragma once

#include <QList>
#include <QMap>
#include <QPointer>
#include <QSharedPointer>
#include <memory>

#include "model/media/ipreplanmedia.h"
#include "base/core/zdatapack.h"
#include "model/media/zmediaitembase.h"

class ZProgramItem;
class ZStageItem;
struct st_PreplanMediaStru;
struct st_ProgramFileInfoStru;

// A pre-plan: a prepared scene whose stored programs are opened on a stage when it is called. Its
// record holds the stored program packs; it knows the programs open from it, its clone chain, its
// keys and summaries of its files. Main thread.
class ZV_EXPORT ZPrePlanMediaItem : public ZCorelessNode<ZMediaItemBase>, public IPrePlanMedia
{
    Q_OBJECT

public:
    // Open-state bits of usingState.
    enum UsingBits { OutputNormal = 1, PreeditNormal = 2, OutputInsert = 4, PreeditInsert = 8 };

    // A pre-plan of the GUID storing the programs pack (its children are the program packs); it
    // takes the parent node's visibility for its thumbnail but is not added to the node.
    ZPrePlanMediaItem(const QString &guid, const ZDataPack &programs, const QString &name, ZMediaNode *parentNode,
                      int createType);
    // Unregisters its own shortcut and its image; releases every engine object it holds.
    ~ZPrePlanMediaItem() override;

    // --- Record and packs ---
    // The pre-plan's own record (never null).
    st_PreplanMediaStru *preplanRecord() override { return m_record.get(); }
    const st_PreplanMediaStru *preplanRecord() const override { return m_record.get(); }
    ZMediaItemBase *asMediaItem() override { return this; }
    ZPrePlanMediaItem *asPrePlanItem() override { return this; }
    // Releases engine holds, shares the pack as the stored programs, watches the media of the first
    // program's files, refreshes the thumbnail when fromUpdate on a pre-plan that is no clone,
    // sends 1708 and recomputes the summaries.
    void setPacks(const ZDataPack &programs, bool fromUpdate);
    // "PrePlan" with the record's keys and deep copies of the stored programs.
    void writePack(ZDataPack &pack) override;
    void packdata(ZDataPack &pack) { writePack(pack); }
    // Takes a changed pack: programs, name, shortcut, main-KV key, used; changed cut lengths ask
    // the invoker for one ModifyPrePlanEffTime. Nothing for a pack equal to the current one.
    void updateFromPack(const ZDataPack &pack) override;
    // Names every stored program after the pre-plan, then renames as every item does.
    void rename(const QString &name, bool notify) override;
    // The stored programs' "from" and the open programs follow the new GUID.
    void setGuid(const QString &guid) override;
    // A 320 × 240 still of the stage RealMode names, as thumbnail and project image (2604).
    // Nothing without an open project or when the snapshot fails.
    void refreshThumbnail();
    // Watches the media item unless the pre-plan sits in a hidden group.
    void watch(ZCoreMediaCreator *creator) override;
    // Both post 1628 for the pre-plan.
    void onCreatorInitState(ZCoreMediaCreator *creator, int state) override;
    void onCreatorSourceState(ZCoreMediaCreator *creator, int *state) override;

    // --- Open programs ---
    // Records a program opened from the pre-plan once, following its 1253 and 1252 (or its end).
    void addProgram(ZProgramItem *program);
    // Compatibility name of addProgram.
    void recordProgram(ZProgramItem *program) override { addProgram(program); }
    // Recomputes usingState from the first open program and the clones, up the chain; tells
    // remote control for an ordinary pre-plan in a visible group.
    void updateUsingState();
    int usingState() const { return m_usingState; }
    // The open programs, then (withClones) each clone's own open programs.
    QList<ZProgramItem *> programs(bool withClones = false) const override;
    // Plays (play) or pauses every open program at the time; stops them with the value.
    void playPrograms(bool play, qint64 time);
    void stopPrograms(qint64 value);
    // This pre-plan when one of its programs renders on the stage, else (withClones) the first
    // clone that has; null for a null stage.
    ZPrePlanMediaItem *instanceOnStage(ZStageItem *stage, bool withClones) const;
    // Every stored program is open and loaded.
    bool allProgramsLoaded() const;
    // Opens the pre-plan on the stage RealMode names (transition 1).
    void openOnCurrentStage();
    // Opens the pre-plan on the stage through the user layer (ZUserCallerImpl::openPreplan, the
    // flag as its localOnly); true in every case, nothing for a null stage.
    static bool openPrePlanOnStage(ZPrePlanMediaItem *preplan, ZStageItem *stage, int transition, bool flag);

    // --- Record members ---
    int createType() const;
    void setCreateType(int type);
    // E_PreplanDataType; 1 replaces every program of a stage.
    int dataType() const override;
    void setDataType(int type) override;
    // The program library's colours of a sub-program: in use (pushed) or not (pulled).
    void setPushedColour(bool pushed) { setColor(pushed ? QColor(102, 101, 255, 255) : QColor(252, 91, 152, 255)); }
    int invokeType() const;
    // Announced by invokeTypeChanged.
    void setInvokeType(int type);
    bool used() const;
    // usedChanged only when the value changes.
    void setUsed(bool used) override;
    void setUsing(bool isusing);
    // Cut lengths (ms); the setters send cutDurationsChanged only when the value changes.
    int inDuration() const;
    void setInDuration(int ms);
    int outDuration() const;
    void setOutDuration(int ms);
    bool timeCodeSend() const;
    void setTimeCodeSend(bool send, qint64 offset);
    void setTimeCodeLoop(bool loop, qint64 period);
    int cacheState() const { return m_cacheState; }
    // cacheStateChanged only when the state changes.
    void setCacheState(int state);
    bool audioDisabled() const { return m_audioDisabled; }
    int endModeLogo() const { return m_endModeLogo; }
    int listIndex() const { return m_listIndex; }
    void setListIndex(int index) { m_listIndex = index; }
    // The parent node exists and is hidden (the temporary library).
    bool inHiddenGroup() const;

    // --- Stored programs and their file records ---
    // One record per file pack of the first stored program; empty without one.
    QList<QSharedPointer<st_ProgramFileInfoStru>> fileInfos() const;
    int fileCount() const;
    // Writes the record into every stored file pack of the GUID.
    void setFileInfo(const QString &fileGuid, const st_ProgramFileInfoStru &record);
    // Compatibility: setFileInfo; false when no stored file pack has the GUID.
    bool updateFileRecord(const QString &fileGuid, const st_ProgramFileInfoStru &record);
    // The time-code mark and offset of the stored file packs with the GUID, the rest of their
    // records kept; false when none has it.
    bool setFileTimeCode(const QString &fileGuid, bool send, qint64 offsetMs);
    // Copies of fileInfos with the end-mode command applied to the file (and its clone group);
    // empty when no record has the GUID. Nothing is stored.
    QList<st_ProgramFileInfoStru> fileInfosWithEndMode(int commandId, const QString &fileGuid) const;
    // True unless a stored file of an audio-capable type has its audio on.
    bool computeAudioDisabled() const;
    // 2, 3, 1 or 0 by the first end mode found in that order, else 4; endModeLogoChanged.
    void updateEndModeLogo();
    // The files of the old item play the new one, joining the settings of a file that already
    // plays it; clip margins follow the size.
    void replaceMedia(ZMediaItemBase *oldItem, ZMediaItemBase *newItem);
    // "playtime" and "name" of the stored files of the item follow it.
    void updatePlayTimeOf(ZMediaItemBase *item) override;
    void updateNameOf(ZMediaItemBase *item) override;
    // A programs pack (as UpdatePrePlan stores it) holding only a copy of the program with fresh
    // layer and file GUIDs; an invalid pack without a program. Nothing is stored.
    ZDataPack programsOfOnly(ZProgramItem *program) const;
    // The stored programs with such a copy of the program (its "from" this pre-plan) at the index,
    // or appended at the index just past the last; an invalid pack for no program or an index
    // outside that range. Nothing is stored.
    ZDataPack programsWithSaved(ZProgramItem *program, int index) const;
    // The stored program a save of an open program replaces (0 until set).
    int currentProgramIndex() const { return m_currentProgramIndex; }
    void setCurrentProgramIndex(int index) { m_currentProgramIndex = index; }
    // Detaches the stored program packs from anyone bound to them (deep copies, same order).
    void rebuildPacks() override;
    // The "file" packs of the stored programs, in order.
    QList<ZDataPack> storedFilePacks() const;

    // --- Clone chain ---
    // A copy in the group (independent) or, without group, a linked clone in the temporary
    // library, made under the map's GUIDs; null when no pre-plan came back.
    ZPrePlanMediaItem *cloneInto(const QMap<QString, QString> &guidMap, ZMediaGroup *group = nullptr) override;
    ZPrePlanMediaItem *clone(ZMediaGroup *group = nullptr) { return cloneInto({}, group); }
    // The direct source, or with first the chain's root; null for a pre-plan that is no clone.
    ZPrePlanMediaItem *cloneSource(bool first = false) const override;
    // Relinks the pre-plan; a source that is the pre-plan itself or one of its clones (at any
    // depth) is refused (false).
    bool setCloneSource(ZPrePlanMediaItem *source);
    bool relinkCloneSource(IPrePlanMedia *source) override
    {
        return setCloneSource(source ? source->asPrePlanItem() : nullptr);
    }
    QList<ZPrePlanMediaItem *> clones() const;
    QList<IPrePlanMedia *> linkedClones() const override
    {
        QList<IPrePlanMedia *> list;
        for (ZPrePlanMediaItem *clone : clones())
            list.append(clone);
        return list;
    }
    // The pre-plan after (before) the chain's root in the root's group; null at the ends.
    ZPrePlanMediaItem *nextPrePlan() const;
    ZPrePlanMediaItem *previousPrePlan() const;

    // --- Keys ---
    void setShortcut(const QString &key);
    // Leaves the shortcut when the key is taken, showing who holds it when showTip.
    void setShortcutChecked(const QString &key, bool showTip);
    QString shortcut() const;
    // Binds the main-KV key of the slot (0 "Alt+1" .. 2 "Alt+3"); any other slot unbinds. 1707.
    void bindKvShortcut(int slot);
    int kvShortcut() const override;
    static QString kvShortcutKey(int slot);
    static int kvShortcutOfKey(const QString &key);
    // Gives the pre-plan the first main-KV key that is free or held by a gone pre-plan.
    void bindFreeKvShortcut();

signals:
    void cacheStateChanged(int state);
    void mediaStateChangedSignal(int state);
    void shortCutChangedSignal(const QString &key);
    void kvShortCutChangedSignal();
    void usingStateChanged();
    void invokeTypeChanged(int type);
    void audioDisabledStateChange();
    void usedChanged(bool used);
    void cutDurationsChanged();
    void endModeLogoChanged();

protected:
    // 1252 and 1253 from the open programs.
    void customEvent(QEvent *event) override;

private:
    void programClosed(QObject *program);
    void programOpened(ZProgramItem *program);
    void linkClone(ZPrePlanMediaItem *clone) { m_cloneList.append(clone); }

    std::shared_ptr<st_PreplanMediaStru> m_record;
    int m_listIndex = 0;
    int m_currentProgramIndex = 0;
    bool m_audioDisabled = true;
    int m_cacheState = 0;
    int m_usingState = 0;
    int m_endModeLogo = 4;
    QList<QPointer<ZProgramItem>> m_openPrograms;
    QPointer<ZPrePlanMediaItem> m_cloneSource;
    QList<QPointer<ZPrePlanMediaItem>> m_cloneList;
};

// The main-KV keys "Alt+1" to "Alt+3" and the pre-plan holding each (null: free). Main thread.
using ZMainKvKeyMap = QMap<QString, ZPrePlanMediaItem *>;
// The live pre-plan bound to the key; a stale entry is freed; null otherwise.
ZV_EXPORT ZPrePlanMediaItem *mainKvPrePlan(const QString &key);
ZV_EXPORT ZMainKvKeyMap mainKvKeyMapCopy();
// What pressing the main-KV key does: opens its pre-plan on the RealMode stage, frees a stale key.
ZV_EXPORT void activateMainKvKey(const QString &key);
