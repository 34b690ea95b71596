#include "kinds/items/clock/zclockmediaitem.h"
#include "kinds/items/zkindsitemsinit.h"

#include <QMutexLocker>

#include "base/core/zglobalinitializer.h"
#include "model/media/zkindpack.h"
#include "base/common/zlunardateconverter.h"
#include "model/media/zmediagroup.h"
#include "kinds/items/numclock/znumclockmediaitem.h"
#include "base/core/zshowclock.h"
#include "kinds/items/clock/zweek.h"
#include "model/media/zmediakindinfo.h"
#include "kinds/items/numclock/cmdaddnumclock.h"

ZClockMediaItem::ZClockMediaItem(int mediaType, const QString &guid, const QString &name, QObject *parent)
    : ZGeneratedImageMediaItemBase(mediaType, guid, name, parent)
{
    setFramePause(200);
    setMimeText(QStringLiteral("zmedia/clock"));
    setIconPath(QStringLiteral(":/mediaitem/Resources/mediaItem/icon_clock2.png"));
    setColor(QColor(118, 188, 177, 255));
    setGeneratedDuration(60000);
    // The first size, from the default font and the text of the moment
    QImage first;
    paintClock(first);
    info().width = m_settings._iWidth;
    info().height = m_settings._iHeight;
}

QSharedPointer<st_MediaInfoStru> ZClockMediaItem::newRecord()
{
    return QSharedPointer<st_MediaInfoStru>(new st_ClockMediaStru);
}

ZMediaItemBase *ZClockMediaItem::fromPack(ZDataPack pack)
{
    const st_ClockMediaStru record = ZKindPack::read<st_ClockMediaStru>(pack);
    auto *item = new ZNumClockMediaItem(MT_Clock, record.resourceid, record.name);
    item->applySettings(record);
    return item;
}

ZClockMediaItem *ZClockMediaItem::create(ZMediaGroup *group, const QString &guid)
{
    auto *item = new ZNumClockMediaItem(MT_Clock, guid, ZMediaItemBase::typeName(MT_Clock));
    item->applySettings(ZNumClockMediaItem::newClockSettings());
    if (group)
        group->addChild(item, -1, false);
    return item;
}

st_ClockMediaStru ZClockMediaItem::settings() const
{
    QMutexLocker lock(&settingsLock());
    return m_settings;
}

void ZClockMediaItem::applySettings(const st_ClockMediaStru &settings)
{
    {
        QMutexLocker lock(&settingsLock());
        m_settings = settings;
        // The item's own record fields stay its own
        static_cast<st_MediaInfoStru &>(m_settings) = st_MediaInfoStru();
    }
    // Drawn once for the size; the picture itself is not kept
    QImage measured;
    paintPicture(measured);
    const st_ClockMediaStru drawn = this->settings();
    info().width = drawn._iWidth;
    info().height = drawn._iHeight;
    applySizeToHolders(isSizeChanged());
    loadThumbnail();
}

QString ZClockMediaItem::clockText(const st_ClockMediaStru &settings, const QDateTime &now)
{
    const int offset = settings._timeDiff.isValid() ? QTime(0, 0).secsTo(settings._timeDiff) : 0;
    const int sign = settings._bAdvance ? -1 : 1;
    const QDateTime moment = now.addDays(sign * settings._iDayDiff).addSecs(sign * offset);
    const QString separator = settings._bMultiLine ? QStringLiteral("\r\n") : QStringLiteral(" ");
    QString text = settings._prefixStr;
    if (settings._bDate)
        text += moment.toString(settings._fmtOfDate) + separator;
    if (settings._bLunarDate) {
        const QDate day = moment.date();
        text += ZLunarDateConverter::lunarYearAndDate(day.year(), day.month(), day.day()) + separator;
    }
    if (settings._bTime)
        text += moment.toString(settings._fmtOfTime) + separator;
    if (settings._bWeek)
        // In the program's language, as the analogue clock names it (not the C locale's English)
        text += ZWeek::name(moment.date().dayOfWeek()).trimmed()
            + (settings._bMultiLine ? QStringLiteral("\r\n") : QString());
    return text;
}

QImage ZClockMediaItem::drawPicture() const
{
    QImage picture;
    if (m_clockStyle == 1)
        paintPicture(picture);
    return picture;
}

void ZClockMediaItem::paintPicture(QImage &picture) const
{
    Q_UNUSED(picture)
}

void ZClockMediaItem::paintClock(QImage &picture) const
{
    const st_ClockMediaStru record = settings();
    const QString text = clockText(record, ZShowClock::now());
    QStringList lines;
    if (record._bMultiLine) {
        lines = text.split(QStringLiteral("\r\n"));
        // The piece after the last separator is no line
        if (lines.size() > 1 && lines.last().isEmpty())
            lines.removeLast();
    } else {
        lines << text;
    }
    picture = paintTextLines(lines, record.font, record._color, record._bkgColor);
    int oldWidth = 0;
    {
        QMutexLocker lock(&settingsLock());
        oldWidth = m_settings._iWidth;
        m_settings._iWidth = picture.width();
        m_settings._iHeight = picture.height();
    }
    if (picture.width() == oldWidth)
        m_sizeChanged = false;
}

void ZClockMediaItem::writePack(ZDataPack &pack)
{
    ZGeneratedImageMediaItemBase::writePack(pack);
    ZKindPack::writeSettings(*this, settings(), pack);
}

void ZClockMediaItem::updateFromPack(const ZDataPack &pack)
{
    ZKindPack::updateWithRecord<st_ClockMediaStru>(*this, pack,
                                                   [this](const st_ClockMediaStru &record) { applySettings(record); });
}

void registerClockKind()
{
    ZMediaKindInfo kind = ZMediaKindInfo::plain(
        MT_Clock, QT_TRANSLATE_NOOP("ZMediaManager", "时钟"), QT_TRANSLATE_NOOP("ZMediaItemBase", "数字时钟"),
        ZMediaKindInfo::Editable | ZMediaKindInfo::Generated | ZMediaKindInfo::Overlay | ZMediaKindInfo::KeepsAspect |
            ZMediaKindInfo::NoNaturalEnd | ZMediaKindInfo::InMediaLibrary | ZMediaKindInfo::NoDuration |
            ZMediaKindInfo::LibraryEdit | ZMediaKindInfo::LibraryEditEntry | ZMediaKindInfo::AspectChoice |
            ZMediaKindInfo::NoSoundOutput);
    kind.icon = QStringLiteral(":/mediaitem/Resources/mediaItem/icon_clockda2.png");
    kind.thumbnail = QStringLiteral("icon_clockda2.png");
    kind.entranceIcon = QStringLiteral(":/mediaitem/Resources/mediaItem/icon_clock2.png");
    kind.tileColour = QColor(QStringLiteral("#76bcb1"));
    kind.record = &ZClockMediaItem::newRecord;
    kind.mediaItem = &ZClockMediaItem::fromPack;
    kind.addCommand = ZMediaKindInfo::addCommandOf<CmdImpl::Media::AddNumClock>();
    kind.entrancePlace = 1;
    ZMediaKinds::registerKind(kind);
}
