#include "kinds/items/subtitle/zsubtitlemediaitem.h"
#include "kinds/items/zkindsitemsinit.h"

#include <QLineF>
#include <QMutexLocker>
#include <QThread>

#include "engine/core/izorvaneeffectinstance.h"
#include "engine/core/izorvanefile.h"
#include "base/core/zglobalinitializer.h"
#include "model/media/zkindpack.h"
#include "model/media/zmediagroup.h"
#include "base/core/zpointrect.h"
#include "model/show/zprogramfileitembase.h"
#include "model/effects/zrendereffectobj.h"
#include "model/rects/zrenderrectbase.h"
#include "model/media/ztextimagemaker.h"
#include "model/media/zmediakindinfo.h"

namespace zsubtitlemediaitem {
// Pause per frame request: the picture changes only with the settings
constexpr int FramePauseMs = 40;
constexpr int MaxAreaSide = 16384;

double sideLength(const PointD &a, const PointD &b)
{
    return QLineF(a.x, a.y, b.x, b.y).length();
}
} // namespace zsubtitlemediaitem

ZSubtitleMediaItem::ZSubtitleMediaItem(int mediaType, const QString &guid, const QString &name, QObject *parent)
    : ZGeneratedImageMediaItemBase(mediaType, guid, name, parent), m_maker(new ZTextImageMaker(this))
{
    setMimeText(QStringLiteral("zmedia/subtitle"));
    setIconPath(QStringLiteral(":/mediaitem/Resources/mediaItem/icon_txt.png"));
    setColor(QColor(11, 195, 117, 255));
    info().aspect = 1.0f;
    setFramePause(0);
    // An engine object given back: its pictures go once it is closed (its thread may be copying
    // the last one until then), the preview scrolls from the start again
    setReleaseHook([this](IZorvaneMedia *core) {
        auto *file = dynamic_cast<IZorvaneFile *>(core);
        deleteCoreMedia(core);
        {
            QMutexLocker lock(&m_servedLock);
            m_served.erase(file);
        }
        updateHasHolders();
        m_maker->resetScroll();
    });
}

ZSubtitleMediaItem::~ZSubtitleMediaItem()
{
    if (hasAnyCore())
        ZCoreMediaCreator::releaseAllCores();
}

ZSubtitleMediaItem *ZSubtitleMediaItem::create(const QString &guid, const st_SubtitleMediaStru &settings,
                                               ZMediaGroup *group)
{
    // Named after its text when the settings name none
    QString name = settings.name.isEmpty() ? nameOfText(settings.text, 25) : settings.name;
    if (name.size() > 25)
        name = name.left(25) + QStringLiteral("...");
    auto *item = new ZSubtitleMediaItem(MT_Subtitle, guid, name);
    item->takeSettings(settings);
    const QSize area = areaSize(item->settings(), item->textSize());
    item->info().width = area.width();
    item->info().height = area.height();
    if (group)
        group->addChild(item, -1, false);
    return item;
}

ZMediaItemBase *ZSubtitleMediaItem::fromPack(ZDataPack pack)
{
    const st_SubtitleMediaStru record = ZKindPack::read<st_SubtitleMediaStru>(pack);
    return create(record.resourceid, record, nullptr);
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
    held.areaWidth = qBound(0, settings.areaWidth, zsubtitlemediaitem::MaxAreaSide);
    held.areaHeight = qBound(0, settings.areaHeight, zsubtitlemediaitem::MaxAreaSide);
    held.foldSize = qBound(0, settings.foldSize, zsubtitlemediaitem::MaxAreaSide);
    static_cast<st_MediaInfoStru &>(held) = st_MediaInfoStru();
    st_SubtitleMediaStru drawn = held;
    drawn.text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    m_maker->setSubtitleStru(drawn, true);
    if (held.displayMode == 0) {
        // The area of a text without one is the text's own
        const QSize text = m_maker->textSize();
        held.areaWidth = text.width();
        held.areaHeight = text.height();
    }
    {
        QMutexLocker lock(&settingsLock());
        m_settings = held;
    }
    // The next frame request of every engine object pushes the new picture
    ++m_version;
}

void ZSubtitleMediaItem::applySettings(const st_SubtitleMediaStru &settings)
{
    takeSettings(settings);
    // The setting command announces the change (1605) once the settings are in
    rename(nameOfText(settings.text, 24), false);
    applyToHolders();
}

