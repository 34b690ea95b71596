#pragma once

#include <QMap>
#include <QObject>
#include <QPair>
#include <QPixmap>
#include <QVariantMap>
#include <atomic>
#include <functional>

#include "base/core/zdatapack.h"
#include "base/core/zinstance.h"

class ZProject;

// The process-wide owner of the one open project document: new, open, save, save as, export,
// close with the save question, recovery. Main thread only, except projectState and isProjectBusy.
class ZV_EXPORT ZProjectManager : public QObject, public Instance<ZProjectManager>
{
    Q_OBJECT
    friend class Instance<ZProjectManager>;

public:
    // The document's states; NoProject and Opened name the same values as Closed and Open.
    enum ProjectState { NoProject = 0, Opening = 1, Opened = 2, Closing = 3 };

    ~ZProjectManager() override;

    // The open document or null.
    ZProject *currentProject() const { return m_project; }

    // New, open and both closes are switches of the document: one asked for while another switch,
    // a wait of this host or a command runs (from an event loop they run) runs after them.
    // Saves and closes the open project, then creates a new one from the template (not written
    // until saved) and starts the real stage.
    void newProject(const QString &path, const QString &templateName);
    // False for an empty path, a missing file, the backup file or a file the upgrade steps refuse
    // (each told to the user, and by ZMsg::ProjectTooNew for a later format, else
    // ZMsg::ProjectTooOld), and when the open waits for a running switch; else the project is
    // open and the real stage started.
    bool openProject(const QString &path);
    // False when the user cancelled the save question (the project then stays open) or when the
    // close waits for a running switch.
    bool closeProject(bool ask);
    // Closes without saving, in any state.
    void closeWithoutAsking();
    // Writes the open project when it changed; false when nothing was written.
    bool saveProject();
    // The pack into the file when it differs from the last one loaded or written; false when nothing
    // was written (the last pack is then kept, so a later save tries again).
    bool saveToFile(const QString &path, const ZDataPack &pack);
    // New GUID and data folder, written at once; false without an open project or on a failed write.
    bool saveProjectAs(const QString &path);
    // The pack as an exported project ("Project.Vox", relative paths) in the folder; false
    // without an open project or on a failed write. The document keeps its own file.
    bool exportProject(const QString &folder, ZDataPack pack);
    // (changed, path): the project path with the extension ".Vox".
    QPair<bool, QString> upgradedProjectPath() const;
    // The save question, put to the operator through the installed asker; No without a question for
    // an unchanged pack, "Unattended" or nobody to ask.
    int askSave(const ZDataPack &pack);
    // True when the open project differs from what was last loaded or written, or when a project
    // is reported that is not open (it cannot be confirmed saved).
    bool hasUnsavedChanges();
    // The open project's pack as a save would write it, bound values stored (an open project only).
    ZDataPack currentPack() const;

    bool isProjectOpen() const { return projectState() == Opened; }
    // True while the open project is being opened or closed; any thread.
    bool isProjectBusy() const;
    // The document's state (NoProject without one); any thread.
    int projectState() const;
    // The state of the document, or without one the state reported (callers without a document).
    void setProjectState(int state);

    QString projectPath() const;
    QString projectFolder() const;
    QString projectGuid() const;
    // A fresh pack of the open document; an empty pack without one.
    ZDataPack projectPack() const;
    QPixmap projectImage(const QString &name) const;
    void setProjectImage(const QString &name, const QPixmap &picture);
    void removeProjectImage(const QString &name);

    // Hands the open project to the hosts: the sync pack, their confirmation (120 s, else a
    // warning and no files), the play alignment, the settings and the files each host lacks.
    // Nothing without an open project, without hosts or while a synchronisation runs. Main thread.
    void syncProjectToHosts(const QStringList &hosts);
    // Whether a synchronisation runs now.
    static bool isSynchronising();
    // A fresh sync pack of the open document; an empty pack without one.
    ZDataPack syncPack() const;
    // Opens a project another host sent (command 11002); with allowReload the one already open is
    // reloaded in place. False (nothing changed) for a pack whose "guid" is no GUID, and false when
    // the open waits for a running switch (it runs after it).
    bool openFromPeer(const ZDataPack &syncPack, bool allowReload);
    // Send paths of the open document's files this host lacks; empty without a document.
    QStringList missingFiles() const;
    // Run-time "syncid" of the loaded pack; without a document or one, a new GUID each call.
    QString syncId() const;
    // File packs' "path" becomes the local cached copy of its content record; "send_path" keeps
    // the sender's path.
    static void mapPathsToCache(const ZDataPack &projectPack);

