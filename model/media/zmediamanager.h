#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QStringList>
#include <QThreadPool>
#include <QVariant>
#include <functional>
#include <memory>
#include <mutex>

#include "model/media/ipreplanmedia.h"
#include "model/media/zmediaedits.h"
#include "model/media/zmediafileevents.h"
#include "model/media/zmediaitemfactory.h"
#include "model/media/zmediaitemmap.h"
#include "model/media/zmedialibraryfile.h"
#include "model/media/zmedialibrarytree.h"
#include "model/media/zmediaprobes.h"
#include "model/media/zpreplanmarks.h"
#include "base/core/zinstance.h"

class IZorvaneMedia;
class ZCoreMediaCreator;
class ZDataPack;
class ZFileWatcher;
class ZMediaGroup;
class ZMediaItemBase;
class ZMediaNode;
class ZImageMediaItem;
class ZPrePlanMediaItem;
class ZProgramFileItemBase;
struct PointRect;
struct st_PreplanMediaStru;
struct RenderEffectParam;
struct ZPlayListEntry;

// The process-wide owner of the media library. It keeps the library's signals, its names, the
// file watcher, removal and clearing, and owns the parts that do the rest: the library tree
// (ZMediaLibraryTree), the GUID -> item map and the engine objects' map (ZMediaItemMap,
// ZMediaCoreMap), the probes (ZMediaProbes), the creation of items (ZMediaItemFactory), the
// project file's sections (ZMediaLibraryFile), the edits (ZMediaEdits), the file events and key
// pictures (ZMediaFileEvents, ZKeyPictures) and the stages' pre-plan marks (ZPrePlanMarks). Main
// thread, except the pool jobs, findItem/findItemByPath and itemOfCore (any thread).
class ZV_EXPORT ZMediaManager : public QObject, public Instance<ZMediaManager>
{
    Q_OBJECT
    friend class Instance<ZMediaManager>;

public:
    enum TypeFlag {
        // The kind carries sound (ZMediaKindInfo::HasSound).
        TypeHasSound = 0x20,
    };
    enum GroupType {
        MediaGroupType = 1,
        PlaylistGroupType = 2,
        SubProgramGroupType = 4,
        PrePlanGroupType = 8,
        ToolsGroupType = 16,
        EffectsGroupType = 64,
        DeviceGroupType = 128,
        ProgramGroupType = 256,
        TemporaryGroupType = 512,
        RootGroupType = 1024,
    };

    ~ZMediaManager() override;

    // The kinds' library names and typeFlags bits (ZMediaKindInfo::TypeFlagBits), asked of the
    // kinds' registry; any thread after start-up.
    static QString typeName(int mediaType);
    static int typeFlags(int mediaType);
    static bool typeFlag0(int mediaType) { return typeFlags(mediaType) & 0x1; }
    static bool typeFlag1(int mediaType) { return typeFlags(mediaType) & 0x2; }
    // By the lower-cased suffix, else by the engine's probe (1 video stream, 2 audio only, 0).
    static int mediaTypeOfFile(const QString &path);
    static QStringList extensionsOfType(int mediaType);
    // "*.mp4" ... "*.wks" in ascending type order.
    static QStringList allExtensions();
    QString groupTypeName(int groupType) const { return m_tree.groupTypeName(groupType); }

    // Groups. createGroup returns the registered object for a GUID in use, null for no parent.
    ZMediaGroup *root() const { return m_tree.root(); }
    ZMediaGroup *createGroup(const QString &guid, const QString &name, int groupType, ZMediaNode *parent, int index,
                             bool unfold, bool visible)
    {
        return m_tree.createGroup(guid, name, groupType, parent, index, unfold, visible);
    }
    // The fixed top-level groups, the program library ("节目") last; for a new project also "主ZV",
    // "预案组1" and the two default pre-plans.
    void createDefaultGroups(bool newProject) { m_tree.createDefaultGroups(newProject); }
    // False when a child cannot be removed (the group stays).
    bool deleteGroup(ZMediaGroup *group) { return m_tree.deleteGroup(group); }
    ZMediaGroup *topGroup(int groupType) const { return m_tree.topGroup(groupType); }
    QList<ZMediaGroup *> topGroups() const { return m_tree.topGroups(); }
    ZMediaGroup *topGroupByName(const QString &name) const { return m_tree.topGroupByName(name); }
    bool hasTopGroupNamed(const QString &name) const { return topGroupByName(name) != nullptr; }
    // Null when the stored group is gone.
    ZMediaGroup *currentGroup() const { return m_tree.currentGroup(); }
    void setCurrentGroup(ZMediaGroup *group) { m_tree.setCurrentGroup(group); }
    // The group the media library panel shows (never a pre-plan group); null once deleted.
    ZMediaGroup *currentLibGroup() const { return m_tree.currentLibGroup(); }
    void setCurrentLibGroup(ZMediaGroup *group) { m_tree.setCurrentLibGroup(group); }
    // Clears the used mark of every pre-plan of the library; each announces its change.
    void clearPrePlanUsedMarks() { m_tree.clearPrePlanUsedMarks(); }
    ZMediaGroup *keyPictureGroup() { return m_tree.keyPictureGroup(); }
    // One effect entry per element of the effect catalogue, with its picture.
    void fillEffectGroup(ZMediaGroup *group) { m_tree.fillEffectGroup(group); }