QSize ZSubtitleMediaItem::areaSize(const st_SubtitleMediaStru &settings, const QSize &text)
{
    return settings.displayMode == 1 ? QSize(settings.areaWidth, settings.areaHeight) : text;
}

QSize ZSubtitleMediaItem::scrollTarget(const st_SubtitleMediaStru &settings, const QSize &text)
{
    const QSize area = areaSize(settings, text);
    if (!settings.fold)
        return area;
    // Rows of the fold length; an area not wider than it stays as it is
    return ZTextImageMaker::stripSize(area, settings.foldSize, 2);
}

void ZSubtitleMediaItem::applyToHolders()
{
    const st_SubtitleMediaStru record = settings();
    const QSize area = areaSize(record, textSize());
    info().width = area.width();
    info().height = area.height();
    const QSize shown = record.fold ? ZTextImageMaker::stripSize(area, record.foldSize, 2) : area;
    for (ZProgramFileItemBase *file : programFileHolders()) {
        for (ZRenderRectBase *rect : file->getRenderRectList()) {
            PointRect &destination = rect->dstRect();
            const double width = zsubtitlemediaitem::sideLength(destination.pt[0], destination.pt[1]);
            const double height = zsubtitlemediaitem::sideLength(destination.pt[0], destination.pt[2]);
            if (width < shown.width() || height < shown.height())
                destination = pointRectMakeRotated(destination.pt[0], rect->angle(), float(shown.width()),
                                                   float(shown.height()));
            rect->srcRect() = PointRect{};
            rect->update(true);
            if (ZRenderEffectObj *effect = rect->renderEffectObj(ScrollEffectType))
                updateScrollEffect(effect);
        }
        file->setSourceSize(shown.width(), shown.height());
        file->setName(name());
    }
}

QImage ZSubtitleMediaItem::drawPicture() const
{
    return m_maker->textImage();
}

QSize ZSubtitleMediaItem::textSize() const
{
    return m_maker->textSize();
}

bool ZSubtitleMediaItem::isScrolling() const
{
    return settings().scrollDirection != 0;
}

int ZSubtitleMediaItem::alignmentNumber(int flag, bool vertical)
{
    if (vertical)
        return flag == 0x20 ? 1 : flag == 0x80 ? 2 : flag == 0x40 ? 3 : 0;
    return flag == 1 ? 1 : flag == 4 ? 2 : flag == 2 ? 3 : 0;
}

quint32 ZSubtitleMediaItem::colourValue(const QColor &colour)
{
    const QColor c = colour.isValid() ? colour : QColor(0, 0, 0, 255);
    return (quint32(c.alpha()) << 24) | (quint32(c.red()) << 16) | (quint32(c.green()) << 8) | quint32(c.blue());
}

ZRenderEffectObj *ZSubtitleMediaItem::makeScrollEffect() const
{
    const RenderEffectParams params{{QStringLiteral("dstTexBackColor"), 5, 0.5},
                                    {QStringLiteral("speed"), 2, 1},
                                    {QStringLiteral("srcTexTotalWidth"), 2, 1920},
                                    {QStringLiteral("srcTexPerHeight"), 2, 1080},
                                    {QStringLiteral("dstTexPerHeight"), 2, 1920},
                                    {QStringLiteral("dstTexTotalWidth"), 2, 1080},
                                    {QStringLiteral("horAlignment"), 2, 2},
                                    {QStringLiteral("verAlignment"), 2, 2},
                                    {QStringLiteral("scrollType"), 2, 0},
                                    {QStringLiteral("srcTexInterval"), 2, 0}};
    auto *effect = new ZRenderEffectObj(EffectCatalogueEntry(ScrollEffectType, QString(), tr("字幕滚动"),
                                                             QStringLiteral("ScrollText"), params));
    updateScrollEffect(effect);
    return effect;
}

