#include "kinds/items/screenshot/zscreenshotmediaitem.h"
#include "kinds/items/zkindsitemsinit.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>

#include "kinds/items/screenshot/cmdscreenshotssetting.h"
#include "base/core/zcommandmanager.h"
#include "base/core/zmessages.h"
#include "base/core/zpointrect.h"
#include "model/show/zprogramfileitembase.h"
#include "model/rects/zrenderrectbase.h"
#include "model/stage/zscreendetector.h"

#include "base/core/zglobalinitializer.h"
#include "base/core/zmessageids.h"
#include "model/media/zmediamanager.h"
#include "model/media/zkindpack.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmediakindinfo.h"
#include "model/media/zmediatypes.h"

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
    item->watchScreens();
    if (group)
        group->addChild(item, -1, false);
    return item;
}

st_ScreenShotMediaStru ZScreenShotMediaItem::settings() const
{
    st_ScreenShotMediaStru record = m_settings;
    static_cast<st_MediaInfoStru &>(record) = info();
    return record;
}

void ZScreenShotMediaItem::watchScreens()
{
    if (QScreen *screen = QGuiApplication::screens().value(m_settings.screenIndex))
        m_screenSize = screen->size();
    if (ZScreenDetector *detector = ZScreenDetector::instance())
        connect(detector, &ZScreenDetector::screenSizeChanged, this, &ZScreenShotMediaItem::onScreenSizeChanged);
}

void ZScreenShotMediaItem::applyCapture(const st_ScreenShotMediaStru &settings)
{
    m_settings.captureRect = settings.captureRect;
    m_settings.screenIndex = settings.screenIndex;
    m_settings.fullScreen = settings.fullScreen;
    if (QScreen *screen = QGuiApplication::screens().value(m_settings.screenIndex))
        m_screenSize = screen->size();
    reopenCapture();
}

void ZScreenShotMediaItem::reopenCapture()
{
    info().width = m_settings.captureRect.width();
    info().height = m_settings.captureRect.height();
    ++m_recaptures;
    for (IZorvaneMedia *core : cores()) {
        if (auto *file = dynamic_cast<IZorvaneFile *>(core))
            file->Close();
        openCore(core);
    }
    const int width = info().width;
    const int height = info().height;
    for (ZProgramFileItemBase *file : programFileHolders()) {
        file->setSourceSize(width, height);
        if (ZRenderRectBase *rect = file->renderRect()) {
            rect->srcRect() = pointRectMakeRotated(PointD{0, 0}, 0, float(width), float(height));
            rect->info().size = QSize(width, height);
            rect->update(true);
        }
        // The file item's properties changed
        zmsg::post<ZMsg::ProgramFileChanged>(file, qint64(512), false);
    }
}

void ZScreenShotMediaItem::onScreenSizeChanged(QScreen *screen, int width, int height)
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    if (!screen || screens.indexOf(screen) != m_settings.screenIndex || width <= 0 || height <= 0)
        return;
    const QSize before = m_screenSize;
    m_screenSize = QSize(width, height);
    if (before == m_screenSize)
        return;
    QRect &region = m_settings.captureRect;
    if (m_settings.fullScreen || !before.isValid() || before.isEmpty()) {
        region = QRect(0, 0, width, height);
    } else {
        // A part keeps its place and share of the screen
        const auto across = [&](int x) { return int(qint64(x) * width / before.width()); };
        const auto down = [&](int y) { return int(qint64(y) * height / before.height()); };
        const int left = across(region.left());
        const int top = down(region.top());
        region = QRect(left, top, across(region.left() + region.width()) - left,
                       down(region.top() + region.height()) - top);
    }
    reopenCapture();
}

QString ZScreenShotMediaItem::defaultName()
{
    QStringList taken;
    if (ZMediaManager *manager = ZMediaManager::instance()) {
        for (const ZMediaItemBase *item : manager->itemsOfTypes(MT_ScreenCapture))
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
    if (!ZKindPack::differs(*this, pack))
        return;
    ZCMD::ZCommandPtr command(new CmdImpl::Media::ScreenShotsSetting(guid(), ZKindPack::read<st_ScreenShotMediaStru>(pack)));
    command->setFlags(0);
    ZCMD::executeCommand(command);
}

void registerScreenShotKind()
{
    ZMediaKindInfo kind = ZMediaKindInfo::plain(
        MT_ScreenCapture, QT_TRANSLATE_NOOP("ZMediaManager", "截屏"), QT_TRANSLATE_NOOP("ZMediaItemBase", "截屏"),
        ZMediaKindInfo::Replaceable | ZMediaKindInfo::TakesDrops | ZMediaKindInfo::ScreenPlaceable |
            ZMediaKindInfo::MovingPicture | ZMediaKindInfo::NoNaturalEnd | ZMediaKindInfo::InMediaLibrary |
            ZMediaKindInfo::BatchDrop | ZMediaKindInfo::PictureModeStill | ZMediaKindInfo::LibrarySettings |
            ZMediaKindInfo::AspectChoice);
    kind.icon = QStringLiteral(":/mediaitem/Resources/mediaItem/icon_jietusucaida.png");
    kind.thumbnail = QStringLiteral("icon_jietusucaida.png");
    kind.record = [] { return QSharedPointer<st_MediaInfoStru>(new st_ScreenShotMediaStru); };
    kind.mediaItem = &ZScreenShotMediaItem::fromPack;
    ZMediaKinds::registerKind(kind);
}
