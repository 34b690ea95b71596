#include "zsubtitlemediaitem.h"

#include <QMutexLocker>

#include "zglobalinitializer.h"
#include "zkindpack.h"
#include "zmediagroup.h"
#include "ztextimagemaker.h"

ZSubtitleMediaItem::ZSubtitleMediaItem(int mediaType, const QString &guid, const QString &name, QObject *parent)
    : ZGeneratedImageMediaItemBase(mediaType, guid, name, parent)
{
    setMimeText(QStringLiteral("zmedia/subtitle"));
}

ZSubtitleMediaItem *ZSubtitleMediaItem::create(const QString &guid, const st_SubtitleMediaStru &settings,
                                               ZMediaGroup *group)
{
    auto *item = new ZSubtitleMediaItem(0x10, guid, ZMediaItemBase::typeName(0x10));
    item->applySettings(settings);
    if (group)
        group->addChild(item, -1, false);
    return item;
}

ZMediaItemBase *ZSubtitleMediaItem::fromPack(ZDataPack pack)
{
    const st_SubtitleMediaStru record = ZKindPack::read<st_SubtitleMediaStru>(pack);
    auto *item = new ZSubtitleMediaItem(0x10, record.resourceid, record.name);
    item->applySettings(record);
    return item;
}

st_SubtitleMediaStru ZSubtitleMediaItem::settings() const
{
    QMutexLocker lock(&settingsLock());
    return m_settings;
}

void ZSubtitleMediaItem::applySettings(const st_SubtitleMediaStru &settings)
{
    takeRecord(m_settings, settings);
}

QImage ZSubtitleMediaItem::drawPicture() const
{
    st_SubtitleMediaStru record = settings();
    record.text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // The one text painter: alignment, colours and long lines as the record asks
    ZTextImageMaker maker;
    maker.setSubtitleStru(record, true);
    return maker.textImage();
}

void ZSubtitleMediaItem::writePack(ZDataPack &pack)
{
    ZGeneratedImageMediaItemBase::writePack(pack);
    ZKindPack::writeSettings(*this, settings(), pack);
}

void ZSubtitleMediaItem::updateFromPack(const ZDataPack &pack)
{
    ZKindPack::updateWithRecord<st_SubtitleMediaStru>(*this, pack,
                                        [this](const st_SubtitleMediaStru &record) { applySettings(record); });
}

namespace zsubtitlemediaitem {
[[maybe_unused]] const bool registered = ZGlobalInitializer::registerMediaItemCreator(0x10, &ZSubtitleMediaItem::fromPack)
    && ZGlobalInitializer::registerMediaInfoCreator(0x10, [] { return QSharedPointer<st_MediaInfoStru>(new st_SubtitleMediaStru); });
} // namespace zsubtitlemediaitem
