#include "model/media/zfilewatcher.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QLoggingCategory>
#include <QTimer>
#include <utility>

Q_LOGGING_CATEGORY(lcFileWatcher, "zorvane.media.filewatcher", QtWarningMsg)

namespace zfilewatcher {
// A folder counts as empty when it lists nothing but "." and "..".
bool isNonEmptyFolder(const QString &path)
{
    const QDir dir(path);
    return dir.exists()
           && !dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System).isEmpty();
}

QString absolute(const QString &path)
{
    return path.isEmpty() ? QString() : QFileInfo(path).absoluteFilePath();
}

// The folder above an absolute, clean folder path, by its text (no look on disk); empty for the
// root.
QString parentFolder(const QString &folder)
{
    const int slash = folder.lastIndexOf(QLatin1Char('/'));
    if (slash < 0 || folder.size() <= 1)
        return QString();
    return slash == 0 ? QStringLiteral("/") : folder.left(slash);
}
} // namespace zfilewatcher

ZFileWatcher::ZFileWatcher(QObject *parent) : QObject(parent), m_watcher(new QFileSystemWatcher(this))
{
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, &ZFileWatcher::slotDirectoryChanged);
}

ZFileWatcher::~ZFileWatcher() = default;

bool ZFileWatcher::isWatchedFolder(const QString &folder) const
{
    return m_toWatchSet.contains(folder) || m_watcher->directories().contains(folder);
}

void ZFileWatcher::watch(const QString &folder)
{
    if (!m_collecting) {
        m_watcher->addPath(folder);
        return;
    }
    if (!m_toWatchSet.contains(folder)) {
        m_toWatchSet.insert(folder);
        m_toWatch.append(folder);
    }
}

void ZFileWatcher::watchFolder(const QString &folder)
{
    if (!folder.isEmpty() && !isWatchedFolder(folder) && QFileInfo(folder).isDir())
        watch(folder);
}

bool ZFileWatcher::folderExists(const QString &folder)
{
    if (m_batchDepth == 0)
        return QFileInfo(folder).isDir();
    auto it = m_batchFolders.constFind(folder);
    if (it == m_batchFolders.constEnd())
        it = m_batchFolders.insert(folder, QFileInfo(folder).isDir());
    return it.value();
}

void ZFileWatcher::beginBatch()
{
    ++m_batchDepth;
}

void ZFileWatcher::endBatch()
{
    if (m_batchDepth == 0 || --m_batchDepth > 0)
        return;
    m_batchFolders.clear();
    m_batchWatched.clear();
    if (m_pending.isEmpty() || m_trackQueued)
        return;
    m_trackQueued = true;
    QTimer::singleShot(0, this, [this] {
        m_trackQueued = false;
        // A batch begun since then tracks at its own end
        if (m_batchDepth == 0)
            trackPending();
    });
}

void ZFileWatcher::trackPending()
{
    if (m_pending.isEmpty())
        return;
    const QVector<Pending> pending = std::exchange(m_pending, {});
    QHash<QString, int> wanted = std::exchange(m_pendingCounts, {});
    // As in a batch: each folder looked at once; the new folders watched in one call
    ++m_batchDepth;
    m_collecting = true;
    for (const Pending &entry : pending) {
        int &count = wanted[entry.path];
        if (count <= 0)
            continue;
        --count;
        track(entry.path, entry.isDirectory);
    }
    m_collecting = false;
    if (--m_batchDepth == 0) {
        m_batchFolders.clear();
        m_batchWatched.clear();
    }
    const QStringList folders = std::exchange(m_toWatch, {});
    m_toWatchSet.clear();
    if (!folders.isEmpty())
        m_watcher->addPaths(folders);
}

void ZFileWatcher::addPath(const QString &path, bool isDirectory)
{
    if (path.isEmpty())
        return;
    if (m_batchDepth > 0 && !m_collecting) {
        m_pending.append({path, isDirectory});
        m_pendingCounts[path] += 1;
        return;
    }
    track(path, isDirectory);
}

