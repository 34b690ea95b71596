#include "zimagemediaitem.h"

#include <QFileInfo>
#include <QImageReader>

#include "izorvanefile.h"
#include "zdatapack.h"
#include "zmd5cachemanager.h"
#include "zmediagroup.h"
#include "zmsgengine.h"

namespace zimagemediaitem {
constexpr int MsgPictureOptChanged = 1626;
} // namespace zimagemediaitem

ZImageMediaItem::ZImageMediaItem(const QString &guid, const QString &path, QObject *parent)
    : ZFileMediaItem(4, guid, path, parent)
{
}

ZImageMediaItem::ZImageMediaItem(const st_MediaInfoStru &record, QObject *parent) : ZFileMediaItem(record, parent)
{
}

ZImageMediaItem *ZImageMediaItem::create(ZMediaGroup *group, const QString &guid, const QString &path, qint64 size)
{
    auto *item = new ZImageMediaItem(guid, path);
    item->info().size = size < 0 ? QFileInfo(path).size() : size;
    item->rename(QFileInfo(path).fileName(), false);
    if (group)
        group->addChild(item, -1, false);
    return item;
}

ZMediaItemBase *ZImageMediaItem::fromPack(ZDataPack pack)
{
    st_MediaInfoStru record;
    record.unpack(pack);
    record.type = 4;
    auto *item = new ZImageMediaItem(record);
    const int width = pack.value(QStringLiteral("optWidth")).toInt();
    const int height = pack.value(QStringLiteral("optHeight")).toInt();
    if (width > 0 && height > 0)
        item->setOptSize(width, height);
    item->storePictureOpt(pack.value(QStringLiteral("bPictureOpt")).toBool());
    pack = ZDataPack();
    return item;
}

QString ZImageMediaItem::optimizedPath() const
{
    ZMD5CacheManager *cache = ZMD5CacheManager::instance();
    return cache ? cache->optimizedImagePath(sourcePath(), m_optSize) : QString();
}

QString ZImageMediaItem::pathInUse() const
{
    if (m_pictureOpt) {
        const QString copy = optimizedPath();
        if (!copy.isEmpty() && QFileInfo::exists(copy))
            return copy;
    }
    return sourcePath();
}

void ZImageMediaItem::readPictureSize(const QString &path)
{
    // The header alone gives the size
    const QSize size = QImageReader(path).size();
    if (size.width() > 0)
        info().width = size.width();
    if (size.height() > 0)
        info().height = size.height();
}

void ZImageMediaItem::setPictureOpt(bool on)
{
    m_pictureOpt = on;
    readPictureSize(on ? optimizedPath() : sourcePath());
    ZMsgEngine::instance()->postData(zimagemediaitem::MsgPictureOptChanged, this, true);
    emit pitureOptChangeSignal(on);
}

long ZImageMediaItem::openCore(IZorvaneMedia *core)
{
    return openFileObject(dynamic_cast<IZorvaneFile *>(core), pathInUse());
}

void ZImageMediaItem::writePack(ZDataPack &pack)
{
    ZFileMediaItem::writePack(pack);
    pack.setValue(QStringLiteral("bPictureOpt"), m_pictureOpt);
    pack.setValue(QStringLiteral("optWidth"), m_optSize.width());
    pack.setValue(QStringLiteral("optHeight"), m_optSize.height());
}

void ZImageMediaItem::updateFromPack(const ZDataPack &pack)
{
    ZFileMediaItem::updateFromPack(pack);
    const bool on = pack.value(QStringLiteral("bPictureOpt"), m_pictureOpt).toBool();
    const int width = pack.value(QStringLiteral("optWidth"), m_optSize.width()).toInt();
    const int height = pack.value(QStringLiteral("optHeight"), m_optSize.height()).toInt();
    if (width > 0 && height > 0)
        setOptSize(width, height);
    if (on != m_pictureOpt)
        setPictureOpt(on);
}
