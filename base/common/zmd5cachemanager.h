#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QMap>
#include <QObject>
#include <QRecursiveMutex>
#include <QSet>
#include <QSize>
#include <QString>
#include <functional>

#include "base/core/zinstance.h"

class QDataStream;
class QFileInfo;

// Index record of one source file or folder.
struct ZV_EXPORT st_FileCacheInfoStru
{
    // 16-byte MD5 content key; empty when none could be computed
    QByteArray md5;
    // bytes; for a folder the sum over the files below it
    quint64 size = 0;
    QDateTime lastUse;
    QDateTime lastModified;
    QString suffix;
    bool isDir = false;
};

ZV_EXPORT QDataStream &operator<<(QDataStream &out, const st_FileCacheInfoStru &info);
ZV_EXPORT QDataStream &operator>>(QDataStream &in, st_FileCacheInfoStru &info);

// Process-wide cache of facts and derived data about media sources, keyed by content: an index
// ("FileCache/cache.dat" in the application data folder) from source path to its record, and one
// folder of derived data per content key.
class ZV_EXPORT ZMD5CacheManager : public QObject, public Instance<ZMD5CacheManager>
{
    Q_OBJECT
    friend class Instance<ZMD5CacheManager>;

public:
    using Clock = std::function<QDateTime()>;
    // Free bytes of the file system holding a path; negative when unknown.
    using FreeSpaceProbe = std::function<qint64(const QString &path)>;

    // A manager over the given application data folder (the application uses instance()).
    ZMD5CacheManager(const QString &appDataPath, Clock clock, FreeSpaceProbe freeSpace = FreeSpaceProbe());
    ~ZMD5CacheManager() override;

    // Looks the source up, refreshing its record; false when the source does not exist.
    bool refreshEntry(const QString &path, st_FileCacheInfoStru &info);
    // Between beginBatch and endBatch (nested, counted; any thread) a source under an absolute
    // path whose folder was found missing in the batch is taken as missing without a look of its
    // own: a project's library names thousands of clips of a few folders.
    void beginBatch();
    void endBatch();
    // The stored record without refreshing; an empty record when there is none.
    st_FileCacheInfoStru entry(const QString &path);
    // Folder of the source's derived data, created when missing; empty when the source has no key.
    // sourceFound, when given: whether the source exists (the look the refresh made).
    QString entryFolder(const QString &path, bool *sourceFound = nullptr);
    QString thumbnailPath(const QString &path, bool *sourceFound = nullptr);
    QString officeCachePath(const QString &path, const QString &name = QString());
    QString optimizedImagePath(const QString &path, const QSize &size);
    // A local file with the given content key: the source itself, an indexed file, or a name in
    // the folder of received copies. Empty for an empty key or a suffix that is not a plain suffix.
    QString cacheFilePath(const QString &path, const QByteArray &key, const QString &suffix);
    // Deletes the received copies (cache-key names) in the folder; empty: the folder of received
    // copies. Refuses relative paths, the root and the home folder.
    void clearCache(const QString &folder = QString());

    // Folder of received copies: the setting "CachePath", or "CacheFiles" in the data folder.
    QString receivedCopiesFolder() const;
    QString cacheRoot() const;
    QString indexFilePath() const;
    QDateTime lastSweepTime() const { return lastSweep; }
    QStringList indexedPaths();
    // Writes the index file now (new records are written a second after the first of them, by
    // the event loop of the manager's thread, and at the manager's end).
    void saveIndex();

    static QByteArray contentKey(const QFileInfo &info, quint64 size);
    // The bytes a file's key is computed from; false when the file cannot be opened.
    static bool contentSample(const QString &path, QByteArray *sample);
    static QByteArray folderListing(const QString &folder);
    static quint64 totalSize(const QFileInfo &info);
    static QString keyToName(const QByteArray &key);
    static bool isKeyName(const QString &fileName);
    static QString nativePath(const QString &path);

    static constexpr qint64 kLowSpaceBytes = 4194304;
    static constexpr double kIndexVersion = 1.1;

private:
    ZMD5CacheManager();
    void setUp();
    void loadIndex();
    void removeExpired();
    void checkFreeSpace();
    void removeEntry(const QString &nativeSourcePath);
    // Whether the source is there (see beginBatch).
    bool sourceExists(const QString &path, const QFileInfo &source);
    void removeCacheFolder(const QByteArray &key);
    // One saveIndex a second later for every record added until then.
    void scheduleSave();

    QRecursiveMutex mutex;
    QMap<QString, st_FileCacheInfoStru> index;
    QDir root;
    QDateTime lastSweep;
    QString appDataPath;
    Clock clock;
    FreeSpaceProbe freeSpace;
    bool savePending = false;
    int batchDepth = 0;
    // Folders found missing in the running batch
    QSet<QString> missingFolders;
};