    // Lookups.
    virtual ZMediaItemBase *findItem(const QString &guid) const { return m_items.find(guid); }
    // Empty entries are skipped.
    virtual ZMediaItemBase *findItemByPath(const QString &path) const { return m_items.findByPath(path); }
    bool containsPath(const QString &path) const { return m_items.containsPath(path); }
    // In GUID order, without the temporary library's direct children.
    QList<ZMediaItemBase *> itemsOfTypes(int typeMask) const
    {
        return m_items.ofTypes(typeMask, topGroup(TemporaryGroupType));
    }
    QVector<QPair<QString, ZPrePlanMediaItem *>> prePlanGroups() const { return m_tree.prePlanGroups(); }
    QString nextPlaylistName() const { return m_tree.nextPlaylistName(); }
    int kvPictureOption() const { return m_tree.kvPictureOption(); }
    int itemCount() const { return m_items.size(); }

    // Creation (main thread); null when nothing was made or the GUID is in use.
    ZMediaItemBase *createItemFromInfo(ZMediaGroup *group, const st_PreplanMediaStru &record, int index = -1)
    {
        return m_factory.fromRecord(group, record, index);
    }
    // A playlist of the files, appended to the group without notification.
    ZMediaItemBase *createPlaylist(ZMediaGroup *group, const QString &guid, const QString &name,
                                   const QList<ZPlayListEntry> &entries)
    {
        return m_factory.playlist(group, guid, name, entries);
    }
    // An effect entry of the type with the parameters, in the group.
    ZMediaItemBase *createEffectItem(ZMediaGroup *group, const QString &guid, int effectType,
                                     const QList<RenderEffectParam> &params)
    {
        return m_factory.effect(group, guid, effectType, params);
    }
    ZMediaItemBase *createItemFromPack(ZMediaGroup *group, const ZDataPack &pack)
    {
        return m_factory.fromPack(group, pack);
    }
    // A file item for the path in the group, registered and started; null for a GUID in use.
    ZMediaItemBase *createFileItem(ZMediaGroup *group, const QString &guid, int mediaType, const QString &path)
    {
        return m_factory.file(group, guid, mediaType, path);
    }
    // The registration tail for an item a kind made itself: the map takes it over; false (and
    // nothing done) for a GUID already in the map.
    bool registerCreatedItem(ZMediaItemBase *item) { return m_factory.registerMade(item); }
    // A copy of the pre-plan in the group (the temporary library for null), registered.
    ZPrePlanMediaItem *clonePrePlan(IPrePlanMedia *preplan, ZMediaGroup *group)
    {
        IPrePlanMedia *copy = clonePrePlanMedia(preplan, group);
        return copy ? copy->asPrePlanItem() : nullptr;
    }
    IPrePlanMedia *clonePrePlanMedia(IPrePlanMedia *preplan, ZMediaGroup *group)
    {
        return m_factory.clonePrePlan(preplan, group);
    }
    // The job keeps a registered item alive until it has run (released on the main thread).
    virtual void startInit(ZCoreMediaCreator *node) { m_probes.start(node); }
    virtual void initNow(ZCoreMediaCreator *node);
    // Jobs waiting or running on the creation pool.
    int pendingInits() const { return m_probes.pending(); }
    // Jobs running now.
    int activeInits() const { return m_probes.active(); }
    // A pool job ended (its thread): the job's reference goes on the main thread.
    void initFinished(ZCoreMediaCreator *node) { m_probes.finished(node); }

