#include "zofficemedia.h"

#include <QGuiApplication>
#include <QScreen>

#include "st_officemediastru.h"
#include "zdatapack.h"
#include "zexcelmediaitem.h"
#include "zglobalinitializer.h"
#include "zpdfmediaitem.h"
#include "zpowerpointmediaitem.h"
#include "zwordimagemediaitem.h"

namespace zofficemedia {
QSize screenSizeAtOrigin()
{
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return QSize();
    QScreen *screen = QGuiApplication::screenAt(QPoint(1, 1));
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->size() : QSize();
}

QSharedPointer<st_MediaInfoStru> newRecord()
{
    return QSharedPointer<st_MediaInfoStru>(new st_OfficeMediaStru);
}
} // namespace zofficemedia

ZMediaItemBase *ZOfficeMedia::createFromPack(ZDataPack pack)
{
    auto record = std::make_shared<st_OfficeMediaStru>();
    record->unpack(pack);
    const QByteArray extra =
        QByteArray::fromBase64(pack.value(QStringLiteral("excelStream")).toString().toLocal8Bit());
    // Paths keep their forward slashes on this platform.
    ZOfficeMedia *item = nullptr;
    switch (record->type) {
    case 0x2000:
        item = new ZWordImageMediaItem(record);
        break;
    case 0x8000:
        item = new ZExcelMediaItem(record);
        break;
    case 0x4000:
        item = new ZPDFMediaItem(record);
        break;
    case 0x40: {
        auto *deck = new ZPowerPointMediaItem(record);
        const QSize screen = zofficemedia::screenSizeAtOrigin();
        deck->setOutputSize(QSize(pack.value(QStringLiteral("rwidth"), screen.width()).toInt(),
                                  pack.value(QStringLiteral("rheight"), screen.height()).toInt()));
        item = deck;
        break;
    }
    default:
        break;
    }
    pack = ZDataPack();
    if (item && !extra.isEmpty())
        item->setExtraState(extra);
    return item;
}

namespace zofficemedia {
// The four office kinds share one item creator and one record creator.
[[maybe_unused]] const bool registeredItems = ZGlobalInitializer::registerMediaItemCreator(0x40, &ZOfficeMedia::createFromPack)
    && ZGlobalInitializer::registerMediaItemCreator(0x2000, &ZOfficeMedia::createFromPack)
    && ZGlobalInitializer::registerMediaItemCreator(0x4000, &ZOfficeMedia::createFromPack)
    && ZGlobalInitializer::registerMediaItemCreator(0x8000, &ZOfficeMedia::createFromPack);
[[maybe_unused]] const bool registeredRecords = ZGlobalInitializer::registerMediaInfoCreator(0x40, &newRecord)
    && ZGlobalInitializer::registerMediaInfoCreator(0x2000, &newRecord)
    && ZGlobalInitializer::registerMediaInfoCreator(0x4000, &newRecord)
    && ZGlobalInitializer::registerMediaInfoCreator(0x8000, &newRecord);
} // namespace zofficemedia
