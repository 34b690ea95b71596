#include "kinds/bridge/browser/zbrowsermediaitem.h"
#include "kinds/bridge/zkindsbridgeinit.h"

#include <QMutexLocker>
#include <QPixmap>

#include "engine/core/memoryimageinfo.h"
#include "kinds/bridge/browser/cmdbrowsersetting.h"
#include "kinds/bridge/zbrowsertransfer.h"
#include "base/core/zcommandmanager.h"
#include "base/core/zdatapack.h"
#include "base/core/zglobalinitializer.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmedialog.h"
#include "base/core/zmessages.h"
#include "base/core/zmessageids.h"
#include "kinds/bridge/zofficeserver.h"
#include "kinds/bridge/zpagesegment.h"
#include "model/media/zmediakindinfo.h"

ZBrowserMediaItem::ZBrowserMediaItem(const QString &guid, const BrowserParams &params)
    : ZCoreImageMediaItemBase(MT_WebPage, guid, tr("网页")), m_params(params)
{
    if (m_params.pageSize == QSize(0, 0))
        m_params.pageSize = QSize(1920, 1080);
    qRegisterMetaType<BrowserParams>("BrowserParams");
    setIconPath(QStringLiteral(":/mediaitem/Resources/mediaItem/icon_wangluoshipin.png"));
    info().path = m_params.url;
    info().width = m_params.pageSize.width();
    info().height = m_params.pageSize.height();
    setInitState(2);
}

ZBrowserMediaItem::~ZBrowserMediaItem()
{
    if (m_dispatcher)
        m_dispatcher->quit();
    QMutexLocker locker(&m_frameLock);
    m_segment.reset();
    m_frameDispatcher.reset();
}

ZBrowserMediaItem *ZBrowserMediaItem::create(ZMediaGroup *group, const QString &guid, const BrowserParams &params)
{
    auto *item = new ZBrowserMediaItem(guid, params);
    if (group)
        group->addChild(item, -1, false);
    return item;
}

ZMediaItemBase *ZBrowserMediaItem::createFromPack(ZDataPack pack)
{
    const QString guid = pack.value(QStringLiteral("resourceid")).toString();
    const QString name = pack.value(QStringLiteral("name")).toString();
    BrowserParams params = BrowserParams::fromBase64(pack.value(QStringLiteral("browserStream")).toString());
    params.key = guid;
    auto *item = new ZBrowserMediaItem(guid, params);
    item->rename(name, false);
    return item;
}

void ZBrowserMediaItem::takeRecord(const BrowserParams &params)
{
    m_params.url = params.url;
    m_params.urls = params.urls;
    m_params.fullScreen = params.fullScreen;
    m_params.windowRect = params.windowRect;
    m_params.pageSize = params.pageSize;
    m_params.hidden = true;
}

void ZBrowserMediaItem::takeSettings(const BrowserParams &params)
{
    takeRecord(params);
    // The engine opens the item's picture at the page's render size
    info().width = m_params.pageSize.width();
    info().height = m_params.pageSize.height();
}

void ZBrowserMediaItem::applyBrowserParams(const BrowserParams &params)
{
    takeSettings(params);
    if (m_dispatcher)
        m_dispatcher->updateParams(params);
}

void ZBrowserMediaItem::enterSetting()
{
    if (m_dispatcher)
        m_dispatcher->enterSetting();
}

void ZBrowserMediaItem::writePack(ZDataPack &pack)
{
    info().path = path();
    pack.setValue(QStringLiteral("browserStream"), m_params.toBase64());
    ZCoreImageMediaItemBase::writePack(pack);
}

void ZBrowserMediaItem::updateFromPack(const ZDataPack &pack)
{
    ZDataPack own;
    writePack(own);
    if (!(own != pack))
        return;
    setPath(pack.value(QStringLiteral("path")).toString());
    rename(pack.value(QStringLiteral("name")).toString(), true);
    BrowserParams params = BrowserParams::fromBase64(pack.value(QStringLiteral("browserStream")).toString());
    params.key = pack.value(QStringLiteral("resourceid")).toString();
    takeRecord(params);
    if (m_dispatcher)
        m_dispatcher->updateParams(params);
}

void ZBrowserMediaItem::setPath(const QString &path)
{
    if (m_dispatcher) {
        m_dispatcher->changeUrl(path);
        return;
    }
    m_params.url = path;
    info().path = path;
}

bool ZBrowserMediaItem::initMedia()
{
    if (!ZOfficeServer::instance()) {
        info().excp = tr("网页播放程序不可用");
        setInitState(4);
        return true;
    }
    setInitState(2);
    QMetaObject::invokeMethod(this, [this] { startPlayer(); }, Qt::QueuedConnection);
    return true;
}

void ZBrowserMediaItem::startPlayer()
{
    ZOfficeServer *server = ZOfficeServer::instance();
    if (m_dispatcher || !server)
        return;
    if (m_params.key.isEmpty() || m_params.key == QLatin1String("default"))
        m_params.key = guid();
    m_dispatcher = server->createBrowserDispacher(m_params);
    {
        QMutexLocker locker(&m_frameLock);
        m_frameDispatcher = m_dispatcher;
    }
    m_dispatcher->connectOutcome(this, [this](int result, const QString &reason) { transDone(result, reason); });
    connect(m_dispatcher.data(), &ZBrowserDispacher::loadFinished, this, &ZBrowserMediaItem::onLoadFinished);
    connect(m_dispatcher.data(), &ZBrowserDispacher::settingDone, this, &ZBrowserMediaItem::settingDone);
}