    // Engine playback objects: registered objects post 1614, unregistered 1615. Any thread.
    std::shared_ptr<ZMediaItemBase> itemOfCore(const void *engineObject) const { return m_cores.itemOf(engineObject); }
    void registerCore(IZorvaneMedia *core, ZCoreMediaCreator *creator);
    void unregisterCore(IZorvaneMedia *core);

    // Removal: false for an item in use, held by another thread or not in the map.
    bool removeItem(ZMediaItemBase *item);
    // Empties the library (waits at most 10 s for running probes).
    void clear();

    // Batches: 1620 when the depth leaves 0, 1621 when it reaches 0.
    void beginBatch();
    void endBatch();
    bool isBatchUpdating() const { return m_batchDepth > 0; }

    // File watcher.
    ZFileWatcher *fileWatcher() const { return m_watcher; }
    void watchMediaFile(const QString &path);
    void watchMediaDirectory(const QString &folder);
    void unwatchMediaFile(const QString &path);
    void checkDriveFiles(const QString &path);
    void onUDiskStateChanged(const QString &drive, bool arrived);

    // Names.
    QString endModeName(int mode) const { return m_endModeNames.value(mode); }
    // Play modes 0 loop, 1 fixed length, 2 count; empty past the last.
    QString playModeName(int mode) const { return m_playTimeNames.value(mode); }
    QString endModeIcon(int mode) const;
    QString playTimeTypeName(int type) const { return m_playTimeNames.value(type); }

    // The demo media of a new project into the media library.
    void addDemoMedia() { m_tree.addDemoMedia(); }

    // Commands run at once by the library's flows (the requests below); the results of the
    // commands, empty when no flow answered. The local ones leave no undo record.
    QVariant addFileByCommand(const QString &groupGuid, const QString &path, const QString &guid);
    QVariant addGroupByCommand(const QString &guid, const QString &name, int groupType, const QString &parentGuid,
                               int position, bool unfold, bool visible);
    QVariant addFilesLocally(const QString &groupGuid, const QStringList &paths, const QStringList &guids);
    QVariant addGroupLocally(const QString &guid, const QString &name, int groupType, const QString &parentGuid,
                             int position);
    QVariant addPrePlanGroupLocally(const QString &guid, const QString &name, ZMediaGroup *parent);
    // Asks the flows to keep the item of the GUID open (or no longer).
    void requestAlwaysOpen(const QString &guid, bool on);

    // Called with each manager as it is made, once it is complete: the flows connect to its
    // requests there. Set once at start-up, before the first manager.
    static void setMadeHook(const std::function<void(ZMediaManager *)> &hook);

    // The pre-plan last opened on an output stage; null when none or gone. Main thread.
    ZMediaItemBase *currentItem() const;
    void setCurrentItem(ZMediaItemBase *item);

    // Longest wait of clear for running probes.
    static constexpr int ClearWaitMs = 10000;

    // The library's sections of the project file (main thread). Writers change nothing; a section
    // whose library group is missing comes back named and empty.
    ZDataPack writeMediaLibs() const;
    ZDataPack writeTmpLib() const;
    ZDataPack writePrePlanLib() const;
    ZDataPack writeProgramLib() const;
    ZDataPack writeSubProgramLib() const;
    // Readers: groups and items come back under their GUIDs. A merge (a project from another
    // host) updates known nodes in place and removes the media and playlists it does not name;
    // null parent: the root.
    void readMediaLibs(const ZDataPack &pack, bool merge, ZMediaGroup *parent = nullptr)
    {
        m_file.readMediaLibs(pack, merge, parent);
    }
    void readGroupPacks(const ZDataPack &pack, bool merge, QList<ZMediaGroup *> &keptGroups,
                        QList<ZMediaItemBase *> &keptItems, ZMediaNode *parent)
    {
        m_file.readGroupPacks(pack, merge, keptGroups, keptItems, parent);
    }
    // Pre-plan groups are matched by GUID; the library's unmatched nodes are removed. batch:
    // each group signals childrenChanged once at the end.
    void readPrePlanLib(const ZDataPack &pack, bool batch) { m_file.readPrePlanLib(pack, batch); }
    void readProgramLib(const ZDataPack &pack) { m_file.readProgramLib(pack); }
    void readSubProgramLib(const ZDataPack &pack) { m_file.readSubProgramLib(pack); }
    void readTmpLib(const ZDataPack &pack) { m_file.readTmpLib(pack); }

