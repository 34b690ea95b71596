#include "kinds/items/countdown/zcountdownmediaitem.h"
#include "kinds/items/zkindsitemsinit.h"

#include <QCoreApplication>
#include <QMutexLocker>
#include <QThread>

#include "base/core/zglobalinitializer.h"
#include "base/core/zshowclock.h"
#include "model/media/zkindpack.h"
#include "kinds/items/countdown/zprogramcountdownitem.h"
#include "model/media/zmediakindinfo.h"
#include "model/media/zmediamanager.h"
#include "model/media/zmediatypes.h"
#include "engine/core/izorvanefile.h"

ZCountDownMediaItem::ZCountDownMediaItem(int mediaType, const QString &guid, const QString &name, QObject *parent)
    : ZGeneratedImageMediaItemBase(mediaType, guid, name, parent)
{
    setUpKind();
}

ZCountDownMediaItem::ZCountDownMediaItem(std::shared_ptr<st_MediaInfoStru> info, QObject *parent)
    : ZGeneratedImageMediaItemBase(std::move(info), parent)
{
    setUpKind();
}

void ZCountDownMediaItem::setUpKind()
{
    const bool down = mediaType() == MT_CountDown;
    setFramePause(300);
    setMimeText(down ? QStringLiteral("zmedia/countdown") : QStringLiteral("zmedia/positivetime"));
    setGeneratedDuration(60000);
    setIconPath(down ? QStringLiteral(":/mediaitem/Resources/mediaItem/icon_countdown.png")
                     : QStringLiteral(":/mediaitem/Resources/mediaItem/icon_countdown2.png"));
    setColor(down ? QColor(150, 100, 100, 255) : QColor(74, 111, 111, 255));
    // What a new clock shows: white 40-point text on a transparent ground
    m_settings._bCountDown = down;
    m_settings._prefixStr = down ? QCoreApplication::translate("ZCountDownMediaItem", "倒计时")
                                 : QCoreApplication::translate("ZCountDownMediaItem", "正计时");
    m_settings.font = QFont(QStringLiteral("微软雅黑"), 40);
    m_settings._color = QColor(255, 255, 255, 255);
    m_settings._bkgColor = QColor(0, 0, 0, 0);
}

ZMediaItemBase *ZCountDownMediaItem::fromPack(ZDataPack pack)
{
    const st_CountDownMediaStru record = ZKindPack::read<st_CountDownMediaStru>(pack);
    const int type = record._bCountDown ? MT_CountDown : MT_CountUp;
    auto *item = new ZCountDownMediaItem(type, record.resourceid, record.name);
    item->setSettings(record);
    return item;
}

st_CountDownMediaStru ZCountDownMediaItem::settings() const
{
    QMutexLocker lock(&settingsLock());
    return m_settings;
}

void ZCountDownMediaItem::setSettings(const st_CountDownMediaStru &settings)
{
    takeRecord(m_settings, settings);
    {
        QMutexLocker lock(&settingsLock());
        m_settings._iWidth = info().width;
        m_settings._iHeight = info().height;
    }
    // Placed clocks take the new settings and start again from the new length; one that counts
    // goes on counting
    QList<ZCoreMediaUser *> holders;
    allCoreUsers(holders);
    for (ZCoreMediaUser *holder : holders) {
        if (auto *program = dynamic_cast<ZProgramCountDownItem *>(holder))
            program->retimeFromMedia(this);
    }
}

void ZCountDownMediaItem::applySettings(const st_CountDownMediaStru &settings, const QString &name)
{
    setSettings(settings);
    const QString wanted = name.trimmed();
    if (!wanted.isEmpty() && wanted != this->name())
        rename(wanted, true);
}

qint64 ZCountDownMediaItem::countSeconds(const st_CountDownMediaStru &settings, const QDateTime &now,
                                         const QDateTime &reference, qint64 storedSeconds, bool running)
{
    if (!settings._bRelative)
        return settings._bCountDown ? now.secsTo(settings._strTargetDate) : settings._strBeginDate.secsTo(now);
    if (!running || !reference.isValid())
        return storedSeconds;
    if (settings._bCountDown)
        return now.secsTo(reference);
    const qint64 elapsed = reference.secsTo(now);
    return settings._endMode == 0 ? qMin(elapsed, settings._timingLength) : elapsed;
}

QStringList ZCountDownMediaItem::unitLabels(const st_CountDownMediaStru &settings)
{
    const auto tr = [](const char *text) { return QCoreApplication::translate("ZCountDownMediaItem", text); };
    switch (settings._modeIndex) {
    case 1:
        return {tr("天"), QStringLiteral(":"), QStringLiteral(":"), QStringLiteral(" ")};
    case 2:
        return {settings._dayStr, settings._hourStr, settings._minuStr, settings._secStr};
    default:
        return {tr("天"), tr("小时"), tr("分钟"), tr("秒")};
    }
}

