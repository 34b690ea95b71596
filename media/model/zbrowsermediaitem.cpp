#include "zbrowsermediaitem.h"

#include "zdatapack.h"
#include "zglobalinitializer.h"
#include "zmediagroup.h"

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

bool ZBrowserMediaItem::initMedia()
{
    info().excp = tr("网页播放程序不可用");
    setInitState(4);
    return true;
}

namespace zbrowsermediaitem {
[[maybe_unused]] const bool registered =
    ZGlobalInitializer::registerMediaItemCreator(0x1000, &ZBrowserMediaItem::createFromPack);
} // namespace zbrowsermediaitem
