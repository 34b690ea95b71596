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
    // Named after its text when the settings name none
    const QString name = settings.name.isEmpty() ? nameOfText(settings.text, 25) : settings.name;
    auto *item = new ZSubtitleMediaItem(0x10, guid, name);
    item->takeSettings(settings);
    if (group)
        group->addChild(item, -1, false);
    return item;
}

ZMediaItemBase *ZSubtitleMediaItem::fromPack(ZDataPack pack)
{
    const st_SubtitleMediaStru record = ZKindPack::read<st_SubtitleMediaStru>(pack);
    const QString name = record.name.isEmpty() ? nameOfText(record.text, 25) : record.name;
    auto *item = new ZSubtitleMediaItem(0x10, record.resourceid, name);
    item->takeSettings(record);
    return item;
}

st_SubtitleMediaStru ZSubtitleMediaItem::settings() const
{
    QMutexLocker lock(&settingsLock());
    return m_settings;
}

QString ZSubtitleMediaItem::nameOfText(const QString &text, int length)
{
    const QString simple = text.simplified();
    return simple.size() > length ? simple.left(length) + QStringLiteral("...") : simple;
}

void ZSubtitleMediaItem::takeSettings(const st_SubtitleMediaStru &settings)
{
    st_SubtitleMediaStru held = settings;
    // Areas from packs and commands are held before anything is drawn
    held.areaWidth = qBound(0, settings.areaWidth, 16384);
    held.areaHeight = qBound(0, settings.areaHeight, 16384);
    takeRecord(m_settings, held);
}

void ZSubtitleMediaItem::applySettings(const st_SubtitleMediaStru &settings)
{
    takeSettings(settings);
    // The setting command announces the change (1605) once the settings are in
    rename(nameOfText(settings.text, 24), false);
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
    if (!ZKindPack::differs(*this, pack))
        return;
    const QString before = name();
    applySettings(ZKindPack::read<st_SubtitleMediaStru>(pack));
    if (name() != before)
        rename(name(), true);
}

namespace zsubtitlemediaitem {
[[maybe_unused]] const bool registered = ZGlobalInitializer::registerMediaItemCreator(0x10, &ZSubtitleMediaItem::fromPack)
    && ZGlobalInitializer::registerMediaInfoCreator(0x10, [] { return QSharedPointer<st_MediaInfoStru>(new st_SubtitleMediaStru); });
} // namespace zsubtitlemediaitem