    // Lets the event loop run until a switch may start, at most 20 s.
    static void waitForOutputSwitches();
    // True for a GUID in its text form, with or without braces; such a text is safe as a folder name.
    static bool isProjectGuid(const QString &text);
    // The data folder of a kept project: the application data path, "/Project/", the GUID;
    // created when missing. Empty (and nothing created) for a text that is no GUID.
    static QString dataFolderFor(const QString &guid);
    // The attributes of the file's first element, name to text; empty when the file cannot be
    // opened or holds no element.
    static QMap<QString, QString> readRootAttributes(const QString &path);
    // The whole project file as a pack, exported paths made absolute; an empty pack when the file
    // cannot be opened or read.
    static ZDataPack readProjectFile(const QString &path, bool *ok = nullptr);
    // Deletes a kept project ("project_type" 0): the file, then its GUID's data folder (only the
    // file when "guid" is no GUID, or when the GUID is one of sharedGuids: a copied project file
    // carries its original's GUID and shares its data folder). Other types and missing files:
    // nothing.
    static void deleteProjectFiles(const QString &path, const QStringList &sharedGuids = QStringList());
    // The cover picture "project.jpg" of a project file; empty when missing.
    static QPixmap coverImageOf(const QString &path);
    // Where that cover lies; empty when the project names no folder for it.
    static QString coverPathOf(const QString &path);
    // The ".dat" picture store an older project kept beside its file (else in the project binary
    // folder) under the name.
    static QString legacyDataFileBeside(const QString &path, const QString &name);
    // The ".dat" picture store named by the hash of the project path.
    static QString legacyDataFileByHash(const QString &path);

    // The operator flows the document starts, announced for the flows above the model: each emits
    // its signal below, which the flows connect directly when the manager is made (installMadeHook),
    // so each has run when its emit returns; with none connected nothing runs.
    // Without a network play or pause of the real stage, in a network the host synchronisation.
    void requestRealStageStart(bool start);
    // An opened project's volume, then its mute, on this host only.
    void requestProjectSound(int volume, bool mute);
    // The black switch (unless the output already is in that state or a switch runs).
    void requestBlackSwitch(bool black);
    // An opened project's picture optimisation.
    void requestImageOptimize(bool enable, int width, int height);
    // The project's backup, written when it changed.
    void requestBackup(const QString &projectGuid, const QString &folder, const QString &fileName);
    // The work mode and the settings pushed to the hosts with a project.
    void requestWorkMode(int realMode, int force);
    void requestSysSetting(const QVariantMap &values);

    // Called with every manager as it is made; the operator flows install it when the library
    // loads and connect the manager's requests there.
    using MadeHook = void (*)(ZProjectManager *manager);
    static void installMadeHook(MadeHook hook);

signals:
    void realStageStartRequested(bool start);
    void projectSoundRequested(int volume, bool mute);
    void blackSwitchRequested(bool black);
    void imageOptimizeRequested(bool enable, int width, int height);
    void backupRequested(const QString &projectGuid, const QString &folder, const QString &fileName);
    void workModeRequested(int realMode, int force);
    void sysSettingRequested(const QVariantMap &values);

protected:
    // 1151 and 1153: the default stages are made; 1160: the stages are cleared.
    void customEvent(QEvent *event) override;

private:
    ZProjectManager();
    void dropProject();
    // Closes and drops the document now (a step of the running switch).
    void closeNow();
    // True, the request kept, while a switch, a wait of this host or a command runs (the request
    // came from their event loop); the kept requests run in order once none runs.
    bool deferSwitch(std::function<void()> request);
    void runDeferredSwitches();
    // Marks a switch of the document running for its lifetime.
    struct SwitchScope
    {
        explicit SwitchScope(ZProjectManager *owner) : manager(owner) { ++manager->m_switching; }
        ~SwitchScope();
        SwitchScope(const SwitchScope &) = delete;
        SwitchScope &operator=(const SwitchScope &) = delete;
        ZProjectManager *manager;
    };

    int m_switching = 0;
    QList<std::function<void()>> m_deferredSwitches;

    ZProject *m_project = nullptr;
    // The state reported while no document exists.
    std::atomic<int> m_reportedState{NoProject};
};
