#include "kinds/bridge/zofficemedia.h"
#include "kinds/bridge/zkindsbridgeinit.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPixmap>
#include <QPointer>
#include <QThread>
#include <QScreen>
#include <QTimer>

#include "kinds/bridge/cmdofficeprevnext.h"
#include "kinds/bridge/word/cmdwordsetting.h"
#include "kinds/bridge/st_officemediastru.h"
#include "base/core/zcommandmanager.h"
#include "platform/zconfig/zconfiger.h"
#include "platform/zconfig/zconfigkeys.h"
#include "base/core/zdatapack.h"
#include "kinds/bridge/excel/zexcelmediaitem.h"
#include "base/core/zglobalinitializer.h"
#include "base/common/zmd5cachemanager.h"
#include "model/media/zmedialog.h"
#include "model/media/zmediamanager.h"
#include "kinds/bridge/zofficeserver.h"
#include "kinds/bridge/zofficetransfer.h"
#include "kinds/bridge/zpagefolder.h"
#include "kinds/bridge/pdf/zpdfmediaitem.h"
#include "kinds/bridge/ppt/zpowerpointmediaitem.h"
#include "model/show/zprogramofficefileitem.h"
#include "base/common/zthreadinvoke.h"
#include "kinds/bridge/word/zwordimagemediaitem.h"
#include "model/media/zmediakindinfo.h"
#include "model/show/zmodelshowinit.h"
#include "model/media/zmediatypes.h"

namespace zofficemedia {
constexpr int ShortestTurnMs = 1000;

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

int configuredSwitchLength()
{
    ZConfiger *config = ZConfiger::instance();
    return config ? config->getConfigInt(QStringLiteral("SwitchEffLen")) : 0;
}

bool isOfficeType(int type)
{
    return type == MT_PPT || type == MT_Word || type == MT_PDF || type == MT_Excel;
}
} // namespace zofficemedia

ZOfficeMedia::ZOfficeMedia(std::shared_ptr<st_MediaInfoStru> record, QObject *parent)
    : ZCoreImageMediaItemBase(std::move(record), parent)
{
    // A path given relative to the program's folder by a leading "_".
    if (info().path.startsWith(QLatin1Char('_')))
        info().path = QDir::currentPath() + QLatin1Char('/') + info().path;
    setIconPath(QStringLiteral(":/mediaitem/Resources/mediaItem/icon_ppt.png"));
    setColor(QColor(242, 99, 90));
    if (const st_OfficeMediaStru *record = officeRecord()) {
        m_autoTurn = record->autoPlay;
        m_turnInterval = record->timeInterval;
        m_inverted = record->inverted;
    }
    m_switchLength = zofficemedia::configuredSwitchLength();
    m_pageTimer = new QTimer;
    connect(m_pageTimer, &QTimer::timeout, this, [this] { turnOnePage(); }, Qt::DirectConnection);
    setInitState(2);
}

ZOfficeMedia::~ZOfficeMedia()
{
    delete m_pageTimer;
    if (m_dispatcher)
        disconnect(m_dispatcher.data(), nullptr, this, nullptr);
}

st_OfficeMediaStru *ZOfficeMedia::officeRecord() const
{
    return dynamic_cast<st_OfficeMediaStru *>(infoPtr().get());
}

int ZOfficeMedia::pageCount() const
{
    QMutexLocker locker(&m_pageLock);
    return m_pageCount;
}

void ZOfficeMedia::setPageCount(int count)
{
    QMutexLocker locker(&m_pageLock);
    m_pageCount = qMax(0, count);
}

int ZOfficeMedia::currentPageIndex() const
{
    QMutexLocker locker(&m_pageLock);
    return m_currentPage;
}

void ZOfficeMedia::setCurrentPageIndex(int index)
{
    QMutexLocker locker(&m_pageLock);
    m_currentPage = qMax(0, index);
    m_delivered = false;
}

