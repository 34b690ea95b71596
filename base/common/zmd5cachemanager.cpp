#include "base/common/zmd5cachemanager.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDataStream>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStorageInfo>
#include <QStringList>
#include <QTimer>

#include "platform/zconfig/zconfiger.h"
#include "base/core/zqtvaluereader.h"
#include "base/core/zservicehooks.h"

namespace zmd5cachemanager {
constexpr qint64 kSampleBytes = 8192;
// Bytes of the smallest index entry: empty path and texts, null dates
constexpr qint64 kMinEntryBytes = 4 + 4 + 8 + 13 + 13 + 4 + 1;
const char *const kWholeFileSuffixes[] = {"ppt", "pptx", "doc", "docx", "pdf", "xlsx", "xls",
                                          "xla", "xlm", "xlt", "xll", "wks", "bmp"};

bool hashedWhole(const QString &suffix)
{
    for (const char *s : kWholeFileSuffixes)
        if (suffix == QLatin1String(s))
            return true;
    return false;
}

QFileInfoList listing(const QString &folder)
{
    return QDir(folder).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
}

// The local time, read again after a second at most: each reading of the local time has the C
// library look at the zone file, and records keep the day of their last use
QDateTime coarseLocalNow()
{
    thread_local QElapsedTimer since;
    thread_local QDateTime last;
    if (!since.isValid() || since.elapsed() >= 1000) {
        last = QDateTime::currentDateTime();
        since.start();
    }
    return last;
}
} // namespace zmd5cachemanager

QDataStream &operator<<(QDataStream &out, const st_FileCacheInfoStru &info)
{
    out << info.md5 << info.size << info.lastUse << info.lastModified << info.suffix << info.isDir;
    return out;
}

QDataStream &operator>>(QDataStream &in, st_FileCacheInfoStru &info)
{
    // Dates through the bounded reader: Qt opens a zone named in the data as a file
    in >> info.md5 >> info.size;
    ZQtValueReader::readDateTime(in, info.lastUse);
    ZQtValueReader::readDateTime(in, info.lastModified);
    in >> info.suffix >> info.isDir;
    return in;
}

ZMD5CacheManager::ZMD5CacheManager()
    : appDataPath(ZConfiger::getAppDataPath()), clock(zmd5cachemanager::coarseLocalNow)
{
    autoRelease = true;
    setUp();
}

ZMD5CacheManager::ZMD5CacheManager(const QString &appDataPath, Clock clock, FreeSpaceProbe freeSpace)
    : appDataPath(appDataPath), clock(std::move(clock)), freeSpace(std::move(freeSpace))
{
    setUp();
}

ZMD5CacheManager::~ZMD5CacheManager()
{
    saveIndex();
}

void ZMD5CacheManager::setUp()
{
    if (!clock)
        clock = zmd5cachemanager::coarseLocalNow;
    if (!freeSpace)
        freeSpace = [](const QString &path) -> qint64 {
            QStorageInfo storage(path);
            return storage.isValid() && storage.isReady() ? storage.bytesFree() : -1;
        };
    root = QDir(appDataPath);
    loadIndex();
    removeExpired();
    checkFreeSpace();
}

QString ZMD5CacheManager::nativePath(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

QString ZMD5CacheManager::keyToName(const QByteArray &key)
{
    QString name = QString::fromLatin1(key.toBase64());
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    name.replace(QLatin1Char('='), QLatin1Char('$'));
    return name;
}

bool ZMD5CacheManager::isKeyName(const QString &fileName)
{
    static const QRegularExpression keyName(QStringLiteral("^[A-Za-z0-9+_]{22}\\$\\$(\\..*)?$"));
    return keyName.match(fileName).hasMatch();
}

bool ZMD5CacheManager::contentSample(const QString &path, QByteArray *sample)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const qint64 size = file.size();
    if (zmd5cachemanager::hashedWhole(QFileInfo(path).suffix()) || size <= zmd5cachemanager::kSampleBytes) {
        *sample = file.readAll();
    } else {
        *sample = file.read(zmd5cachemanager::kSampleBytes);
        file.seek(size - zmd5cachemanager::kSampleBytes);
        *sample += file.read(zmd5cachemanager::kSampleBytes);
    }
    return true;
}