void ZBrowserMediaItem::transDone(int result, QString reason)
{
    if (result != 0) {
        info().excp = reason;
        logMediaWarning("ZBrowserMediaItem", QStringLiteral("page player failed: %1").arg(reason));
        setInitState(4);
        return;
    }
    auto segment = std::make_unique<ZPageSegment>(m_params.key);
    if (!segment->attach()) {
        info().excp = tr("attach shared memory failed!");
        logMediaWarning("ZBrowserMediaItem", QStringLiteral("no page segment %1: %2").arg(m_params.key, segment->errorString()));
        setInitState(4);
        return;
    }
    {
        QMutexLocker locker(&m_frameLock);
        m_segment = std::move(segment);
    }
    setMimeText(QStringLiteral("zmedia/browser"));
    // "<width>X<height>X<window>": PageHost's render size; the window is not used here.
    const QStringList parts = reason.split(QLatin1Char('X'));
    const int width = parts.value(0).toInt();
    const int height = parts.value(1).toInt();
    if (width > 0 && height > 0) {
        info().width = width;
        info().height = height;
    }
    setInitState(3);
    // The page is heard only while a program holds the item.
    onHoldersChanged(hasHolders());
}

void ZBrowserMediaItem::onLoadFinished(QString title, QImage image, QString url)
{
    if (!image.isNull()) {
        info().width = image.width();
        info().height = image.height();
        setThumbnail(QPixmap::fromImage(image), true);
    }
    m_params.url = url;
    info().path = url;
    rename(title, true);
    // Remote control tells its tablet the address the page now shows
    zmsg::post<ZMsg::SetBrowserUrl>(nullptr, this, true);
}

QVariant ZBrowserMediaItem::settingDone(BrowserParams params)
{
    // PageHost unmuted the page for its dialog; an unused page is silent again.
    onHoldersChanged(hasHolders());
    takeSettings(params);
    return ZCMD::executeCommand(ZCMD::ZCommandPtr(new CmdImpl::Media::BrowserSetting(this, m_params, false)));
}

void ZBrowserMediaItem::onHoldersChanged(bool hasHolders)
{
    QSharedPointer<ZBrowserDispacher> dispatcher;
    {
        QMutexLocker locker(&m_frameLock);
        dispatcher = m_frameDispatcher;
    }
    if (dispatcher)
        dispatcher->setMute(!hasHolders);
}

void ZBrowserMediaItem::produce(IZorvaneFile *file, void *request, CMediaSample *sample)
{
    const int state = initState();
    if (state == 2 || state == 4) {
        ZCoreImageMediaItemBase::produce(file, request, sample);
        return;
    }
    auto *frame = static_cast<MEMORY_IMAGE_INFO *>(request);
    if (!frame)
        return;
    QMutexLocker locker(&m_frameLock);
    if (!m_segment)
        return;
    // A whole frame is asked of PageHost once until it has come; the request leaves this thread
    // through the dispatcher's queued signal.
    if (frame->refresh && m_frameDispatcher && !m_wholePending.exchange(true))
        m_frameDispatcher->wholeImage();
    const ZPageSegment::Frame read = m_segment->read();
    if (read.kind != ZPageSegment::Frame::Copied && read.kind != ZPageSegment::Frame::Direct)
        return;
    frame->timestamp = 0;
    frame->duration = 0;
    frame->endOfStream = 0;
    frame->width = read.width;
    frame->height = read.height;
    frame->rowSize = read.stride;
    frame->colorType = hasAlpha() ? CDT_BGRA : CDT_BGR0;
    frame->changedLeft = frame->changedTop = frame->changedRight = frame->changedBottom = 0;
    frame->pixels = read.pixels;
    if (read.kind == ZPageSegment::Frame::Direct) {
        if (read.rect == QRect(0, 0, read.width, read.height))
            m_wholePending.store(false);
        frame->changedLeft = read.rect.left();
        frame->changedTop = read.rect.top();
        frame->changedRight = read.rect.left() + read.rect.width();
        frame->changedBottom = read.rect.top() + read.rect.height();
    }
}

void registerBrowserKind()
{
    ZMediaKindInfo kind = ZMediaKindInfo::plain(
        MT_WebPage, QT_TRANSLATE_NOOP("ZMediaManager", "网页"), QT_TRANSLATE_NOOP("ZMediaItemBase", "浏览器"),
        ZMediaKindInfo::Replaceable | ZMediaKindInfo::TakesDrops | ZMediaKindInfo::ScreenPlaceable |
            ZMediaKindInfo::MovingPicture | ZMediaKindInfo::NoVideoInfo | ZMediaKindInfo::NoNaturalEnd |
            ZMediaKindInfo::InMediaLibrary | ZMediaKindInfo::NoDuration | ZMediaKindInfo::BatchDrop |
            ZMediaKindInfo::ProjectCover | ZMediaKindInfo::PlanSound | ZMediaKindInfo::PictureModeStill |
            ZMediaKindInfo::LibrarySettings | ZMediaKindInfo::AspectChoice | ZMediaKindInfo::ProgressWide);
    kind.thumbnail = QStringLiteral("icon_webset.png");
    kind.mediaItem = &ZBrowserMediaItem::createFromPack;
    ZMediaKinds::registerKind(kind);
}