void ZOfficeMedia::setPage(int page)
{
    const int count = pageCount();
    int target = qMax(0, page);
    if (count > 0 && target >= count)
        target = count - 1;
    {
        QMutexLocker locker(&m_pageLock);
        m_currentPage = target;
    }
    showPage(target);
}

void ZOfficeMedia::gotoPage(int page)
{
    if (page >= 0 && page < pageCount())
        setPage(page);
}

void ZOfficeMedia::nextPage()
{
    const int count = pageCount();
    const int current = currentPageIndex();
    if (count <= 1 || current >= count - 1)
        return;
    {
        QMutexLocker locker(&m_pageLock);
        m_currentPage = (current + 1) % count;
    }
    showPage(current + 1);
}

void ZOfficeMedia::previousPage()
{
    const int count = pageCount();
    const int current = currentPageIndex();
    if (count <= 1 || current <= 0)
        return;
    {
        QMutexLocker locker(&m_pageLock);
        m_currentPage = (current + count - 1) % count;
    }
    showPage(current - 1);
}

void ZOfficeMedia::showPage(int page)
{
    const int length = zofficemedia::configuredSwitchLength();
    delete m_transition;
    m_transition = nullptr;
    {
        QMutexLocker locker(&m_pageLock);
        m_switchLength = length;
        m_switchStart.start();
        // No cross-fade without a length (it divided the opacity by 0).
        m_switching = length > 0;
        m_delivered = false;
    }
    if (length > 0) {
        m_transition = new QTimer(this);
        m_transition->setSingleShot(true);
        connect(m_transition, &QTimer::timeout, this, [this] {
            {
                QMutexLocker locker(&m_pageLock);
                m_switching = false;
                m_delivered = false;
            }
            m_transition->deleteLater();
            m_transition = nullptr;
        });
        m_transition->start(length);
    }
    const int count = pageCount();
    for (ZCoreMediaUser *user : allCoreUsers()) {
        auto *file = dynamic_cast<ZProgramOfficeFileItem *>(user);
        if (!file)
            continue;
        const int number = page + 1 + (file->follow() ? m_followOffset : 0);
        file->setCurrentPage(qMin(number, count));
    }
}

void ZOfficeMedia::nextPageAll(const QList<ZMediaItemBase *> &items)
{
    for (ZMediaItemBase *item : items)
        if (qobject_cast<ZOfficeMedia *>(item))
            ZCMD::executeCommand(ZCMD::ZCommandPtr(new CmdImpl::Media::OfficePrevNext(item, 0)));
}

void ZOfficeMedia::prevPageAll(const QList<ZMediaItemBase *> &items)
{
    for (ZMediaItemBase *item : items)
        if (qobject_cast<ZOfficeMedia *>(item))
            ZCMD::executeCommand(ZCMD::ZCommandPtr(new CmdImpl::Media::OfficePrevNext(item, 1)));
}

void ZOfficeMedia::turnOnePage()
{
    // Only a document that a program shows turns by itself.
    if (allCoreUsers().isEmpty())
        return;
    ZCMD::executeOutsideCommand(ZCMD::ZCommandPtr(new CmdImpl::Media::OfficePrevNext(this, 0)));
}

void ZOfficeMedia::startPageTimer()
{
    // A pack without an interval gave 0 ms: a command on every pass of the loop.
    m_pageTimer->start(qMax(zofficemedia::ShortestTurnMs, m_turnInterval));
}

void ZOfficeMedia::setAutoTurn(bool on, int intervalMs)
{
    m_autoTurn = on;
    m_turnInterval = intervalMs;
    if (st_OfficeMediaStru *record = officeRecord()) {
        record->autoPlay = on;
        record->timeInterval = intervalMs;
    }
    if (on)
        startPageTimer();
    else
        m_pageTimer->stop();
    QMutexLocker locker(&m_pageLock);
    m_delivered = false;
}

bool ZOfficeMedia::isAutoTurn() const
{
    return m_autoTurn;
}

