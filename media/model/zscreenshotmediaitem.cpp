#include "zscreenshotmediaitem.h"

#include <QCoreApplication>

#include "zglobalinitializer.h"
#include "zmediamanager.h"
#include "zkindpack.h"
#include "zmediagroup.h"

ZScreenShotMediaItem *ZScreenShotMediaItem::create(const QString &guid, const st_ScreenShotMediaStru &settings,
                                                   ZMediaGroup *group)
{
    auto *item = new ZScreenShotMediaItem(8, guid, settings.name.isEmpty() ? defaultName() : settings.name);
    item->setMimeText(QStringLiteral("zmedia/screenshoot"));
    item->setIconPath(QStringLiteral(":/mediaitem/Resources/mediaItem/icon_jietusucai.png"));
    item->setColor(QColor(189, 45, 14, 255));
    item->info().duration = 100000;
    item->m_settings = settings;
    item->info().width = settings.captureRect.width();
    item->info().height = settings.captureRect.height();
    if (group)
        group->addChild(item, -1, false);
    return item;
}

void ZScreenShotMediaItem::applyCapture(const st_ScreenShotMediaStru &settings)
{
    m_settings.captureRect = settings.captureRect;
    m_settings.screenIndex = settings.screenIndex;
    m_settings.fullScreen = settings.fullScreen;
    info().width = settings.captureRect.width();
    info().height = settings.captureRect.height();
    ++m_recaptures;
    for (IZorvaneMedia *core : cores()) {
        if (auto *file = dynamic_cast<IZorvaneFile *>(core))
            file->Close();
        openCore(core);
    }
    applySizeToHolders(false);
}

QString ZScreenShotMediaItem::defaultName()
{
    QStringList taken;
    if (ZMediaManager *manager = ZMediaManager::instance()) {
        for (const ZMediaItemBase *item : manager->itemsOfTypes(8))
            taken << item->name();
    }
    const QString stem = QCoreApplication::translate("ZScreenShotMediaItem", "截屏");
    for (int n = 1;; ++n) {
        const QString name = stem + QString::number(n);
        if (!taken.contains(name))
            return name;
    }
}

long ZScreenShotMediaItem::openCore(IZorvaneMedia *core)
{
    auto *file = dynamic_cast<IZorvaneFile *>(core);
    if (!file)
        return 1;
    const QRect area = m_settings.captureRect;
    const RECT rect{area.left(), area.top(), area.left() + area.width(), area.top() + area.height()};
    const std::u16string name = QStringLiteral("ScreenShot").toStdU16String();
    const HRESULT chosen = file->OpenScreenCapture2(name.c_str(), m_settings.screenIndex, 0, rect, 10);
    return chosen < 0 ? long(chosen) : openChosenSource(file);
}

ZMediaItemBase *ZScreenShotMediaItem::fromPack(ZDataPack pack)
{
    const st_ScreenShotMediaStru record = ZKindPack::read<st_ScreenShotMediaStru>(pack);
    ZScreenShotMediaItem *item = create(record.resourceid, record, nullptr);
    static_cast<st_MediaInfoStru &>(item->m_settings) = st_MediaInfoStru();
    return item;
}

void ZScreenShotMediaItem::writePack(ZDataPack &pack)
{
    ZCoreSingleCoreMediaItemBase::writePack(pack);
    ZKindPack::writeSettings(*this, m_settings, pack);
}

void ZScreenShotMediaItem::updateFromPack(const ZDataPack &pack)
{
    ZKindPack::updateWithRecord<st_ScreenShotMediaStru>(*this, pack,
                                        [this](const st_ScreenShotMediaStru &record) { applyCapture(record); });
}

namespace zscreenshotmediaitem {
[[maybe_unused]] const bool registered = ZGlobalInitializer::registerMediaItemCreator(8, &ZScreenShotMediaItem::fromPack)
    && ZGlobalInitializer::registerMediaInfoCreator(8, [] { return QSharedPointer<st_MediaInfoStru>(new st_ScreenShotMediaStru); });
} // namespace zscreenshotmediaitem
