#pragma once

#include <QMap>
#include <QObject>
#include <QPixmap>
#include <QString>
#include <atomic>

#include "base/core/zdatapack.h"
#include "model/project/document/zobjectinccounter.h"
#include "base/core/zsafeobject.h"
#include "base/core/zmessageids.h"

class QTimer;
class ZProjectManager;

// The one open project document: its file and data folder, the packs last loaded and backed up,
// its picture table and the automatic backup. Main thread only, except state().
class ZV_EXPORT ZProject : public QObject, public ZSafeObject, public ZObjectIncCounter<ZProject>
{
    Q_OBJECT

public:
    enum State { Closed = 0, Opening = 1, Open = 2, Closing = 3 };

    // The life cycle's messages are sent synchronously: ZMsg::ProjectCreating, ProjectLoading,
    // ProjectOpened, ProjectClosed, ProjectCloseDone, BlackSwitchEnd; ZMsg::GatherState hands every
    // subscriber the map to add its entries to, ZMsg::RestoreState the map read back.

    // The name of the automatic backup inside the backup folder.
    static QString backupFileName();
    // Project documents alive now (main thread).
    static int liveCount() { return s_live; }

    ZProject(const QString &guid, const QString &path, const QString &folder, int projectType,
             ZProjectManager *manager);
    ~ZProject() override;

    QString path() const { return m_path; }
    QString folder() const { return m_folder; }
    QString backupFolder() const { return m_backupFolder; }
    int projectType() const { return m_projectType; }
    // Any thread.
    int state() const { return m_state.load(); }
    void setState(int state) { m_state.store(state); }

    ZDataPack loadedPack() const { return m_loadedPack; }
    void setLoadedPack(const ZDataPack &pack) { m_loadedPack = pack; }
    ZDataPack lastBackupPack() const { return m_lastBackupPack; }
    void setLastBackupPack(const ZDataPack &pack) { m_lastBackupPack = pack; }
    void setPath(const QString &path) { m_path = path; }
    bool isBackupTimerActive() const;
    int backupInterval() const;

    // Picture table.
    QMap<QString, QPixmap> images() const { return m_images; }
    void setImages(const QMap<QString, QPixmap> &images) { m_images = images; }
    void setImage(const QString &name, const QPixmap &picture) { m_images.insert(name, picture); }
    void removeImage(const QString &name) { m_images.remove(name); }
    QPixmap image(const QString &name) const { return m_images.value(name); }

    // A fresh "Project" pack from every manager.
    ZDataPack buildPack();
    // Writes the pack: an empty folder means the document's own file and data folder; an empty file
    // "Project.Vox" in the folder. False when nothing was written; writeError() then says why.
    bool writeFile(const ZDataPack &pack, const QString &folder = QString(), const QString &file = QString());
    // Why the last writeFile wrote nothing; empty after a write.
    QString writeError() const { return m_writeError; }

    // The pack sent to other hosts: the project pack with run-time "syncid" and content records,
    // the picture table and the pre-plan cache state.
    ZDataPack buildSyncPack();
    // Monitors under "MonitorLayout" with an empty or loopback "address" get the address.
    static void pointMonitorsAtHost(const ZDataPack &projectPack, const QString &address);
    // The picture table as an argument pack (pictures as PNG bytes) and back; names that are no
    // plain file name are dropped.
    static ZDataPack packImageTable(const QMap<QString, QPixmap> &images);
    static QMap<QString, QPixmap> readImageTable(const ZDataPack &pack);
    // A received project: the reload in place for the one already open, else a full load.
    void loadFromPeer(const ZDataPack &pack, const QMap<QString, QPixmap> &images, bool sameProject);
    // Keeps the show running: no close sequence, no 1159 or 1160.
    void reloadFromPeer(const ZDataPack &pack);
    // Run-time "send_path" of every file whose "path" does not exist here, in visiting order.
    QStringList missingFiles() const;

    // Life cycle steps (see ZProjectManager).
    void createFromTemplate(const QString &templateName);
    // Offers the backup a crash left through the operator asker; unattended, following a master or
    // with nobody to ask the file opens as it is and the backup stays.
    void askRecovery();
    // False when the file cannot be used (the user has been told why).
    bool loadFromFile();
    void load(const ZDataPack &pack, bool fromPeer);
    // Under a new GUID and data folder, written at once; false when the write failed.
    bool saveAs(const QString &path);
    void close();
    // Puts the project first in the recent list; with later its store is written once the event
    // loop turns again.
    void addToRecentList(bool later = false);

    // The backup timer's tick: asks the user-operation layer for a backup job.
    void onBackupTimer();
    // Called by the layer's backup job: writes the pack into the backup folder when it differs from
    // the last one backed up; false when nothing was written.
    bool backupIfChanged();
    // The automatic backup stays when the project closes (the program ends on a signal with
    // unsaved changes; the next open offers the backup back).
    void keepBackupAtClose() { m_keepBackup = true; }

protected:
    // 1102: the automatic backup follows "AutoBackup" and "AutoBackupInterval".
    void customEvent(QEvent *event) override;

private:
    void onSettingsChanged(const QStringList &keys);
    void startBackupTimer();
    void dropBackup();
    // The time-code sequences (not on the display program) and the background audio (on a host
    // whose own role has bit 2, 4 or 8) take their children of the pack.
    void loadTimeCodeAndAudio(const ZDataPack &pack);
    // The background audio as this host hands it on: the manager's list where it took the
    // project's, else the section as read (a control host plays none but must not drop it).
    void loadAudio(const ZDataPack &pack);
    ZDataPack audioSection() const;
    // The role bits of this host's own node record; 2 without a network client.
    static int ownRole();
    // The child at the index when it is the named section there, else an empty one of that name.
    static ZDataPack section(const ZDataPack &pack, int index);
    // The items' state map of the pack's "Serialization" child; a damaged or hostile one is
    // logged and read as empty, so the project opens without it.
    QVariantMap savedState(const ZDataPack &pack) const;

    QString m_path;
    QString m_folder;
    QString m_backupFolder;
    QString m_writeError;
    bool m_keepBackup = false;
    QTimer *m_backupTimer = nullptr;
    ZDataPack m_loadedPack;
    ZDataPack m_lastBackupPack;
    // The background-audio section of the last pack read, when this host did not load it; else
    // no node
    ZDataPack m_unplayedAudio = ZDataPack::nullPack();
    QMap<QString, QPixmap> m_images;
    int m_projectType = 0;
    std::atomic<int> m_state{Closed};

    static int s_live;
};