int ZOfficeMedia::turnInterval() const
{
    return m_turnInterval;
}

bool ZOfficeMedia::isPageTimerActive() const
{
    return m_pageTimer->isActive();
}

void ZOfficeMedia::setInverted(bool inverted)
{
    {
        QMutexLocker locker(&m_pageLock);
        m_inverted = inverted;
        m_delivered = false;
    }
    if (st_OfficeMediaStru *record = officeRecord())
        record->inverted = inverted;
}

bool ZOfficeMedia::isInverted() const
{
    QMutexLocker locker(&m_pageLock);
    return m_inverted;
}

bool ZOfficeMedia::optionFlag() const
{
    const st_OfficeMediaStru *record = officeRecord();
    return record ? record->playing : true;
}

int ZOfficeMedia::forward() const
{
    const st_OfficeMediaStru *record = officeRecord();
    return record ? record->forward : 1;
}

void ZOfficeMedia::setForward(int pages)
{
    if (st_OfficeMediaStru *record = officeRecord())
        record->forward = pages;
}

int ZOfficeMedia::switchLength() const
{
    QMutexLocker locker(&m_pageLock);
    return m_switchLength;
}

bool ZOfficeMedia::isSwitching() const
{
    QMutexLocker locker(&m_pageLock);
    return m_switching;
}

void ZOfficeMedia::reload()
{
    // The library's reload opens a ready document again too; one that is opening is left alone.
    if (initState() == 2)
        return;
    setInitState(2);
    load();
}

bool ZOfficeMedia::initMedia()
{
    setInitState(2);
    QMetaObject::invokeMethod(this, [this] { load(); }, Qt::QueuedConnection);
    return true;
}

bool ZOfficeMedia::load()
{
    if (QFileInfo(info().path).isFile())
        return true;
    setSourceState(6);
    return setFailed(tr("文件不存在:%1").arg(info().path));
}

bool ZOfficeMedia::setFailed(const QString &text)
{
    logMediaWarning("ZOfficeMedia", QStringLiteral("%1: %2").arg(info().path, text));
    info().excp = text;
    setInitState(4);
    return false;
}

bool ZOfficeMedia::setReady(const QSize &size)
{
    if (size.isValid() && (size.width() != info().width || size.height() != info().height)) {
        info().width = size.width();
        info().height = size.height();
        applySizeToHolders(false);
    }
    qInfo("ZOfficeMedia: %s is ready, %dx%d", qPrintable(info().path), info().width, info().height);
    setInitState(3);
    return true;
}

