#pragma once

#include <QHash>
#include <QMap>
#include <QSet>
#include <QObject>
#include <QStringList>
#include <QVector>

class QFileSystemWatcher;

// Reports media files that disappear from disk or come back. Only folders are watched (a file's
// folder and that folder's parent), so one watch serves every file of a folder and a removed
// folder is noticed through its parent. Both maps are keyed by absolute paths. Main thread.
class ZFileWatcher : public QObject
{
    Q_OBJECT

public:
    explicit ZFileWatcher(QObject *parent = nullptr);
    ~ZFileWatcher() override;

    // Tracks the file (counted), watching its folder (the path itself when isDirectory) and the
    // folder's parent.
    virtual void addPath(const QString &path, bool isDirectory);
    // Watches a non-empty folder and its non-empty parent; the maps are not touched.
    virtual void watchDirectory(const QString &path);
    // One count less; the entry goes with its last count. Folders stay watched.
    virtual void removePath(const QString &path);
    // Stops every watch and forgets every tracked file and folder.
    virtual void clear();
    // Re-checks everything under the root of an existing path.
    virtual void checkDrive(const QString &path);

    // Between beginBatch and endBatch (nested, counted) the files added are tracked when the event
    // loop next turns after the outermost end (or at once when the watcher is asked or told
    // anything else), each folder looked at on disk once and the new folders watched in one call:
    // a file in a folder that is not there is taken as missing without a look of its own. Reading
    // a project's library adds thousands of files from a few folders.
    void beginBatch();
    void endBatch();
    // Tracks now what a batch left waiting.
    void trackPending();
    // Forgets the files a batch left waiting (they are not tracked).
    void dropPending();
    // Files added in a batch and not yet tracked.
    int pendingCount() const { return m_pending.size(); }

    // Whether the file is tracked, and how often.
    int trackCount(const QString &path) const;
    QStringList watchedFolders() const;

signals:
    void fileChanged(QString path, bool isExists);

public slots:
    // Re-checks the tracked files of every folder whose path contains the folder.
    void slotDirectoryChanged(QString strDirectory);

private:
    struct Entry
    {
        bool exists = false;
        int count = 0;
    };
    struct Pending
    {
        QString path;
        bool isDirectory = false;
    };
    // What addPath does outside a batch.
    void track(const QString &path, bool isDirectory);
    // Watches the folder, or keeps it for the one call at the end of trackPending.
    void watch(const QString &folder);
    void watchFolder(const QString &folder);
    // Whether the folder is there: looked at once per batch, every time outside one.
    bool folderExists(const QString &folder);
    bool isWatchedFolder(const QString &folder) const;

    QFileSystemWatcher *m_watcher;
    QHash<QString, Entry> m_files;
    QMap<QString, QStringList> m_folders;
    // Parents of the files' folders already looked at by addPath (until clear)
    QSet<QString> m_parentsSeen;
    // Folders looked at in the running batch, and whether they were there
    QHash<QString, bool> m_batchFolders;
    // Folders known watched in the running batch
    QSet<QString> m_batchWatched;
    int m_batchDepth = 0;
    // Added in a batch, in order, and how many of each path text are still wanted (a removal
    // before they are tracked takes one back)
    QVector<Pending> m_pending;
    QHash<QString, int> m_pendingCounts;
    bool m_trackQueued = false;
    // Folders to be watched by trackPending's one call
    QStringList m_toWatch;
    QSet<QString> m_toWatchSet;
    bool m_collecting = false;
};
