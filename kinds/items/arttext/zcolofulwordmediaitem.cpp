#include "kinds/items/arttext/zcolofulwordmediaitem.h"
#include "kinds/items/zkindsitemsinit.h"

#include <QDataStream>
#include <QMutexLocker>

#include "kinds/items/arttext/zcolorfulword.h"
#include "base/core/zdatapack.h"
#include "base/core/zglobalinitializer.h"
#include "model/media/zkindpack.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmediakindinfo.h"
#include "kinds/items/arttext/cmdaddcolorfulword.h"

ZColofulWordMediaItem::ZColofulWordMediaItem(int mediaType, const QString &guid, const QString &name, QObject *parent)
    : ZGeneratedImageMediaItemBase(mediaType, guid, name, parent), m_renderer(new ColorfulWord::ZColorfulWord)
{
    m_renderer->setAnimationIndex(-1);
    m_renderer->play();
    m_settings = m_renderer->param();
    setFramePause(0);
    setMimeText(QStringLiteral("zmedia/colorfulWord"));
    setIconPath(QStringLiteral(":/mediaitem/Resources/mediaItem/icon_huancaizi.png"));
    setColor(QColor(QStringLiteral("#4a6e6e")));
    setGeneratedDuration(60000);
    info().duration = 60000;
    deriveFromSettings();
    keepStateInProject();
}

ZColofulWordMediaItem::~ZColofulWordMediaItem() = default;

ZColofulWordMediaItem *ZColofulWordMediaItem::create(const QString &guid, ZMediaGroup *group)
{
    auto *item = new ZColofulWordMediaItem(MT_ArtText, guid, ZMediaItemBase::typeName(MT_ArtText));
    if (group)
        group->addChild(item, -1, false);
    return item;
}

ZMediaItemBase *ZColofulWordMediaItem::fromPack(ZDataPack pack)
{
    return ZKindPack::namedFromPack<ZColofulWordMediaItem>(pack);
}

ColorfulWord::ZColorfulWordParam ZColofulWordMediaItem::settings() const
{
    QMutexLocker lock(&settingsLock());
    return m_settings;
}

bool ZColofulWordMediaItem::settingsChanged() const
{
    QMutexLocker lock(&settingsLock());
    return m_settingsChanged;
}

void ZColofulWordMediaItem::markChanged()
{
    QMutexLocker lock(&settingsLock());
    m_settingsChanged = true;
}

void ZColofulWordMediaItem::applySettings(const ColorfulWord::ZColorfulWordParam &settings)
{
    {
        QMutexLocker lock(&settingsLock());
        m_settings = settings;
        m_settings.size = ColorfulWord::ZColorfulWordParam::boundedSize(settings.size);
        m_settingsChanged = true;
    }
    deriveFromSettings();
}

void ZColofulWordMediaItem::deriveFromSettings()
{
    const ColorfulWord::ZColorfulWordParam look = settings();
    info().width = look.size.width();
    info().height = look.size.height();
    info().name = look.derivedName();
}

const QImage &ZColofulWordMediaItem::currentImage(IZorvaneFile *file, bool wantsPixels)
{
    Q_UNUSED(file)
    Q_UNUSED(wantsPixels)
    bool changed = false;
    ColorfulWord::ZColorfulWordParam look;
    {
        QMutexLocker lock(&settingsLock());
        changed = m_settingsChanged;
        if (changed) {
            look = m_settings;
            m_settingsChanged = false;
        }
    }
    if (changed)
        m_renderer->setParam(look);
    m_renderer->update();
    const QImage frame = m_renderer->image().convertToFormat(QImage::Format_ARGB32);
    QMutexLocker lock(&m_servedLock);
    m_served = frame;
    return m_served;
}

QImage ZColofulWordMediaItem::drawPicture() const
{
    QMutexLocker lock(&m_servedLock);
    return m_served;
}

QByteArray ZColofulWordMediaItem::serializedState() const
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream << settings();
    return bytes;
}

void ZColofulWordMediaItem::restoreSerializedState(const QByteArray &state)
{
    ColorfulWord::ZColorfulWordParam look;
    QDataStream stream(state);
    bool textureRefused = false;
    if (!ColorfulWord::readParam(stream, look, &textureRefused))
        return;
    if (textureRefused)
        ColorfulWord::logRefusedTexture(look);
    {
        QMutexLocker lock(&settingsLock());
        m_settings = look;
        m_settings.size = ColorfulWord::ZColorfulWordParam::boundedSize(look.size);
        m_settingsChanged = true;
    }
    const ColorfulWord::ZColorfulWordParam taken = settings();
    info().width = taken.size.width();
    info().height = taken.size.height();
}

void ZColofulWordMediaItem::updateFromPack(const ZDataPack &pack)
{
    ZKindPack::takeName(*this, pack);
}

void registerColorfulWordKind()
{
    ZMediaKindInfo kind = ZMediaKindInfo::plain(
        MT_ArtText, QT_TRANSLATE_NOOP("ZMediaManager", "幻彩字"), QT_TRANSLATE_NOOP("ZMediaItemBase", "幻彩字"),
        ZMediaKindInfo::Editable | ZMediaKindInfo::Generated | ZMediaKindInfo::Overlay | ZMediaKindInfo::KeepsAspect |
            ZMediaKindInfo::NoVideoInfo | ZMediaKindInfo::NoNaturalEnd | ZMediaKindInfo::NoDuration |
            ZMediaKindInfo::LibraryEdit | ZMediaKindInfo::LibraryEditEntry | ZMediaKindInfo::AspectChoice |
            ZMediaKindInfo::NoSoundOutput);
    kind.icon = QStringLiteral(":/mediaitem/Resources/mediaItem/icon_huancaizi.png");
    kind.thumbnail = QStringLiteral("icon_huancaizi.png");
    kind.entranceIcon = QStringLiteral(":/mediaitem/Resources/mediaItem/icon_huancaizi.png");
    kind.tileColour = QColor(QStringLiteral("#4a6e6e"));
    kind.mediaItem = &ZColofulWordMediaItem::fromPack;
    kind.addCommand = ZMediaKindInfo::addCommandOf<CmdImpl::Media::AddColorfulWord>();
    kind.entrancePlace = 8;
    ZMediaKinds::registerKind(kind);
}