QByteArray ZMD5CacheManager::folderListing(const QString &folder)
{
    QByteArray result;
    for (const QFileInfo &entry : zmd5cachemanager::listing(folder)) {
        if (entry.isDir()) {
            // A linked folder may lead back up the tree
            if (!entry.isSymLink())
                result += folderListing(entry.filePath());
        } else {
            result += entry.fileName().toUtf8() + QByteArray::number(entry.size());
        }
    }
    return result;
}

quint64 ZMD5CacheManager::totalSize(const QFileInfo &info)
{
    if (!info.isDir())
        return static_cast<quint64>(qMax<qint64>(info.size(), 0));
    quint64 sum = 0;
    for (const QFileInfo &entry : zmd5cachemanager::listing(info.filePath())) {
        if (entry.isDir() && entry.isSymLink())
            continue;
        sum += totalSize(entry);
    }
    return sum;
}

QByteArray ZMD5CacheManager::contentKey(const QFileInfo &info, quint64 size)
{
    QCryptographicHash hash(QCryptographicHash::Md5);
    if (info.isFile()) {
        QByteArray sample;
        if (!contentSample(info.filePath(), &sample))
            return QByteArray();
        hash.addData(sample);
        hash.addData(QByteArray::number(size));
        hash.addData("aaaa", 4);
    } else {
        hash.addData(folderListing(info.filePath()));
        hash.addData(QByteArray::number(size));
        hash.addData("AAAA", 4);
    }
    return hash.result();
}

QString ZMD5CacheManager::cacheRoot() const
{
    return root.absolutePath();
}

QString ZMD5CacheManager::indexFilePath() const
{
    return root.filePath(QStringLiteral("cache.dat"));
}

QStringList ZMD5CacheManager::indexedPaths()
{
    QMutexLocker locker(&mutex);
    return index.keys();
}

void ZMD5CacheManager::loadIndex()
{
    if (!root.cd(QStringLiteral("FileCache"))) {
        if (root.mkdir(QStringLiteral("FileCache")))
            root.cd(QStringLiteral("FileCache"));
    }
    const QDateTime now = clock();
    QFile file(indexFilePath());
    if (!file.open(QIODevice::ReadOnly)) {
        lastSweep = now;
        return;
    }
    const QByteArray data = file.readAll();
    QDataStream in(data);
    in.setVersion(QDataStream::Qt_5_12);
    double marker = 0;
    in >> marker;
    if (in.status() == QDataStream::Ok && marker > 1.0)
        ZQtValueReader::readDateTime(in, lastSweep);
    if (!lastSweep.isValid())
        lastSweep = now;

    QMutexLocker locker(&mutex);
    quint32 count = 0;
    in >> count;
    const qint64 left = data.size() - in.device()->pos();
    if (in.status() != QDataStream::Ok || count > left / zmd5cachemanager::kMinEntryBytes) {
        index.clear();
        return;
    }
    for (quint32 i = 0; i < count; ++i) {
        QString path;
        st_FileCacheInfoStru info;
        in >> path >> info;
        if (in.status() != QDataStream::Ok) {
            // A damaged index starts empty; derived data is made again on demand
            index.clear();
            return;
        }
        index.insert(path, info);
    }
}

void ZMD5CacheManager::scheduleSave()
{
    QMutexLocker locker(&mutex);
    if (savePending)
        return;
    savePending = true;
    // Started in the manager's thread; a second later, the records added meanwhile go too
    QMetaObject::invokeMethod(
        this,
        [this] {
            QTimer::singleShot(1000, this, [this] {
                if (savePending)
                    saveIndex();
            });
        },
        Qt::QueuedConnection);
}

