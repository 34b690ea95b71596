#include "kinds/items/simclock/zsimulateclockmediaitem.h"
#include "kinds/items/zkindsitemsinit.h"

#include <QPainter>

#include "kinds/items/simclock/simulateclock.h"
#include "base/core/zdatapack.h"
#include "base/core/zglobalinitializer.h"
#include "model/media/zkindpack.h"
#include "model/media/zmediagroup.h"
#include "base/core/zshowclock.h"
#include "model/media/zmediakindinfo.h"
#include "kinds/items/simclock/cmdaddsimclock.h"

namespace zsimulateclockmediaitem {
constexpr int FaceSide = 800;
constexpr int RedrawMs = 500;
} // namespace zsimulateclockmediaitem

ZSimulateClockMediaItem::ZSimulateClockMediaItem(int mediaType, const QString &guid, const QString &name,
                                                 QObject *parent)
    : ZGeneratedImageMediaItemBase(mediaType, guid, name, parent)
{
    using namespace zsimulateclockmediaitem;
    // The request loop only looks at the mark between the ticks
    setFramePause(40);
    setMimeText(QStringLiteral("zmedia/simulateClock"));
    setIconPath(QStringLiteral(":/mediaitem/Resources/mediaItem/icon_clock.png"));
    setColor(QColor(161, 153, 122, 255));
    setGeneratedDuration(60000);
    info().width = FaceSide;
    info().height = FaceSide;
    setInitState(3);
    m_timer.setInterval(RedrawMs);
    connect(&m_timer, &QTimer::timeout, this, [this] { m_redraw = true; });
    m_timer.start();
}

ZSimulateClockMediaItem::~ZSimulateClockMediaItem() = default;

ZSimulateClockMediaItem *ZSimulateClockMediaItem::create(const QString &guid, ZMediaGroup *group)
{
    auto *item = new ZSimulateClockMediaItem(MT_AnalogueClock, guid, ZMediaItemBase::typeName(MT_AnalogueClock));
    if (group)
        group->addChild(item, -1, false);
    return item;
}

st_SimulateClockMediaStru::_SimulateClockInfo ZSimulateClockMediaItem::settings() const
{
    QMutexLocker lock(&settingsLock());
    return m_look;
}

void ZSimulateClockMediaItem::applySettings(const st_SimulateClockMediaStru::_SimulateClockInfo &settings)
{
    QMutexLocker lock(&settingsLock());
    m_look = settings;
}

int ZSimulateClockMediaItem::colorNumber(const QColor &colour)
{
    return int(colour.rgba());
}

QColor ZSimulateClockMediaItem::numberColor(int number)
{
    const auto bits = quint32(number);
    return QColor(int((bits >> 16) & 0xff), int((bits >> 8) & 0xff), int(bits & 0xff), int((bits >> 24) & 0xff));
}

void ZSimulateClockMediaItem::applyLookFromPack(const ZDataPack &pack)
{
    const auto text = [&pack](const char *key) { return pack.value(QLatin1String(key)).toString(); };
    const auto number = [&](const char *key) { return text(key).toInt(); };
    st_SimulateClockMediaStru::_SimulateClockInfo look;
    look.font.setFamily(text("s_family"));
    if (number("s_pointSize") > 0)
        look.font.setPointSize(number("s_pointSize"));
    const int fontState = number("s_fontState");
    look.font.setBold(fontState & 1);
    look.font.setItalic(fontState & 2);
    look.font.setUnderline(fontState & 4);
    look.fontColor = numberColor(number("s_fontColor"));
    look.backColor = numberColor(number("s_backColor"));
    look.fixedText = text("s_fixedText");
    look.hourHandColor = numberColor(number("s_hourHandColor"));
    look.minuteHandColor = numberColor(number("s_minuteHandColor"));
    look.minutePointColor = numberColor(number("s_minutePointColor"));
    look.secondHandColor = numberColor(number("s_secondHandColor"));
    look.secondPointColor = numberColor(number("s_secondPointColor"));
    look.state = number("s_state");
    applySettings(look);
    const QString name = text("name");
    if (!name.isEmpty() && name != this->name())
        rename(name, true);
}