void ZFileWatcher::track(const QString &path, bool isDirectory)
{
    // An absolute file path gives its key and folder by its text, without a QFileInfo
    const bool byText = !isDirectory && path.startsWith(QLatin1Char('/'));
    const QString file = byText ? QDir::cleanPath(path) : QFileInfo(path).absoluteFilePath();
    const QString folder = isDirectory ? file : byText ? zfilewatcher::parentFolder(file) : QFileInfo(file).absolutePath();
    const bool folderThere = folderExists(folder);
    Entry &entry = m_files[file];
    entry.count += 1;
    // Nothing is in a folder that is not there
    entry.exists = isDirectory ? QFileInfo::exists(file) : folderThere && QFileInfo::exists(file);

    if (folderThere && !m_batchWatched.contains(folder)) {
        if (!isWatchedFolder(folder))
            watch(folder);
        if (m_batchDepth > 0)
            m_batchWatched.insert(folder);
    }
    auto it = m_folders.find(folder);
    if (it != m_folders.end()) {
        it.value().append(file);
    } else {
        const QString parentOfPath = isDirectory ? zfilewatcher::absolute(QFileInfo(file).dir().absolutePath()) : folder;
        it = m_folders.find(parentOfPath);
        if (it != m_folders.end())
            it.value().append(file);
        else
            m_folders.insert(parentOfPath, QStringList{file});
    }
    // The parent looked at once: a project's files mostly share their folder
    const QString up = zfilewatcher::parentFolder(folder);
    if (!up.isEmpty() && !m_parentsSeen.contains(up) && folderExists(up)) {
        m_parentsSeen.insert(up);
        if (zfilewatcher::isNonEmptyFolder(up))
            watchFolder(up);
    }
}

void ZFileWatcher::watchDirectory(const QString &path)
{
    trackPending();
    const QString folder = zfilewatcher::absolute(path);
    if (!zfilewatcher::isNonEmptyFolder(folder))
        return;
    watchFolder(folder);
    QDir up(folder);
    if (up.cdUp() && zfilewatcher::isNonEmptyFolder(up.absolutePath()))
        watchFolder(up.absolutePath());
}

void ZFileWatcher::removePath(const QString &path)
{
    // A file not yet tracked is taken back from what waits (the same text); any other removal
    // finds the waiting files tracked first
    auto waiting = m_pendingCounts.find(path);
    if (waiting != m_pendingCounts.end() && waiting.value() > 0) {
        waiting.value() -= 1;
        return;
    }
    trackPending();
    auto it = m_files.find(zfilewatcher::absolute(path));
    if (it == m_files.end())
        return;
    if (it.value().count >= 2)
        it.value().count -= 1;
    else
        m_files.erase(it);
}

void ZFileWatcher::dropPending()
{
    m_pending.clear();
    m_pendingCounts.clear();
}

void ZFileWatcher::clear()
{
    dropPending();
    const QStringList watched = m_watcher->directories() + m_watcher->files();
    if (!watched.isEmpty())
        m_watcher->removePaths(watched);
    m_files.clear();
    m_folders.clear();
    m_parentsSeen.clear();
    m_batchFolders.clear();
    m_batchWatched.clear();
}

void ZFileWatcher::checkDrive(const QString &path)
{
    trackPending();
    if (!QFileInfo::exists(path))
        return;
    QDir dir(QFileInfo(path).absoluteFilePath());
    while (dir.cdUp()) {
    }
    slotDirectoryChanged(dir.absolutePath());
}

int ZFileWatcher::trackCount(const QString &path) const
{
    const_cast<ZFileWatcher *>(this)->trackPending();
    return m_files.value(zfilewatcher::absolute(path)).count;
}

QStringList ZFileWatcher::watchedFolders() const
{
    const_cast<ZFileWatcher *>(this)->trackPending();
    return m_watcher->directories();
}

void ZFileWatcher::slotDirectoryChanged(QString strDirectory)
{
    trackPending();
    qCDebug(lcFileWatcher) << "ZFileWatcher::slotDirectoryChanged" << 146 << strDirectory << m_folders.size();
    // What the batch looked at may have changed
    m_batchFolders.clear();
    m_batchWatched.clear();
    const QMap<QString, QStringList> folders = m_folders;
    for (auto it = folders.cbegin(); it != folders.cend(); ++it) {
        if (!it.key().contains(strDirectory))
            continue;
        // A folder that came back is watched again.
        watchFolder(it.key());
        for (const QString &file : it.value()) {
            auto entry = m_files.find(file);
            if (entry == m_files.end())
                continue;
            const bool exists = QFileInfo::exists(file);
            if (exists == entry.value().exists)
                continue;
            entry.value().exists = exists;
            emit fileChanged(file, exists);
        }
    }
}