    // The engine objects registered now, in key order. Any thread.
    QList<const void *> registeredCores() const { return m_cores.keys(); }
    // False for null and for a node whose GUID is no longer registered. Main thread.
    bool isNodeAlive(ZMediaNode *node) const;
    // Every group below the pre-plan library, a group's sub-groups right after it.
    QList<ZMediaGroup *> allPrePlanGroups() const { return m_tree.allPrePlanGroups(); }
    // The picture of the program file's rectangle saved as a key picture and added to the
    // key-picture group; null when the file plays nothing, has no render item, the capture
    // failed or its file did not appear within KVPictureWaitMs. Main thread.
    ZMediaItemBase *saveKVPicture(ZProgramFileItemBase *file) { return m_keyPictures.save(file); }
    // Once nothing holds or watches the item, it is removed and (while a project is open) the
    // file at the path deleted, but only a "ZV[...]{GUID}.jpg" inside getKVPicPath().
    void setKeyPictureIdleAction(ZMediaItemBase *item, const QString &path) { m_keyPictures.setIdleAction(item, path); }
    // True for a path that the key-picture clean-up may delete.
    static bool isOwnKVPicture(const QString &path) { return ZKeyPictures::isOwn(path); }
    static constexpr int KVPictureWaitMs = 5000;

    // The pre-plans on the stages: a real pre-plan of the temporary library is ignored; the
    // current real pre-plan carries the in-use mark. Main thread.
    void setCurrentRealPrePlan(IPrePlanMedia *preplan) { m_marks.setCurrentReal(preplan); }
    // The stage markers let go of a removed or destroyed pre-plan.
    void forgetPrePlan(IPrePlanMedia *preplan) { m_marks.forget(preplan); }
    void setCurrentPreeditPrePlan(IPrePlanMedia *preplan) { m_marks.setCurrentPreedit(preplan); }
    void setNextRealPrePlan(IPrePlanMedia *preplan) { m_marks.setNextReal(preplan); }
    void setNextPreeditPrePlan(IPrePlanMedia *preplan) { m_marks.setNextPreedit(preplan); }
    ZPrePlanMediaItem *currentRealPrePlan() const { return m_marks.currentReal(); }
    ZPrePlanMediaItem *currentPreeditPrePlan() const { return m_marks.currentPreedit(); }
    ZPrePlanMediaItem *nextRealPrePlan() const { return m_marks.nextReal(); }
    ZPrePlanMediaItem *nextPreeditPrePlan() const { return m_marks.nextPreedit(); }
    // The main KV (or picture KV) last opened on each side; an ordinary pre-plan made current on
    // a side clears that side's. Main thread.
    void setOutputMainKv(IPrePlanMedia *preplan) { m_marks.setOutputMainKv(preplan); }
    void setPreeditMainKv(IPrePlanMedia *preplan) { m_marks.setPreeditMainKv(preplan); }
    ZPrePlanMediaItem *outputMainKv() const { return m_marks.outputMainKv(); }
    ZPrePlanMediaItem *preeditMainKv() const { return m_marks.preeditMainKv(); }
    // The media that the pre-plans place on this host's own (not remote) monitors' open screens,
    // each once, in no fixed order. Main thread.
    QList<ZMediaItemBase *> mediaOfLocalPrePlans() const { return m_tree.mediaOfLocalPrePlans(); }
    // The group child after which adding operations put new media (they insert at index + 1);
    // -2: no pre-plan selected in a pre-plan group. Main thread.
    int insertIndex() const { return m_insertIndex; }
    void setInsertIndex(int index) { m_insertIndex = index; }
    int currentListPosition() const { return m_listPosition; }
    void setCurrentListPosition(int position) { m_listPosition = position; }

