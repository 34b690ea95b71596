#include "zofficemedia.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

#include "st_officemediastru.h"
#include "zdatapack.h"
#include "zexcelmediaitem.h"
#include "zglobalinitializer.h"
#include "zmd5cachemanager.h"
#include "zmedialog.h"
#include "zofficeserver.h"
#include "zofficetransfer.h"
#include "zmediamanager.h"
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

st_OfficeMediaStru *ZOfficeMedia::officeRecord() const
{
    return dynamic_cast<st_OfficeMediaStru *>(infoPtr().get());
}

void ZOfficeMedia::gotoPage(int page)
{
    if (page >= 0 && page < m_pageCount)
        m_currentPage = page;
}

void ZOfficeMedia::setAutoTurn(bool on, int intervalMs)
{
    m_autoTurn = on;
    m_turnInterval = qMax(1, intervalMs);
    if (st_OfficeMediaStru *record = officeRecord()) {
        record->autoPlay = on;
        record->timeInterval = m_turnInterval;
    }
    if (!on) {
        if (m_pageTimer)
            m_pageTimer->stop();
        return;
    }
    if (!m_pageTimer) {
        m_pageTimer = new QTimer(this);
        connect(m_pageTimer, &QTimer::timeout, this, [this]() { turnOnePage(); });
    }
    m_pageTimer->start(m_turnInterval);
}

void ZOfficeMedia::reload()
{
    if (initState() == 2)
        return;
    setInitState(2);
    ZMediaManager::instance()->startInit(this);
}

int ZOfficeMedia::conversionMode() const
{
    switch (mediaType()) {
    case 0x2000:
        return 0;
    case 0x8000:
        return 1;
    case 0x40:
        return 2;
    default:
        return -1;
    }
}

bool ZOfficeMedia::initMedia()
{
    if (conversionMode() < 0 || !ZOfficeServer::instance())
        return ZCoreFileMediaItemBase::initMedia();
    setInitState(2);
    QMetaObject::invokeMethod(this, [this] { requestConversion(); }, Qt::QueuedConnection);
    return true;
}

void ZOfficeMedia::requestConversion()
{
    ZOfficeServer *server = ZOfficeServer::instance();
    ZMD5CacheManager *cache = ZMD5CacheManager::instance();
    const QString target = cache ? cache->officeCachePath(info().path) : QString();
    if (!server || target.isEmpty()) {
        onConverted(1, tr("文件不存在:%1").arg(info().path));
        return;
    }
    // Asked anew on a reload: an outcome kept by the old handle is not taken again.
    if (m_dispatcher) {
        disconnect(m_dispatcher.data(), nullptr, this, nullptr);
        m_dispatcher.reset();
    }
    // Items of one document share its cache, hence its conversion.
    m_dispatcher = server->officeDispacher(conversionMode(), info().path, target, target);
    m_dispatcher->connectOutcome(this, [this](int result, const QString &reason) { onConverted(result, reason); });
}

void ZOfficeMedia::onConverted(int result, const QString &reason)
{
    if (result == 0) {
        setInitState(3);
        return;
    }
    info().excp = reason;
    logMediaWarning("ZOfficeMedia", QStringLiteral("%1: %2").arg(info().path, reason));
    setInitState(4);
}

void ZOfficeMedia::turnOnePage()
{
    if (m_pageCount <= 0)
        return;
    if (m_currentPage + 1 >= m_pageCount)
        gotoPage(0);
    else
        nextPage();
}

void ZOfficeMedia::setInverted(bool inverted)
{
    m_inverted = inverted;
    if (st_OfficeMediaStru *record = officeRecord())
        record->inverted = inverted;
}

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
    if (item) {
        item->m_autoTurn = record->autoPlay;
        item->m_turnInterval = record->timeInterval;
        item->m_inverted = record->inverted;
    }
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