void ZOfficeMedia::setFirstPageThumbnail(const QImage &page)
{
    // Pictures for tiles need a GUI application
    if (page.isNull() || !qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return;
    // Tiles are at most a few hundred pixels across: a page kept whole would only cost memory
    const QImage small = page.width() > 480 || page.height() > 480
        ? page.scaled(480, 480, Qt::KeepAspectRatio, Qt::SmoothTransformation)
        : page;
    QPointer<ZOfficeMedia> self(this);
    const auto apply = [self, small] {
        if (self)
            self->setThumbnail(QPixmap::fromImage(small), true);
    };
    if (QThread::currentThread() == qApp->thread())
        apply();
    else
        QMetaObject::invokeMethod(qApp, apply, Qt::QueuedConnection);
}

int ZOfficeMedia::conversionMode() const
{
    switch (mediaType()) {
    case MT_Word:
        return 0;
    case MT_Excel:
        return 1;
    case MT_PPT:
        return 2;
    default:
        return -1;
    }
}

bool ZOfficeMedia::requestConversion(int mode, const QString &argument,
                                     std::function<void(int, const QString &)> done)
{
    ZOfficeServer *server = ZOfficeServer::instance();
    if (!server)
        return false;
    // Asked anew on a reload: an outcome kept by the old handle is not taken again.
    if (m_dispatcher) {
        disconnect(m_dispatcher.data(), nullptr, this, nullptr);
        m_dispatcher.reset();
    }
    m_dispatcher = server->officeDispacher(mode, info().path, argument, argument);
    ZOfficeDispacher *asked = m_dispatcher.data();
    m_dispatcher->connectOutcome(this, [this, asked, done](int result, const QString &reason) {
        // A failed player stays connected: the handle is let go (after this report), which ends it
        if (result != 0)
            QMetaObject::invokeMethod(this, [this, asked] {
                if (m_dispatcher.data() == asked) {
                    disconnect(asked, nullptr, this, nullptr);
                    m_dispatcher.reset();
                }
            }, Qt::QueuedConnection);
        done(result, reason);
    });
    return true;
}

bool ZOfficeMedia::loadConverted()
{
    if (!ZOfficeMedia::load())
        return false;
    ZMD5CacheManager *cache = ZMD5CacheManager::instance();
    const QString target = cache ? cache->officeCachePath(info().path) : QString();
    if (target.isEmpty())
        return setFailed(tr("文件不存在:%1").arg(info().path));
    const bool asked = requestConversion(conversionMode(), target, [this](int result, const QString &reason) {
        if (result == 0)
            setReady(QSize(info().width, info().height));
        else
            setFailed(reason);
    });
    return asked || setReady(QSize(info().width, info().height));
}

void ZOfficeMedia::takePictureSize(const QSize &size)
{
    if (size.isEmpty() || size == m_pictureSize)
        return;
    m_pictureSize = size;
    // The record belongs to the item's thread.
    invokeOnThread(this, [this, size] {
        if (size.width() == info().width && size.height() == info().height)
            return;
        info().width = size.width();
        info().height = size.height();
        applySizeToHolders(false);
    });
}

ZOfficeMedia::FrameState ZOfficeMedia::takeFrameState(bool force)
{
    QMutexLocker locker(&m_pageLock);
    FrameState state;
    state.page = m_currentPage;
    if (m_switching && m_switchLength > 0) {
        state.fade = qBound(0.0, double(m_switchStart.elapsed()) / double(m_switchLength), 1.0);
        return state;
    }
    if (m_delivered && !force) {
        state.skip = true;
        return state;
    }
    m_delivered = true;
    return state;
}

const QImage &ZOfficeMedia::folderImage(ZPageFolder &pages)
{
    static const QImage none;
    if (pages.count() == 0)
        return none;
    const FrameState state = takeFrameState(false);
    if (state.skip)
        return none;
    QSize size;
    const QImage &picture = pages.frame(state.page, state.fade, isInverted(), &size);
    takePictureSize(size);
    return picture;
}

void ZOfficeMedia::applySettingsPack(const ZDataPack &pack)
{
    ZDataPack own;
    writePack(own);
    if (own == pack)
        return;
    st_OfficeMediaStru record;
    record.unpack(pack);
    auto command = ZCMD::ZCommandPtr(
        new CmdImpl::Media::WordSetting(this, record.autoPlay, record.timeInterval, record.inverted));
    command->setFlags(0);
    ZCMD::executeCommand(command);
    if (record.name != name())
        rename(record.name, true);
}

long ZOfficeMedia::openCore(IZorvaneMedia *core)
{
    const long result = ZCoreImageMediaItemBase::openCore(core);
    QMutexLocker locker(&m_pageLock);
    m_delivered = false;
    return result;
}

void ZOfficeMedia::writePack(ZDataPack &pack)
{
    ZCoreImageMediaItemBase::writePack(pack);
    pack.setValue(QStringLiteral("excelStream"), QString::fromLocal8Bit(m_extraState.toBase64()));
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
    case MT_Word:
        item = new ZWordImageMediaItem(record);
        break;
    case MT_Excel:
        item = new ZExcelMediaItem(record);
        break;
    case MT_PDF:
        item = new ZPDFMediaItem(record);
        break;
    case MT_PPT: {
        // A new file's show takes "PPTDefaultResolution" when it is a size; "默认" (-1 x -1) and a
        // missing value mean the size of the screen at (1, 1)
        QSize screen = zofficemedia::screenSizeAtOrigin();
        ZConfiger *config = ZConfiger::instance();
        const QSize configured = config ? config->getConfigSize(ZConfigKey::PPTDefaultResolution) : QSize();
        if (!pack.contains(QStringLiteral("rwidth")) && !configured.isEmpty())
            screen = configured;
        item = new ZPowerPointMediaItem(record, QSize(pack.value(QStringLiteral("rwidth"), screen.width()).toInt(),
                                                      pack.value(QStringLiteral("rheight"), screen.height()).toInt()));
        break;
    }
    default:
        break;
    }
    if (!item)
        return nullptr;
    if (!extra.isEmpty())
        item->setExtraState(extra);
    item->setAutoTurn(record->autoPlay, record->timeInterval);
    item->setInverted(record->inverted);
    return item;
}

