#pragma once

#include <QFutureWatcher>
#include <QMap>
#include <QPointer>
#include <atomic>
#include <functional>

#include "base/core/zdatapack.h"
#include "base/toolkit/dialogs/zdialogcontentbase.h"
#include "base/core/zevent.h"
#include "base/core/zglobal.h"
#include "base/core/zstatemachine.h"

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTimer;

namespace ZExportProjectSpace__ {
struct OkEvent : Event
{
    ZV_EVENT_NAME("OkEvent")
};
struct CancelEvent : Event
{
    ZV_EVENT_NAME("CancelEvent")
};
struct CopyDoneEvent : Event
{
    ZV_EVENT_NAME("CopyDoneEvent")
};
} // namespace ZExportProjectSpace__

// Packs the open project into a folder of its own: the media it uses (or the whole library's
// file media) are copied into "media" on a pool thread, and the pack's paths are pointed at the
// copies; then the project writer (when one is set) writes the pack's project file into
// exportFolder(). "打包完成!" is shown only once both are done. GUI thread, except the copy.
class ZV_EXPORT ZExportProject : public ZDialogContentBase, public StateMachine
{
    Q_OBJECT

public:
    // The pack is edited in place; the caller hands a fresh pack of the open project.
    explicit ZExportProject(ZDataPack pack, QWidget *parent = nullptr);
    ~ZExportProject() override;

    // The first Ok that passes the checks starts the copy and keeps the dialog open; the Ok shown
    // after a complete copy answers true.
    bool onOk() override;
    // Stops the copy, waits for the worker and removes the folder of an unfinished copy. A copy that
    // fails (a file that cannot be read or written) removes its folder, tells and ends the dialog
    // with Cancel by itself.
    void onCancel() override;

    // Writes the pack's project file into the folder; false when it could not (it tells why).
    using ProjectWriter = std::function<bool(const QString &folder, const ZDataPack &pack)>;
    // Called once the copy is complete: a write that fails removes the folder of the pack and
    // ends the dialog with Cancel. Without one the caller writes the project after Ok.
    void setProjectWriter(ProjectWriter writer) { m_writer = std::move(writer); }

    // The chosen folder joined with the project name.
    QString exportFolder() const;
    // Same as exportFolder(): the folder the project file goes into.
    QString targetPath() const { return exportFolder(); }

    ZDataPack pack() const { return m_pack; }
    QLineEdit *nameBox() const { return m_name; }
    QLineEdit *folderBox() const { return m_folder; }
    QComboBox *mediaBox() const { return m_media; }
    QProgressBar *progressBar() const { return m_progress; }
    QLabel *progressLabel() const { return m_label; }
    qint64 totalBytes() const { return m_totalBytes; }
    qint64 remainingBytes() const { return m_remainingBytes; }
    // Source path to copied path, as planned.
    QMap<QString, QString> copyMap() const { return m_copyMap; }
    // True while no copy worker runs.
    bool isWorkerDone() const { return m_workerDone; }
    // The name of the current state: "settings", "copying", "done" or "stopped".
    QString stateName() const;

    // Media kinds whose files are copied.
    static int copiedMediaTypes();

public slots:
    // Lets the user pick the folder; the choice is remembered in "exportPath".
    void choosePath();

protected:
    // Free bytes of the file system that holds the folder; -1 when it cannot be told.
    virtual qint64 freeBytesAt(const QString &folder) const;

private:
    void buildForm();
    void initStates();
    void markUsedMedia();
    // True blocks the Ok: a check failed and was told.
    bool planCopy();
    void startCopy();
    void finishCopy();
    void copyFiles();
    void copyFile(const QString &from, const QString &to);
    void copyFolder(const QString &from, const QString &to);
    // Worker: keeps the first failure (the path and why); the copy stops at it.
    void fail(const QString &path, const QString &reason);
    // Why a file that changed between the plan and its copy stops the pack.
    static QString changedText();
    // True when every planned byte was copied and nothing failed.
    bool copied() const;
    void showProgress();
    void refuse(const QString &text);
    // Removes the pack a failed copy left, tells which file failed and ends the dialog.
    void abandonCopy();
    // After a complete copy: the project writer's result (true without a writer).
    bool writeProject();
    // The "file" packs of the library's media groups of the kind (1 media, 2 play lists).
    QVector<ZDataPack> groupFiles(int groupType) const;

    QFrame *m_settingsPane;
    QLineEdit *m_name;
    QLineEdit *m_folder;
    QPushButton *m_choose;
    QComboBox *m_media;
    QFrame *m_loadPane;
    QProgressBar *m_progress;
    QLabel *m_label;

    qint64 m_totalBytes = 0;
    std::atomic<qint64> m_remainingBytes{0};
    ZDataPack m_pack;
    QFutureWatcher<int> m_watcher;
    std::atomic<int> m_cancelRequested{0};
    QPointer<QTimer> m_progressTimer;
    QMap<QString, QString> m_copyMap;
    std::atomic<bool> m_workerDone{true};
    // The folder this dialog's copy made, empty before a copy started.
    QString m_madeFolder;
    // The first file or folder the worker could not copy, and why; read once the worker ended.
    QString m_failedPath;
    QString m_failureReason;
    // Each planned file's size when the copy was planned (absolute path); read by the worker.
    QMap<QString, qint64> m_plannedSizes;
    ProjectWriter m_writer;
    // Set once the copy is complete and the writer wrote the project file.
    bool m_projectWritten = false;
    StateFactory m_settingsState;
    StateFactory m_copyingState;
    StateFactory m_doneState;
};
