#include "kinds/items/http/zhttpmediaitem.h"
#include "kinds/items/zkindsitemsinit.h"

#include <QCoreApplication>
#include <QFileInfo>

#include "base/core/zglobalinitializer.h"
#include "model/media/zkindpack.h"
#include "model/media/zmediagroup.h"
#include "base/toolkit/dialogs/ztipdlg.h"
#include "model/media/zmediakindinfo.h"

ZHttpMediaItem::ZHttpMediaItem(int mediaType, const QString &guid, const QString &address, QObject *parent)
    : ZCoreSingleCoreMediaItemBase(mediaType, guid, address, parent)
{
    setMimeText(QStringLiteral("zmedia/http"));
    setIconPath(QStringLiteral(":/mediaitem/Resources/mediaItem/icon_wangluoshipin.png"));
    setColor(QColor(254, 136, 57, 255));
    // The address's last part, as a file path would give it ("http://h/live/" has none)
    info().name = QFileInfo(address).fileName();
    info().path = address;
    info().width = 960;
    info().height = 540;
}

ZHttpMediaItem *ZHttpMediaItem::create(const QString &guid, const QString &address, ZMediaGroup *group)
{
    auto *item = new ZHttpMediaItem(MT_NetworkStream, guid, address);
    if (group)
        group->addChild(item, -1, false);
    return item;
}

bool ZHttpMediaItem::isStreamAddress(const QString &address)
{
    const QString head = address.left(8).toUpper();
    for (const char *prefix : {"HTTP://", "HTTPS://", "RTSP://", "RTMP://"}) {
        if (head.contains(QLatin1String(prefix)))
            return true;
    }
    return false;
}

bool ZHttpMediaItem::checkAddress(const QString &address, QWidget *parent)
{
    if (isStreamAddress(address))
        return true;
    ZTipDlg::warning(parent, QCoreApplication::translate("ZHttpMediaItem", "格式错误"),
                     QCoreApplication::translate("ZHttpMediaItem", "网络媒体链接错误，无法添加！"), ZFrameDialog::Ok);
    return false;
}

ZMediaItemBase *ZHttpMediaItem::fromPack(ZDataPack pack)
{
    const st_MediaInfoStru record = ZKindPack::read<st_MediaInfoStru>(pack);
    auto *item = new ZHttpMediaItem(MT_NetworkStream, record.resourceid, record.path);
    // A name given by the operator stays
    if (!record.name.isEmpty())
        item->info().name = record.name;
    return item;
}

void registerHttpKind()
{
    ZMediaKindInfo kind = ZMediaKindInfo::plain(
        MT_NetworkStream, QT_TRANSLATE_NOOP("ZMediaManager", "网络文件"),
        QT_TRANSLATE_NOOP("ZMediaItemBase", "网络资源"),
        ZMediaKindInfo::Replaceable | ZMediaKindInfo::TakesDrops | ZMediaKindInfo::HasSound |
            ZMediaKindInfo::ScreenPlaceable | ZMediaKindInfo::MovingPicture | ZMediaKindInfo::ShowsFps |
            ZMediaKindInfo::CarriesSound | ZMediaKindInfo::NoNaturalEnd | ZMediaKindInfo::InMediaLibrary |
            ZMediaKindInfo::BatchDrop | ZMediaKindInfo::PlanSound | ZMediaKindInfo::PictureModeStill |
            ZMediaKindInfo::LiveSource | ZMediaKindInfo::AspectChoice);
    kind.icon = QStringLiteral(":/mediaitem/Resources/mediaItem/icon_webvideo_bokong.png");
    kind.thumbnail = QStringLiteral("icon_webvideo_bokong.png");
    kind.mediaItem = &ZHttpMediaItem::fromPack;
    ZMediaKinds::registerKind(kind);
}

void ZHttpMediaItem::deviceWindowOffset(int &column, int &row) const
{
    column = -1;
    row = -1;
    const int width = info().width;
    const int height = info().height;
    if (!(hasSplitParent() || isSplitChild()) || width <= 0 || height <= 0)
        return;
    ZMediaGroup *top = nullptr;
    for (ZMediaNode *node = parentNode() ? parentNode() : static_cast<ZMediaNode *>(splitParent()); node; node = node->parentNode()) {
        if (auto *group = dynamic_cast<ZMediaGroup *>(node))
            top = group;
    }
    if (!top || top->groupType() != 128)
        return;
    const PointRect area = region();
    column = int(double(1920 / width) * double(area.pt[0].x) / 1920.0);
    row = int(double(1080 / height) * double(area.pt[0].y) / 1080.0);
}