void ZSubtitleMediaItem::updateScrollEffect(ZRenderEffectObj *effect) const
{
    if (!effect || effect->type() != ScrollEffectType)
        return;
    const st_SubtitleMediaStru record = settings();
    const QSize text = textSize();
    const QSize area = areaSize(record, text);
    const QSize target = scrollTarget(record, text);
    if (IZorvaneEffectInstance *instance = effect->effCore())
        instance->SetOutputSize(target.width(), target.height());
    effect->setParams(RenderEffectParams{{QStringLiteral("dstTexBackColor"), 5, colourValue(record.bkColor)},
                                         {QStringLiteral("speed"), 2, record.scrollSpeed},
                                         {QStringLiteral("srcTexTotalWidth"), 2, text.width()},
                                         {QStringLiteral("srcTexPerHeight"), 2, text.height()},
                                         {QStringLiteral("dstTexPerHeight"), 2, area.height()},
                                         {QStringLiteral("dstTexTotalWidth"), 2, area.width()},
                                         {QStringLiteral("horAlignment"), 2, alignmentNumber(record.align, false)},
                                         {QStringLiteral("verAlignment"), 2, alignmentNumber(record.valign, true)},
                                         {QStringLiteral("scrollType"), 2, record.scrollDirection},
                                         {QStringLiteral("srcTexInterval"), 2, record.scrollSpace}},
                      true);
}

long ZSubtitleMediaItem::openCore(IZorvaneMedia *core)
{
    auto *file = dynamic_cast<IZorvaneFile *>(core);
    if (!file)
        return 1;
    const QSize strips = ZTextImageMaker::stripSize(textSize(), StripLength, 2);
    {
        // Drawn anew at its next request; the picture stays until then, as the engine may still
        // be copying it
        QMutexLocker lock(&m_servedLock);
        if (auto known = m_served.find(file); known != m_served.end())
            known->second.first = -1;
    }
    const std::u16string title = name().toStdU16String();
    const HRESULT chosen = file->OpenMemoryImage(title.c_str(), strips.width(), strips.height(), 1, 0);
    return chosen < 0 ? long(chosen) : openChosenSource(file);
}

const QImage &ZSubtitleMediaItem::currentImage(IZorvaneFile *file, bool wantsPixels)
{
    Q_UNUSED(wantsPixels)
    static const QImage none;
    QThread::msleep(zsubtitlemediaitem::FramePauseMs);
    const int version = m_version.load();
    QMutexLocker lock(&m_servedLock);
    auto known = m_served.find(file);
    // An object opened again for a further holder has lost the picture it was served
    if (known != m_served.end() && known->second.first == version && !wholePictureWanted())
        return none;
    const TextImageData strips = m_maker->textStrips(StripLength);
    if (strips.isEmpty())
        return none;
    const QSize size = strips.size;
    QImage picture = QImage(reinterpret_cast<const uchar *>(strips.pixels.get()), size.width(), size.height(),
                            size.width() * 4, QImage::Format_ARGB32)
                         .copy();
    std::pair<int, QImage> &served = m_served[file];
    served = {version, picture};
    return served.second;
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

void registerSubtitleKind()
{
    using namespace zsubtitlemediaitem;
    ZMediaKindInfo kind = ZMediaKindInfo::plain(
        MT_Subtitle, QT_TRANSLATE_NOOP("ZMediaManager", "字幕"), QT_TRANSLATE_NOOP("ZMediaItemBase", "字幕文件"),
        ZMediaKindInfo::Editable | ZMediaKindInfo::Generated | ZMediaKindInfo::Overlay | ZMediaKindInfo::KeepsAspect |
            ZMediaKindInfo::NoVideoInfo | ZMediaKindInfo::NoNaturalEnd | ZMediaKindInfo::InMediaLibrary |
            ZMediaKindInfo::NoDuration | ZMediaKindInfo::LibraryEdit | ZMediaKindInfo::LibraryEditEntry |
            ZMediaKindInfo::AspectChoice | ZMediaKindInfo::NoSoundOutput);
    kind.icon = QStringLiteral(":/mediaitem/Resources/mediaItem/icon_txt_bokong.png");
    kind.thumbnail = QStringLiteral("icon_txt_bokong.png");
    kind.record = [] { return QSharedPointer<st_MediaInfoStru>(new st_SubtitleMediaStru); };
    kind.mediaItem = &ZSubtitleMediaItem::fromPack;
    ZMediaKinds::registerKind(kind);
}

void ZSubtitleMediaItem::prepareProgramRect(ZRenderRectBase *rect) const
{
    rect->addRenderEffectObj(makeScrollEffect());
    rect->setRenderEffectEnabled(ScrollEffectType, true);
}