QStringList ZCountDownMediaItem::zeroTexts(const st_CountDownMediaStru &settings)
{
    const auto tr = [](const char *text) { return QCoreApplication::translate("ZCountDownMediaItem", text); };
    switch (settings._modeIndex) {
    case 1:
        return {tr(" 0天"), tr("00:"), tr("00:"), tr("00")};
    case 2:
        return {QStringLiteral("0") + settings._dayStr, QStringLiteral("00") + settings._hourStr,
                QStringLiteral("00") + settings._minuStr, QStringLiteral("00") + settings._secStr};
    default:
        return {tr(" 0天"), tr("00小时"), tr("00分钟"), tr("00秒")};
    }
}

QString ZCountDownMediaItem::countText(const st_CountDownMediaStru &settings, qint64 seconds)
{
    const QString marker = QStringLiteral("\r\n");
    const QString blank = QStringLiteral(" ");
    qint64 rest = seconds;
    const qint64 days = settings._bDayShow ? rest / 86400 : 0;
    rest -= days * 86400;
    const qint64 hours = settings._bHourShow ? rest / 3600 : 0;
    rest -= hours * 3600;
    const qint64 minutes = settings._bMinuteShow ? rest / 60 : 0;
    rest -= minutes * 60;
    const qint64 secs = settings._bSecShow ? rest : 0;
    const auto twoDigits = [](qint64 value) {
        return (value <= 9 ? QStringLiteral("0") : QString()) + QString::number(value);
    };

    QString text = settings._prefixStr;
    if (settings._bMultiLine)
        text += marker;
    // A finished count-down (nothing left, stopping at the end) shows the zero texts
    if (rest < 0 && settings._endMode == 0) {
        const QStringList zero = zeroTexts(settings);
        if (settings._bDayShow) {
            text += zero.at(0);
            if (settings._bMultiLine)
                text += marker;
        }
        if (settings._bHourShow)
            text += (settings._bDayShow ? QString() : blank) + zero.at(1);
        if (settings._bMinuteShow)
            text += (settings._bHourShow ? QString() : blank) + zero.at(2);
        if (settings._bSecShow)
            text += (settings._bMinuteShow ? QString() : blank) + zero.at(3);
        return text;
    }
    const QStringList labels = unitLabels(settings);
    if (settings._bDayShow) {
        text += blank + QString::number(days) + labels.at(0);
        if (settings._bMultiLine)
            text += marker;
    }
    if (settings._bHourShow)
        text += (settings._bDayShow ? QString() : blank) + blank + twoDigits(hours) + labels.at(1);
    if (settings._bMinuteShow)
        text += (settings._bHourShow ? QString() : blank) + twoDigits(minutes) + labels.at(2);
    if (settings._bSecShow)
        text += (settings._bMinuteShow ? QString() : blank)
                + (secs < 10 && rest >= 0 ? QStringLiteral("0") : QString()) + QString::number(secs) + labels.at(3);
    return text;
}

QImage ZCountDownMediaItem::drawFor(const ZProgramCountDownItem::Timing *timing) const
{
    const st_CountDownMediaStru record = settings();
    qint64 stored = record._bCountDown ? record._timingLength : 0;
    QDateTime reference;
    bool running = false;
    if (timing) {
        stored = timing->seconds;
        reference = timing->reference;
        running = timing->running;
    }
    const qint64 seconds = countSeconds(record, ZShowClock::now(), reference, stored, running);
    QStringList lines = countText(record, seconds).split(QStringLiteral("\r\n"));
    if (!record._bMultiLine)
        lines = QStringList{lines.join(QString())};
    // Past the end and running on: red
    const bool overrun = record._endMode == 1
                         && (record._bCountDown ? seconds < 0 : record._bRelative && seconds > record._timingLength);
    return paintTextLines(lines, record.font, overrun ? QColor(0xff, 0x23, 0x39) : record._color, record._bkgColor);
}

QImage ZCountDownMediaItem::drawPicture() const
{
    // The first program holder's timing, read while the holder map cannot change.
    ZProgramCountDownItem::Timing timing;
    bool placed = false;
    visitUsersLocked([&](ZCoreMediaUser *holder) {
        auto *program = dynamic_cast<ZProgramCountDownItem *>(holder);
        if (!program)
            return false;
        timing = program->timing();
        placed = true;
        return true;
    });
    return drawFor(placed ? &timing : nullptr);
}

IZorvaneMedia *ZCountDownMediaItem::createCoreFor(ZCoreMediaUser *holder, int previewMode)
{
    if (!holder)
        return nullptr;
    IZorvaneMedia *core = createCoreMedia(previewMode);
    if (core) {
        recordHolder(core, holder);
        if (ZMediaManager *manager = ZMediaManager::instance())
            manager->registerCore(core, this);
    }
    runCreatedHook(core);
    if (auto *program = dynamic_cast<ZProgramCountDownItem *>(holder); core && program)
        program->restartFromMedia(this);
    return core;
}