void ZMD5CacheManager::saveIndex()
{
    QMutexLocker locker(&mutex);
    savePending = false;
    QSaveFile file(indexFilePath());
    if (!file.open(QIODevice::WriteOnly))
        return;
    QDataStream out(&file);
    out.setVersion(QDataStream::Qt_5_12);
    out << kIndexVersion << lastSweep << quint32(index.size());
    // Last path first
    for (auto it = index.constEnd(); it != index.constBegin();) {
        --it;
        out << it.key() << it.value();
    }
    if (out.status() == QDataStream::Ok)
        file.commit();
    else
        file.cancelWriting();
}

void ZMD5CacheManager::removeExpired()
{
    const QDateTime now = clock();
    const QDate today = now.date();
    if (!(lastSweep.date().daysTo(today) > 5))
        return;
    lastSweep = now;
    QMap<QString, st_FileCacheInfoStru> snapshot;
    {
        QMutexLocker locker(&mutex);
        snapshot = index;
    }
    for (auto it = snapshot.constBegin(); it != snapshot.constEnd(); ++it) {
        if (it->lastUse.isValid() && it->lastUse.date().daysTo(today) >= 30)
            removeEntry(it.key());
    }
    saveIndex();
}

void ZMD5CacheManager::checkFreeSpace()
{
    const qint64 bytes = freeSpace(appDataPath);
    if (bytes < 0 || bytes >= kLowSpaceBytes)
        return;
    const QString volume = QStorageInfo(appDataPath).rootPath();
    ZServiceHooks::tip(ZServiceHooks::WarningTip, tr("警告"),
                       tr("[%1]盘空间不足, 请及时清理，以防无法正常使用本软件。").arg(volume));
}

void ZMD5CacheManager::removeEntry(const QString &nativeSourcePath)
{
    QMutexLocker locker(&mutex);
    const QByteArray key = index.value(nativeSourcePath).md5;
    index.remove(nativeSourcePath);
    removeCacheFolder(key);
}

void ZMD5CacheManager::removeCacheFolder(const QByteArray &key)
{
    if (key.isEmpty())
        return;
    QMutexLocker locker(&mutex);
    for (auto it = index.constBegin(); it != index.constEnd(); ++it)
        if (it->md5 == key)
            return;
    QDir folder(root.filePath(keyToName(key)));
    if (folder.exists())
        folder.removeRecursively();
}

void ZMD5CacheManager::beginBatch()
{
    QMutexLocker locker(&mutex);
    ++batchDepth;
}

void ZMD5CacheManager::endBatch()
{
    QMutexLocker locker(&mutex);
    if (batchDepth > 0 && --batchDepth == 0)
        missingFolders.clear();
}

bool ZMD5CacheManager::sourceExists(const QString &path, const QFileInfo &source)
{
    QString folder;
    {
        QMutexLocker locker(&mutex);
        if (batchDepth > 0 && path.startsWith(QLatin1Char('/'))) {
            folder = path.left(qMax(1, path.lastIndexOf(QLatin1Char('/'))));
            if (missingFolders.contains(folder))
                return false;
        }
    }
    if (source.exists())
        return true;
    if (!folder.isEmpty() && !QFileInfo(folder).isDir()) {
        QMutexLocker locker(&mutex);
        if (batchDepth > 0)
            missingFolders.insert(folder);
    }
    return false;
}

bool ZMD5CacheManager::refreshEntry(const QString &path, st_FileCacheInfoStru &info)
{
    const QString key = nativePath(path);
    const QFileInfo source(path);
    if (!sourceExists(path, source)) {
        QMutexLocker locker(&mutex);
        if (index.contains(key))
            removeEntry(key);
        return false;
    }
    const QDateTime now = clock();
    QMutexLocker locker(&mutex);
    auto it = index.find(key);
    if (it != index.end()) {
        it->lastUse = now;
        // A file that could not be read before gets its key once it can
        if (it->lastModified != source.lastModified() || it->md5.isEmpty()) {
            const QByteArray old = it->md5;
            it->size = totalSize(source);
            it->lastModified = source.lastModified();
            it->md5 = contentKey(source, it->size);
            if (old != it->md5)
                removeCacheFolder(old);
        }
    } else {
        st_FileCacheInfoStru fresh;
        fresh.size = totalSize(source);
        fresh.lastUse = now;
        fresh.lastModified = source.lastModified();
        fresh.md5 = contentKey(source, fresh.size);
        fresh.suffix = source.suffix();
        fresh.isDir = source.isDir();
        it = index.insert(key, fresh);
        scheduleSave();
    }
    info = index.value(key);
    return true;
}

