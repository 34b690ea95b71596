#include "zbrowsermediaitem.h"

#include <QMutexLocker>
#include <QPainter>
#include <QPixmap>

#include "zbrowsertransfer.h"
#include "zdatapack.h"
#include "zglobalinitializer.h"
#include "zmediagroup.h"
#include "zmedialog.h"
#include "zmsgengine.h"
#include "zofficeserver.h"
#include "zpagesegment.h"

namespace zbrowsermediaitem {
// A page finished loading (the item)
constexpr int MsgPageLoaded = 2607;
} // namespace zbrowsermediaitem

ZBrowserMediaItem::ZBrowserMediaItem(const QString &guid, const BrowserParams &params)
    : ZCoreImageMediaItemBase(0x1000, guid, tr("必应")), m_params(params)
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
    pack = ZDataPack();
    params.key = guid;
    auto *item = new ZBrowserMediaItem(guid, params);
    item->rename(name, false);
    return item;
}

void ZBrowserMediaItem::applyBrowserParams(const BrowserParams &params)
{
    m_params.url = params.url;
    m_params.urls = params.urls;
    m_params.fullScreen = params.fullScreen;
    m_params.windowRect = params.windowRect;
    m_params.pageSize = params.pageSize;
    m_params.hidden = true;
    info().path = m_params.url;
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
    if (own == pack)
        return;
    setPath(pack.value(QStringLiteral("path")).toString());
    rename(pack.value(QStringLiteral("name")).toString(), true);
    BrowserParams params = BrowserParams::fromBase64(pack.value(QStringLiteral("browserStream")).toString());
    params.key = pack.value(QStringLiteral("resourceid")).toString();
    applyBrowserParams(params);
}

void ZBrowserMediaItem::setPath(const QString &path)
{
    m_params.url = path;
    info().path = path;
}

ZBrowserMediaItem::~ZBrowserMediaItem()
{
    if (m_dispatcher)
        m_dispatcher->quit();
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
    m_dispatcher->connectOutcome(this, [this](int result, const QString &text) { onTransDone(result, text); });
    connect(m_dispatcher.data(), &ZBrowserDispacher::loadFinished, this, &ZBrowserMediaItem::onLoadFinished);
}

void ZBrowserMediaItem::onTransDone(int result, const QString &text)
{
    if (result != 0) {
        info().excp = text;
        logMediaWarning("ZBrowserMediaItem", QStringLiteral("%1: %2").arg(m_params.url, text));
        setInitState(4);
        return;
    }
    // "<width>X<height>X<window>": the frames' size.
    const QStringList parts = text.split(QLatin1Char('X'));
    const int width = parts.value(0).toInt();
    const int height = parts.value(1).toInt();
    if (width > 0 && height > 0) {
        info().width = width;
        info().height = height;
    }
    auto segment = std::make_unique<ZPageSegment>(m_params.key);
    if (!segment->attach()) {
        info().excp = QStringLiteral("attach shared memory failed!");
        setInitState(4);
        return;
    }
    {
        QMutexLocker locker(&m_frameLock);
        m_segment = std::move(segment);
    }
    setInitState(3);
}

void ZBrowserMediaItem::onLoadFinished(const QString &title, const QImage &image, const QString &url)
{
    if (!title.isEmpty())
        rename(title, true);
    if (!url.isEmpty())
        setPath(url);
    if (!image.isNull())
        setThumbnail(QPixmap::fromImage(image), true);
    // Remote control tells its tablet the address the page now shows
    ZMsgEngine::instance()->postData(zbrowsermediaitem::MsgPageLoaded, static_cast<QObject *>(this), true);
}

const QImage &ZBrowserMediaItem::currentImage(IZorvaneFile *file, bool wantsPixels)
{
    Q_UNUSED(file)
    Q_UNUSED(wantsPixels)
    static const QImage none;
    QMutexLocker locker(&m_frameLock);
    if (!m_segment)
        return none;
    const ZPageSegment::Frame frame = m_segment->read();
    if (frame.kind != ZPageSegment::Frame::Copied && frame.kind != ZPageSegment::Frame::Direct)
        return none;
    const QSize size(frame.width, frame.height);
    const QImage part(frame.pixels, frame.rect.width(), frame.rect.height(), frame.stride, QImage::Format_ARGB32);
    if (frame.rect == QRect(QPoint(0, 0), size) || m_frame.size() != size) {
        // A whole frame; a region of a frame of another size starts from a clear one.
        if (m_frame.size() != size) {
            m_frame = QImage(size, QImage::Format_ARGB32);
            m_frame.fill(Qt::transparent);
        }
        if (frame.rect == QRect(QPoint(0, 0), size)) {
            m_frame = part.copy();
            m_handed = m_frame;
            return m_handed;
        }
    }
    QPainter painter(&m_frame);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(frame.rect.topLeft(), part);
    painter.end();
    m_handed = m_frame;
    return m_handed;
}

namespace zbrowsermediaitem {
[[maybe_unused]] const bool registered =
    ZGlobalInitializer::registerMediaItemCreator(0x1000, &ZBrowserMediaItem::createFromPack);
} // namespace zbrowsermediaitem