QImage ZSimulateClockMediaItem::drawPicture() const
{
    using namespace zsimulateclockmediaitem;
    const st_SimulateClockMediaStru::_SimulateClockInfo look = settings();
    QImage face(FaceSide, FaceSide, QImage::Format_ARGB32_Premultiplied);
    face.fill(0);
    QPainter painter(&face);
    SimulateClock::paintClock(painter, look, ZShowClock::now());
    return face;
}

bool ZSimulateClockMediaItem::needsDrawing()
{
    return m_redraw.exchange(false);
}

ZMediaItemBase *ZSimulateClockMediaItem::fromPack(ZDataPack pack)
{
    auto *item = create(pack.value(QStringLiteral("resourceid")).toString(), nullptr);
    item->applyLookFromPack(pack);
    return item;
}

void ZSimulateClockMediaItem::writePack(ZDataPack &pack)
{
    ZGeneratedImageMediaItemBase::writePack(pack);
    const st_SimulateClockMediaStru::_SimulateClockInfo look = settings();
    const int fontState = (look.font.bold() ? 1 : 0) | (look.font.italic() ? 2 : 0) | (look.font.underline() ? 4 : 0);
    const auto number = [](const QColor &colour) { return QString::number(colorNumber(colour)); };
    pack.setValue(QStringLiteral("s_family"), look.font.family());
    pack.setValue(QStringLiteral("s_pointSize"), QString::number(look.font.pointSize()));
    pack.setValue(QStringLiteral("s_fontState"), QString::number(fontState));
    pack.setValue(QStringLiteral("s_fontColor"), number(look.fontColor));
    pack.setValue(QStringLiteral("s_backColor"), number(look.backColor));
    pack.setValue(QStringLiteral("s_fixedText"), look.fixedText);
    pack.setValue(QStringLiteral("s_hourHandColor"), number(look.hourHandColor));
    pack.setValue(QStringLiteral("s_minuteHandColor"), number(look.minuteHandColor));
    pack.setValue(QStringLiteral("s_minutePointColor"), number(look.minutePointColor));
    pack.setValue(QStringLiteral("s_secondHandColor"), number(look.secondHandColor));
    pack.setValue(QStringLiteral("s_secondPointColor"), number(look.secondPointColor));
    pack.setValue(QStringLiteral("s_state"), QString::number(look.state));
}

void ZSimulateClockMediaItem::updateFromPack(const ZDataPack &pack)
{
    if (ZKindPack::differs(*this, pack))
        applyLookFromPack(pack);
}

void registerSimulateClockKind()
{
    using namespace zsimulateclockmediaitem;
    ZMediaKindInfo kind = ZMediaKindInfo::plain(MT_AnalogueClock, QT_TRANSLATE_NOOP("ZMediaManager", "模拟时钟"),
                                                QT_TRANSLATE_NOOP("ZMediaItemBase", "模拟时钟"),
                                                ZMediaKindInfo::Editable | ZMediaKindInfo::Generated |
                                                    ZMediaKindInfo::Overlay | ZMediaKindInfo::KeepsAspect |
                                                    ZMediaKindInfo::NoNaturalEnd | ZMediaKindInfo::InMediaLibrary |
                                                    ZMediaKindInfo::NoDuration | ZMediaKindInfo::LibraryEdit |
                                                    ZMediaKindInfo::LibraryEditEntry | ZMediaKindInfo::AspectChoice |
                                                    ZMediaKindInfo::NoSoundOutput);
    kind.icon = QStringLiteral(":/mediaitem/Resources/mediaItem/icon_clockda.png");
    kind.thumbnail = QStringLiteral("icon_clockda.png");
    kind.entranceIcon = QStringLiteral(":/mediaitem/Resources/mediaItem/icon_clock.png");
    kind.mediaItem = &ZSimulateClockMediaItem::fromPack;
    kind.addCommand = ZMediaKindInfo::addCommandOf<CmdImpl::Media::AddSimClock>();
    kind.entrancePlace = 2;
    ZMediaKinds::registerKind(kind);
}
