#pragma once

#include <QObject>
#include <QVector>

#include "model/project/document/st_recentprojectstru.h"
#include "base/core/zinstance.h"

class QSettings;
class QThreadPool;

// The recent-project list, kept in the per-user settings store (application "Projects"), one
// group "project <index>" per entry. Main thread only.
class ZV_EXPORT ZProjectRecorder : public QObject, public Instance<ZProjectRecorder>
{
    Q_OBJECT
    friend class Instance<ZProjectRecorder>;

public:
    // Puts the entry at the front, dropping an older entry of the same path (case-sensitive), and
    // saves. Emits nothing.
    void addProject(st_RecentProjectStru project);
    // The same change to the list, its store written by the recorder's own thread: an open does
    // not wait for the disk. A later load or save, and the recorder's end, wait for that write.
    void addProjectLater(st_RecentProjectStru project);
    // Waits until the writes of addProjectLater are done.
    void waitForWrites();
    // Deletes the project's files, drops the entry, saves and emits ProjectRecorderChanged; an
    // index outside the list does nothing.
    void removeProject(int index);
    // Drops the entry, deleting the project's files first only with deleteFiles; then as above.
    // The open project's file and data folder are never deleted: its entry alone goes, and the
    // log says why.
    void removeProject(int index, bool deleteFiles);
    // True when the entry at index is the open project's file.
    bool isOpenProject(int index) const;
    // Why the open project's files stay when its entry is removed, as the operator reads it.
    static QString openProjectKeptText();
    // Copies the entry at index into project; an index outside the list leaves it unchanged.
    void recentProject(st_RecentProjectStru &project, int index) const;
    // Replaces projects by a copy of the list.
    void projects(QVector<st_RecentProjectStru> &projects) const;

    // Rereads the store: every group, sorted newest first.
    void load();
    // Rewrites the store: one group per entry whose file exists, numbered by list index.
    void save();

    // Organisation name of the store: "Display" processes keep their own list.
    static QString organisationName();

    // Writes what still waits to be written.
    ~ZProjectRecorder() override;

signals:
    void ProjectRecorderChanged();

private:
    ZProjectRecorder();
    void putFirst(const st_RecentProjectStru &project);
    static void writeStore(const QString &organisation, const QVector<st_RecentProjectStru> &projects);

    QVector<st_RecentProjectStru> m_projects;
    // One thread: the writes reach the store in the order they were asked for
    QThreadPool *m_writer = nullptr;
};
