#include "kinds/items/countdown/zprogramcountdownitem.h"
#include "kinds/items/zkindsitemsinit.h"

#include <QCoreApplication>
#include <QSet>
#include <utility>

#include "kinds/items/countdown/zcountdownmediaitem.h"
#include "base/core/zglobalinitializer.h"
#include "model/media/zmediamanager.h"
#include "base/core/zmessages.h"
#include "base/core/zmsgengine.h"
#include "model/show/zprogramitem.h"
#include "base/core/zshowclock.h"
#include "base/core/zmessageids.h"
#include "model/media/zmediatypes.h"

namespace zprogramcountdownitem {

ZProgramFileItemBase *create(const QString &guid, ZMediaItemBase *media)
{
    return new (std::nothrow) ZProgramCountDownItem(guid, media);
}
} // namespace zprogramcountdownitem

ZGlobalInitializer::FileItemCreator countDownFileItemCreator()
{
    return &zprogramcountdownitem::create;
}

ZProgramCountDownItem::ZProgramCountDownItem(const QString &guid, ZMediaItemBase *media)
    : ZProgramSingleFileItem(guid, media)
{
    st_ProgramFileInfoStru *r = &changedRecord();
    r->type = media && media->mediaType() == MT_CountDown ? MT_CountDown
                                                                                : MT_CountUp;
    r->playtime = 60000;
    r->fAlpha = 1.0f;
    ZPlayProperty property = playProperty();
    property.length = 60000;
    setPlayProperty(property, false);
    r->playtime = 60000;
    if (auto *clock = qobject_cast<ZCountDownMediaItem *>(media))
        m_settings = clock->settings();
    resetTime(m_settings._timingLength);
    ZMsgEngine::instance()->subscribe(this, ZMsg::PlayCommand);
}

ZProgramCountDownItem::~ZProgramCountDownItem()
{
    if (ZMsgEngine *messages = ZMsgEngine::instance())
        messages->unsubscribe(this, ZMsg::PlayCommand);
}

void ZProgramCountDownItem::resetTimeLocked(qint64 seconds)
{
    const QDateTime now = ZShowClock::now();
    m_timing.reference = m_settings._bCountDown ? now.addSecs(seconds) : now;
    m_timing.seconds = m_settings._bCountDown ? seconds : 0;
}

void ZProgramCountDownItem::resetTime(qint64 seconds)
{
    QWriteLocker lock(&m_lock);
    resetTimeLocked(seconds);
}

void ZProgramCountDownItem::applyProgramCommand(int code)
{
    QWriteLocker lock(&m_lock);
    switch (code) {
    case CmdStart:
        m_timing.running = true;
        if (m_timing.resetPending) {
            resetTimeLocked(m_settings._timingLength);
        } else if (m_timing.paused) {
            // Resume from the seconds shown when the clock was paused.
            if (m_settings._bCountDown)
                resetTimeLocked(m_timing.seconds);
            else
                m_timing.reference = ZShowClock::now().addSecs(-m_timing.seconds);
        }
        m_timing.paused = false;
        m_timing.resetPending = false;
        break;
    case CmdPause:
        // What the clock shows from now on, and where it resumes
        if (m_timing.running)
            m_timing.seconds = ZCountDownMediaItem::countSeconds(m_settings, ZShowClock::now(), m_timing.reference,
                                                                 m_timing.seconds, true);
        m_timing.running = false;
        m_timing.paused = true;
        m_timing.resetPending = false;
        break;
    case CmdStop:
        m_timing.running = false;
        m_timing.paused = false;
        m_timing.resetPending = true;
        resetTimeLocked(m_settings._timingLength);
        break;
    default:
        break;
    }
}

ZProgramCountDownItem::Timing ZProgramCountDownItem::timing() const
{
    QReadLocker lock(&m_lock);
    return m_timing;
}

void ZProgramCountDownItem::setTiming(const Timing &timing)
{
    QWriteLocker lock(&m_lock);
    m_timing = timing;
}

void ZProgramCountDownItem::setPlayState(int state)
{
    if (state == PS_PAUSED)
        applyProgramCommand(CmdPause);
    else if (state == PS_PLAYING)
        applyProgramCommand(CmdStart);
    else if (state == PS_STOPED)
        applyProgramCommand(CmdStop);
    ZProgramSingleFileItem::setPlayState(state);
}

void ZProgramCountDownItem::onCoreOpened()
{
    ZProgramItem *owner = program();
    if (owner && owner->isProgramPlaying() && owner->isOutput()) {
        applyProgramCommand(CmdStart);
    } else {
        QWriteLocker lock(&m_lock);
        m_timing.running = false;
        m_timing.paused = false;
        m_timing.resetPending = true;
        resetTimeLocked(m_settings._timingLength);
    }
    ZProgramSingleFileItem::onCoreOpened();
}

void ZProgramCountDownItem::customEvent(QEvent *event)
{
    if (const auto command = zmsg::read<ZMsg::PlayCommand>(event)) {
        ZProgramItem *owner = program();
        if (owner && command->second == owner->guid()) {
            applyProgramCommand(command->first);
            if (ZMediaItemBase *media = mediaItem()) {
                for (ZCoreMediaUser *user : media->usersOfCore(coreObj())) {
                    auto *other = dynamic_cast<ZProgramCountDownItem *>(user);
                    if (other && other != this)
                        other->applyProgramCommand(command->first);
                }
            }
        }
    }
    ZProgramSingleFileItem::customEvent(event);
}

void ZProgramCountDownItem::updateFromMedia(ZMediaItemBase *media)
{
    if (auto *clock = qobject_cast<ZCountDownMediaItem *>(media)) {
        const st_CountDownMediaStru settings = clock->settings();
        QWriteLocker lock(&m_lock);
        m_settings = settings;
    }
}

void ZProgramCountDownItem::restartFromMedia(ZMediaItemBase *media)
{
    updateFromMedia(media);
    QWriteLocker lock(&m_lock);
    m_timing.running = false;
    m_timing.paused = false;
    m_timing.resetPending = true;
    resetTimeLocked(m_settings._timingLength);
}

void ZProgramCountDownItem::retimeFromMedia(ZMediaItemBase *media)
{
    updateFromMedia(media);
    QWriteLocker lock(&m_lock);
    resetTimeLocked(m_settings._timingLength);
}

QString ZProgramCountDownItem::defaultName(int mediaType)
{
    const QString base = mediaType == MT_CountDown
                             ? QCoreApplication::translate("ZProgramCountDownItem", "倒计时")
                             : QCoreApplication::translate("ZProgramCountDownItem", "正计时");
    QSet<QString> taken;
    if (ZMediaManager *manager = ZMediaManager::instance()) {
        for (ZMediaItemBase *item : manager->itemsOfTypes(mediaType))
            taken.insert(item->name());
    }
    for (int number = 1;; ++number) {
        const QString name = base + QString::number(number);
        if (!taken.contains(name))
            return name;
    }
}