void registerOfficeKinds()
{
    using namespace zofficemedia;
    // The four office kinds share their pictures, flags and creators; only a PDF ends by itself.
    const quint64 flags = ZMediaKindInfo::Replaceable | ZMediaKindInfo::TakesDrops | ZMediaKindInfo::HasSettings |
                          ZMediaKindInfo::ScreenPlaceable | ZMediaKindInfo::NoVideoInfo | ZMediaKindInfo::FileBased |
                          ZMediaKindInfo::Document | ZMediaKindInfo::InMediaLibrary | ZMediaKindInfo::NoDuration |
                          ZMediaKindInfo::PlainFile | ZMediaKindInfo::LibrarySettings |
                          ZMediaKindInfo::HasFileLocation | ZMediaKindInfo::AspectChoice;
    // PowerPoint, Word and Excel (not PDF) are dropped in batches, start on a page and have stills
    const quint64 pagedFlags =
        ZMediaKindInfo::BatchDrop | ZMediaKindInfo::OfficePages | ZMediaKindInfo::PictureModeStill;
    const struct
    {
        E_MediaType bit;
        const char *libraryName;
        const char *itemName;
        quint64 flags;
    } kinds[] = {
        {MT_PPT, QT_TRANSLATE_NOOP("ZMediaManager", "PPT"), QT_TRANSLATE_NOOP("ZMediaItemBase", "PPT文件"),
         flags | ZMediaKindInfo::NoNaturalEnd | pagedFlags | ZMediaKindInfo::FileReplaceable},
        {MT_Word, QT_TRANSLATE_NOOP("ZMediaManager", "WORD"), QT_TRANSLATE_NOOP("ZMediaItemBase", "word文件"),
         flags | ZMediaKindInfo::NoNaturalEnd | pagedFlags | ZMediaKindInfo::FileReplaceable},
        {MT_PDF, QT_TRANSLATE_NOOP("ZMediaManager", "PDF"), QT_TRANSLATE_NOOP("ZMediaItemBase", "PDF文件"), flags},
        {MT_Excel, QT_TRANSLATE_NOOP("ZMediaManager", "EXCEL"), QT_TRANSLATE_NOOP("ZMediaItemBase", "excel文件"),
         flags | ZMediaKindInfo::NoNaturalEnd | pagedFlags | ZMediaKindInfo::FileReplaceable},
    };
    for (const auto &office : kinds) {
        ZMediaKindInfo kind = ZMediaKindInfo::plain(office.bit, office.libraryName, office.itemName, office.flags);
        kind.icon = QStringLiteral(":/mediaitem/Resources/mediaItem/icon_ppt_bokong.png");
        kind.thumbnail = QStringLiteral("icon_ppt_bokong.png");
        kind.record = &newRecord;
        kind.mediaItem = &ZOfficeMedia::createFromPack;
        kind.fileItem = officeFileItemCreator();
        ZMediaKinds::registerKind(kind);
    }
}