st_FileCacheInfoStru ZMD5CacheManager::entry(const QString &path)
{
    QMutexLocker locker(&mutex);
    return index.value(nativePath(path));
}

QString ZMD5CacheManager::entryFolder(const QString &path, bool *sourceFound)
{
    st_FileCacheInfoStru info;
    const bool found = refreshEntry(path, info);
    if (sourceFound)
        *sourceFound = found;
    QMutexLocker locker(&mutex);
    auto it = index.constFind(nativePath(path));
    if (it == index.constEnd() || it->md5.isEmpty())
        return QString();
    const QString folder = root.filePath(keyToName(it->md5));
    QDir().mkpath(folder);
    return folder;
}

QString ZMD5CacheManager::thumbnailPath(const QString &path, bool *sourceFound)
{
    const QString folder = entryFolder(path, sourceFound);
    return folder.isEmpty() ? QString() : folder + QStringLiteral("/thumbnail.jpg");
}

QString ZMD5CacheManager::officeCachePath(const QString &path, const QString &name)
{
    const QString folder = entryFolder(path);
    return folder.isEmpty() ? QString() : folder + QStringLiteral("/office_cache") + name;
}

QString ZMD5CacheManager::optimizedImagePath(const QString &path, const QSize &size)
{
    const QString folder = entryFolder(path);
    if (folder.isEmpty())
        return QString();
    return folder + QStringLiteral("/opt_image_%1X%2.").arg(size.width()).arg(size.height()) + QFileInfo(path).suffix();
}

QString ZMD5CacheManager::receivedCopiesFolder() const
{
    ZConfiger *config = ZConfiger::instance();
    const QString configured = config ? config->getConfigString(QStringLiteral("CachePath")) : QString();
    return configured.isEmpty() ? appDataPath + QStringLiteral("/CacheFiles") : configured;
}

QString ZMD5CacheManager::cacheFilePath(const QString &path, const QByteArray &key, const QString &suffix)
{
    // The name is made from outside data: it must stay inside the folder
    if (key.isEmpty() || suffix.contains(QLatin1Char('/')) || suffix.contains(QChar(0)))
        return QString();
    st_FileCacheInfoStru info;
    if (refreshEntry(path, info) && info.md5 == key)
        return nativePath(path);
    {
        QMutexLocker locker(&mutex);
        // An indexed source that has since gone is no copy
        for (auto it = index.constBegin(); it != index.constEnd(); ++it)
            if (it->md5 == key && QFileInfo::exists(it.key()))
                return it.key();
    }
    const QString folder = receivedCopiesFolder();
    QDir().mkpath(folder);
    QString name = keyToName(key);
    if (!suffix.isEmpty())
        name += QLatin1Char('.') + suffix;
    return QDir(folder).filePath(name);
}

void ZMD5CacheManager::clearCache(const QString &folder)
{
    const QString target = folder.isEmpty() ? receivedCopiesFolder() : folder;
    if (target.isEmpty() || QDir::isRelativePath(target)) {
        qWarning("ZMD5CacheManager::clearCache: refused a folder that is empty or relative: %s", qPrintable(target));
        return;
    }
    const QFileInfo info(target);
    if (!info.isDir())
        return;
    const QString canonical = info.canonicalFilePath();
    if (canonical == QLatin1String("/") || canonical == QFileInfo(QDir::homePath()).canonicalFilePath()) {
        qWarning("ZMD5CacheManager::clearCache: refused to clear %s", qPrintable(canonical));
        return;
    }
    // Only names the cache gives out; everything else in the folder stays
    const QFileInfoList entries = QDir(target).entryInfoList(QDir::Files | QDir::Dirs | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        if (!isKeyName(entry.fileName()))
            continue;
        if (entry.isDir() && !entry.isSymLink())
            QDir(entry.filePath()).removeRecursively();
        else
            QFile::remove(entry.filePath());
    }
}
