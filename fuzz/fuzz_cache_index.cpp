// The file cache's index ("FileCache/cache.dat"): a manager opened over a data folder holding the
// input as its index. What it keeps must survive its own save and a second opening.
#include "base/common/zmd5cachemanager.h"
#include "zvfuzzsupport.h"

#include <QDir>
#include <QFile>

#include <cstdlib>
#include <memory>

namespace {
QString cacheIndexData;

std::unique_ptr<ZMD5CacheManager> cacheIndexOpen()
{
    // A fixed "now", so that expiry depends on the input alone; plenty of free space
    return std::make_unique<ZMD5CacheManager>(
        cacheIndexData, [] { return QDateTime(QDate(2026, 6, 1), QTime(12, 0), Qt::UTC); },
        [](const QString &) { return qint64(1) << 40; });
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    ZvFuzz::quietLogs();
    ZvFuzz::ensureApplication();
    cacheIndexData = QString::fromStdString(ZvFuzz::privateFolder()) + QStringLiteral("/cachedata");
    QDir().mkpath(cacheIndexData + QStringLiteral("/FileCache"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString index = cacheIndexData + QStringLiteral("/FileCache/cache.dat");
    // Derived-data folders of earlier inputs go
    QDir(cacheIndexData + QStringLiteral("/FileCache")).removeRecursively();
    QDir().mkpath(cacheIndexData + QStringLiteral("/FileCache"));
    {
        QFile file(index);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            abort();
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    QStringList kept;
    {
        std::unique_ptr<ZMD5CacheManager> cache = cacheIndexOpen();
        for (const QString &path : cache->indexedPaths().mid(0, 8)) {
            const st_FileCacheInfoStru info = cache->entry(path);
            cache->cacheFilePath(path, info.md5, info.suffix);
            cache->entryFolder(path);
        }
        kept = cache->indexedPaths();
    }
    std::unique_ptr<ZMD5CacheManager> again = cacheIndexOpen();
    if (again->indexedPaths() != kept)
        abort();
    return 0;
}