const QImage &ZCountDownMediaItem::currentImage(IZorvaneFile *file, bool wantsPixels)
{
    Q_UNUSED(wantsPixels)
    QThread::msleep(300);
    static const QImage none;
    // The object's first holder's timing, read while the holder map cannot change
    const QList<ZCoreMediaUser *> holders = usersOfCore(file);
    ZCoreMediaUser *first = holders.value(0);
    ZProgramCountDownItem::Timing timing;
    bool placed = false;
    visitUsersLocked([&](ZCoreMediaUser *holder) {
        if (holder != first)
            return false;
        if (auto *program = dynamic_cast<ZProgramCountDownItem *>(holder)) {
            timing = program->timing();
            placed = true;
        }
        return true;
    });
    if (!first || !placed)
        return none;
    const QImage drawn = drawFor(&timing);
    QMutexLocker lock(&m_servedLock);
    QImage &served = m_served[file];
    if (!drawn.isNull())
        served = drawn.convertToFormat(QImage::Format_ARGB32);
    return served;
}

bool ZCountDownMediaItem::deleteCoreMedia(IZorvaneMedia *core)
{
    auto *file = dynamic_cast<IZorvaneFile *>(core);
    const bool deleted = ZGeneratedImageMediaItemBase::deleteCoreMedia(core);
    // Closed, so its thread asks for no more frames
    QMutexLocker lock(&m_servedLock);
    m_served.erase(file);
    return deleted;
}

bool ZCountDownMediaItem::needsDrawing()
{
    bool onProgram = false;
    visitUsersLocked([&](ZCoreMediaUser *holder) {
        onProgram = dynamic_cast<ZProgramCountDownItem *>(holder) != nullptr;
        return true;
    });
    return onProgram;
}

void ZCountDownMediaItem::writePack(ZDataPack &pack)
{
    ZGeneratedImageMediaItemBase::writePack(pack);
    ZKindPack::writeSettings(*this, settings(), pack);
}

void ZCountDownMediaItem::updateFromPack(const ZDataPack &pack)
{
    if (ZKindPack::differs(*this, pack))
        setSettings(ZKindPack::read<st_CountDownMediaStru>(pack));
}

namespace zcountdownmediaitem {
QSharedPointer<st_MediaInfoStru> newRecord()
{
    return QSharedPointer<st_MediaInfoStru>(new st_CountDownMediaStru);
}
} // namespace zcountdownmediaitem

void registerCountDownKinds()
{
    using namespace zcountdownmediaitem;
    // The count-down and the count-up: one item, record and file item; their names and pictures
    const struct
    {
        E_MediaType bit;
        const char *libraryName;
        const char *itemName;
        const char *icon;
        const char *entranceIcon;
    } kinds[] = {
        {MT_CountDown, QT_TRANSLATE_NOOP("ZMediaManager", "倒计时"), QT_TRANSLATE_NOOP("ZMediaItemBase", "倒计时"),
         "icon_countdownda.png", "icon_countdown.png"},
        {MT_CountUp, QT_TRANSLATE_NOOP("ZMediaManager", "正计时"), QT_TRANSLATE_NOOP("ZMediaItemBase", "正计时"),
         "icon_countdownda2.png", "icon_countdown2.png"},
    };
    const QString pictures = QStringLiteral(":/mediaitem/Resources/mediaItem/");
    for (const auto &timer : kinds) {
        ZMediaKindInfo kind = ZMediaKindInfo::plain(timer.bit, timer.libraryName, timer.itemName,
                                                    ZMediaKindInfo::Editable | ZMediaKindInfo::Generated |
                                                        ZMediaKindInfo::Overlay | ZMediaKindInfo::KeepsAspect |
                                                        ZMediaKindInfo::NoNaturalEnd | ZMediaKindInfo::InMediaLibrary |
                                                        ZMediaKindInfo::NoDuration | ZMediaKindInfo::LibraryEdit |
                                                        ZMediaKindInfo::LibraryEditEntry |
                                                        ZMediaKindInfo::AspectChoice | ZMediaKindInfo::NoSoundOutput);
        kind.icon = pictures + QLatin1String(timer.icon);
        kind.thumbnail = QString::fromLatin1(timer.icon);
        kind.entranceIcon = pictures + QLatin1String(timer.entranceIcon);
        kind.record = &newRecord;
        kind.mediaItem = &ZCountDownMediaItem::fromPack;
        kind.fileItem = countDownFileItemCreator();
        kind.addCommand = nullptr; // made by the media commands' AddTimer
        kind.entrancePlace = timer.bit == MT_CountDown ? 3 : 4;
        kind.settingsDialog = nullptr;
        ZMediaKinds::registerKind(kind);
    }
}
