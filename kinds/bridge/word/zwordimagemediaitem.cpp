#include "kinds/bridge/word/zwordimagemediaitem.h"

#include <QFileInfo>
#include <QPointer>

#include "base/common/zmd5cachemanager.h"
#include "base/common/zthreadinvoke.h"

namespace zwordimagemediaitem {
constexpr int FirstPageMs = 2000;
} // namespace zwordimagemediaitem

ZWordImageMediaItem::ZWordImageMediaItem(std::shared_ptr<st_MediaInfoStru> info, QObject *parent)
    : ZOfficeMedia(std::move(info), parent)
{
    setMimeText(QStringLiteral("zmedia/word"));
}

int ZWordImageMediaItem::pageCount() const
{
    return m_pages.count();
}

bool ZWordImageMediaItem::load()
{
    if (!ZOfficeMedia::load())
        return false;
    ZMD5CacheManager *cache = ZMD5CacheManager::instance();
    const QString folder = cache ? cache->officeCachePath(info().path) : QString();
    if (folder.isEmpty() || !m_pages.setFolder(folder))
        return setFailed(tr("文件不存在:%1").arg(info().path));
    // A conversion finished before is shown at once.
    if (QFileInfo::exists(m_pages.dir().filePath(QStringLiteral("done.txt")))) {
        loadFirstPage();
        return true;
    }
    const bool asked = requestConversion(0, folder, [this](int result, const QString &reason) {
        if (result != 0)
            setFailed(reason);
        else
            loadFirstPage();
    });
    if (!asked)
        return setFailed(tr("文档播放程序不可用"));
    return true;
}

void ZWordImageMediaItem::loadFirstPage()
{
    const QImage first = m_pages.firstPage();
    if (!first.isNull()) {
        setFirstPageThumbnail(first);
        setReady(first.size());
        return;
    }
    // The player reports right after writing page 1; the file may still be in the making.
    QPointer<ZWordImageMediaItem> self(this);
    retryUntil(zwordimagemediaitem::FirstPageMs, this, [self](bool timedOut) {
        if (!self)
            return true;
        const QImage page = self->m_pages.firstPage();
        if (!page.isNull()) {
            self->setFirstPageThumbnail(page);
            self->setReady(page.size());
            return true;
        }
        if (timedOut) {
            self->setFailed(QStringLiteral("获取图片失败!"));
            return true;
        }
        return false;
    });
}

const QImage &ZWordImageMediaItem::currentImage(IZorvaneFile *file, bool wantsPixels)
{
    Q_UNUSED(file)
    Q_UNUSED(wantsPixels)
    return folderImage(m_pages);
}

void ZWordImageMediaItem::updateFromPack(const ZDataPack &pack)
{
    applySettingsPack(pack);
}
