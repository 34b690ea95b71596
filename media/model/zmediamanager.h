#pragma once

#include <QList>
#include <QMap>
#include <QMutex>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QStringList>
#include <QThreadPool>
#include <QVariant>
#include <memory>

#include "zinstance.h"

class IZorvaneMedia;
class ZCoreMediaCreator;
class ZDataPack;
class ZFileWatcher;
class ZMediaGroup;
class ZMediaItemBase;
class ZMediaNode;
class ZPrePlanMediaItem;
struct st_PreplanMediaStru;
struct RenderEffectParam;
struct ZPlayListEntry;

// The process-wide owner of the media library: the tree under its root, the GUID -> item map
// (the one long-lived reference of every item), the registry of engine playback objects, the
// pool of four threads that initialises new items, the file watcher and the type tables. Main
// thread, except the pool jobs, findItem/findItemByPath and itemOfCore (any thread).
class ZV_EXPORT ZMediaManager : public QObject, public Instance<ZMediaManager>
{
    Q_OBJECT
    friend class Instance<ZMediaManager>;

public:
    enum TypeFlag {
        // The kind carries sound.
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

    // Type tables; any thread.
    static QString typeName(int mediaType);
    static int typeFlags(int mediaType);
    static bool typeFlag0(int mediaType) { return typeFlags(mediaType) & 0x1; }
    static bool typeFlag1(int mediaType) { return typeFlags(mediaType) & 0x2; }
    // By the lower-cased suffix, else by the engine's probe (1 video stream, 2 audio only, 0).
    static int mediaTypeOfFile(const QString &path);
    static QStringList extensionsOfType(int mediaType);
    // "*.mp4" ... "*.wks" in ascending type order.
    static QStringList allExtensions();
    QString groupTypeName(int groupType) const { return m_groupTypeNames.value(groupType); }

    // Groups. createGroup returns the registered object for a GUID in use, null for no parent.
    ZMediaGroup *root() const { return m_root; }
    ZMediaGroup *createGroup(const QString &guid, const QString &name, int groupType, ZMediaNode *parent, int index,
                             bool unfold, bool visible);
    // The fixed top-level groups; for a new project also "主ZV", "预案组1" and the two default
    // pre-plans.
    void createDefaultGroups(bool newProject);
    // False when a child cannot be removed (the group stays).
    bool deleteGroup(ZMediaGroup *group);
    ZMediaGroup *topGroup(int groupType) const;
    QList<ZMediaGroup *> topGroups() const;
    ZMediaGroup *topGroupByName(const QString &name) const;
    bool hasTopGroupNamed(const QString &name) const { return topGroupByName(name) != nullptr; }
    // Null when the stored group is gone.
    ZMediaGroup *currentGroup() const;
    void setCurrentGroup(ZMediaGroup *group) { m_currentGroup = group; }
    ZMediaGroup *keyPictureGroup();
    // One effect entry per element of the effect catalogue, with its picture.
    void fillEffectGroup(ZMediaGroup *group);

    // Lookups.
    virtual ZMediaItemBase *findItem(const QString &guid) const;
    // Empty entries are skipped.
    virtual ZMediaItemBase *findItemByPath(const QString &path) const;
    bool containsPath(const QString &path) const;
    // In GUID order, without the temporary library's direct children.
    QList<ZMediaItemBase *> itemsOfTypes(int typeMask) const;
    QVector<QPair<QString, ZPrePlanMediaItem *>> prePlanGroups() const;
    QString nextPlaylistName() const;
    int kvPictureOption() const;
    int itemCount() const;