    // Edits (main thread). Replace: the new file takes the old item's place everywhere; sends
    // 1612 with the new item (null when none was made). Waits at most ReplaceWaitMs for the probe.
    void replaceMediaItem(ZMediaItemBase *oldItem, const QString &newPath, const QString &newGuid,
                          const QMap<QString, QString> &fileGuids)
    {
        m_edits.replaceMediaItem(oldItem, newPath, newGuid, fileGuids);
    }
    static constexpr int ReplaceWaitMs = 10000;
    // Mode 0 moves, mode 1 copies (groups and pre-plans) next to the target; others do nothing.
    void pasteNodes(int mode, const QStringList &guids, const QString &targetGuid)
    {
        m_edits.pasteNodes(mode, guids, targetGuid);
    }
    // Pieces of the source in a rows x columns grid of 1920 x 1080, made in the target group.
    QList<ZMediaItemBase *> splitIntoInputs(ZMediaItemBase *source, int rows, int columns, ZMediaGroup *target)
    {
        return m_edits.splitIntoInputs(source, rows, columns, target);
    }
    // One piece of the source in the source's group; null for a null source.
    ZMediaItemBase *createSplitPiece(const QString &guid, const QString &name, ZMediaItemBase *source,
                                     const PointRect &region)
    {
        return m_edits.createSplitPiece(guid, name, source, region);
    }
    // Names, enables and shows the split group's children from the Zeta input ports.
    void syncSplitInputs() { m_edits.syncSplitInputs(); }
    // The fixed GUIDs of the first 20 pieces.
    static const QStringList &splitPieceGuids() { return ZMediaEdits::splitPieceGuids(); }
    // The GUIDs of the pieces of a split of the source: the fixed ones while all are free and at
    // most 20 are asked, else name-based ones of the source's GUID and the index (the same on
    // every host).
    static QStringList splitPieceGuidsFor(const QString &sourceGuid, int count)
    {
        return ZMediaEdits::splitPieceGuidsFor(sourceGuid, count);
    }

signals:
    void mediaFileChanged(QString path, bool exists);

    // Requests to the library's flows, which run the commands; connected directly, so each has
    // run when the emit returns. A result, when given, receives the command's result; recorded
    // false: the command leaves no undo record.
    void addFilesRequested(const QString &groupGuid, const QStringList &paths, const QStringList &guids,
                           bool recorded, QVariant *result);
    void addGroupRequested(const QString &guid, const QString &name, int groupType, const QString &parentGuid,
                           int position, bool unfold, bool visible, bool recorded, QVariant *result);
    // Always local: a pre-plan group made by the library itself.
    void addPrePlanGroupRequested(const QString &guid, const QString &name, ZMediaGroup *parent, QVariant *result);
    void alwaysOpenRequested(const QString &guid, bool on);
    void renameRequested(const QString &guid, const QString &name);
    // Optimises (or restores) the picture of the GUID at the size; ask: the operator is asked first.
    void optimiseImageRequested(const QString &guid, int optimise, int width, int height, int ask);
    // A file (or picture sequence) in the old item's place in the group, under the new GUID.
    void replacementRequested(const QString &newGuid, const QString &newPath, ZMediaItemBase *oldItem,
                              ZMediaGroup *group);
    // The old item's users (play lists, pre-plans, programs) take the new item.
    void replaceInUsersRequested(ZMediaItemBase *oldItem, ZMediaItemBase *newItem,
                                 const QMap<QString, QString> &fileGuids);

protected:
    // 1102 (settings), 1159 (project closing), 1604 (remove the item of a GUID), 1626 (a picture's
    // optimisation switched).
    void customEvent(QEvent *event) override;

private:
    ZMediaManager();
    // Hands the manager just made to the made hook.
    void announceMade();

    QMap<int, QString> m_endModeNames;
    QMap<int, QString> m_playTimeNames;
    ZFileWatcher *m_watcher = nullptr;
    // The parts, in the order they are made (each is handed those before it); the engine
    // objects' map and the marks outlive the items, which may ask them as they go
    ZMediaCoreMap m_cores;
    ZPrePlanMarks m_marks;
    ZMediaItemMap m_items;
    ZMediaProbes m_probes{*this, m_items};
    ZMediaLibraryTree m_tree{*this, m_items};
    ZMediaItemFactory m_factory{*this, m_items, m_probes};
    ZMediaLibraryFile m_file{*this, m_items};
    ZMediaEdits m_edits{*this};
    ZMediaFileEvents m_fileEvents{*this, m_items};
    ZKeyPictures m_keyPictures{*this};
    int m_insertIndex = -1;
    int m_listPosition = -1;
    QPointer<ZMediaItemBase> m_currentItem;
    int m_batchDepth = 0;
};