    // Creation (main thread); null when nothing was made or the GUID is in use.
    ZMediaItemBase *createItemFromInfo(ZMediaGroup *group, const st_PreplanMediaStru &record);
    // A playlist of the files, appended to the group without notification.
    ZMediaItemBase *createPlaylist(ZMediaGroup *group, const QString &guid, const QString &name,
                                   const QList<ZPlayListEntry> &entries);
    // An effect entry of the type with the parameters, in the group.
    ZMediaItemBase *createEffectItem(ZMediaGroup *group, const QString &guid, int effectType,
                                     const QList<RenderEffectParam> &params);
    ZMediaItemBase *createItemFromPack(ZMediaGroup *group, const ZDataPack &pack);
    // A file item for the path in the group, registered and started; null for a GUID in use.
    ZMediaItemBase *createFileItem(ZMediaGroup *group, const QString &guid, int mediaType, const QString &path);
    // The registration tail for an item a kind made itself: the map takes it over; false (and
    // nothing done) for a GUID already in the map.
    bool registerCreatedItem(ZMediaItemBase *item);
    // A copy of the pre-plan in the group (the temporary library for null), registered.
    ZPrePlanMediaItem *clonePrePlan(ZPrePlanMediaItem *preplan, ZMediaGroup *group);
    // The job keeps a registered item alive until it has run (released on the main thread).
    virtual void startInit(ZCoreMediaCreator *node);
    virtual void initNow(ZCoreMediaCreator *node);
    // Jobs waiting or running on the creation pool.
    int pendingInits() const;
    // Jobs running now.
    int activeInits() const { return m_pool.activeThreadCount(); }
    // A pool job ended (its thread): the job's reference goes on the main thread.
    void initFinished(ZCoreMediaCreator *node);

    // Engine playback objects: registered objects post 1614, unregistered 1615. Any thread.
    std::shared_ptr<ZMediaItemBase> itemOfCore(const void *engineObject) const;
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
    QString endModeIcon(int mode) const;
    QString playTimeTypeName(int type) const { return m_playTimeNames.value(type); }

    // The demo media of a new project into the media library.
    void addDemoMedia();

    // Commands run at once; the results of the commands.
    QVariant addFileByCommand(const QString &groupGuid, const QString &path, const QString &guid);
    QVariant addGroupByCommand(const QString &guid, const QString &name, int groupType, const QString &parentGuid,
                               int position, bool unfold, bool visible);
    QVariant addFilesLocally(const QString &groupGuid, const QStringList &paths, const QStringList &guids);
    QVariant addGroupLocally(const QString &guid, const QString &name, int groupType, const QString &parentGuid,
                             int position);
    QVariant addPrePlanGroupLocally(const QString &guid, const QString &name, ZMediaGroup *parent);

    // The pre-plan last opened on an output stage; null when none or gone. Main thread.
    ZMediaItemBase *currentItem() const;
    void setCurrentItem(ZMediaItemBase *item);

    // Longest wait of clear for running probes.
    static constexpr int ClearWaitMs = 10000;

signals:
    void mediaFileChanged(QString path, bool exists);

protected:
    // 1102 (settings), 1159 (project closing), 1604 (remove the item of a GUID).
    void customEvent(QEvent *event) override;

private:
    ZMediaManager();
    // The tail of every creation: thumbnail, map, watcher, 1601, initialisation.
    void registerCreated(ZMediaItemBase *item);
    bool guidInUse(const QString &guid) const;
    void onSettingsChanged(const QStringList &keys);
    void onMediaSystemFileChanged(const QString &path, bool exists);

    QMap<int, QString> m_endModeNames;
    QMap<int, QString> m_groupTypeNames;
    QMap<int, QString> m_playTimeNames;
    ZMediaGroup *m_root = nullptr;
    mutable QMutex m_coreMutex;
    QMap<const void *, std::shared_ptr<ZMediaItemBase>> m_cores;
    ZMediaGroup *m_currentGroup = nullptr;
    mutable QMutex m_itemMutex;
    QMap<QString, std::shared_ptr<ZMediaItemBase>> m_items;
    // References held for the items whose job waits or runs (item-map mutex).
    QMap<const ZCoreMediaCreator *, std::shared_ptr<ZMediaItemBase>> m_running;
    ZFileWatcher *m_watcher = nullptr;
    QThreadPool m_pool;
    QPointer<ZMediaItemBase> m_currentItem;
    int m_batchDepth = 0;
};
