#include "model/rects/zrendercutcontroller.h"

#include <QTimer>
#include <algorithm>

#include "engine/core/izorvanemedia.h"
#include "base/core/zmessages.h"
#include "base/core/zinvokerhelper.h"
#include "base/core/zmsgengine.h"
#include "base/core/zmessageids.h"
#include "model/effects/irenderrectfile.h"
#include "model/rects/zrenderrectbase.h"
#include "model/rects/zrenderrectmanager.h"

ZRenderCutController::ZRenderCutController()
{
    autoRelease = true;
}

ZRenderCutController::~ZRenderCutController()
{
    QWriteLocker locker(&m_lock);
    m_entries.clear();
    for (QTimer *timer : qAsConst(m_timers))
        delete timer;
    m_timers.clear();
    m_allFinished = nullptr;
}

void ZRenderCutController::startCut(ZRenderRectBase *rect, qint64 duration, Callback onFinished)
{
    if (!ZRenderRectManager::instance()->renderRectExisted(rect))
        return;
    const qint64 interval = duration >= 1 ? duration + 200 : 0;
    QWriteLocker locker(&m_lock);
    IZorvaneRenderItem *item = rect->renderItem();
    if (m_entries.contains(item))
        return;
    QTimer *timer = nullptr;
    for (QTimer *running : qAsConst(m_timers)) {
        if (running->interval() == interval)
            timer = running;
    }
    if (!timer) {
        timer = new QTimer;
        timer->setInterval(int(interval));
        m_timers.insert(timer);
    }
    SwitchEntry entry;
    entry.rect = rect;
    entry.live = rect;
    entry.onFinished = std::move(onFinished);
    entry.timer = timer;
    entry.type = interval > 0 ? RenderSwitchFadeInOut : RenderSwitchCut;
    m_entries.insert(item, entry);
    ZMsgEngine::instance()->subscribe(this, ZMsg::RectRemoving, rect);
}

bool ZRenderCutController::setSwitchTime(qint64 time)
{
    m_switchTime = time;
    return true;
}

void ZRenderCutController::prepareFade(ZRenderRectBase *rect, qint64 interval)
{
    ZRenderEffectorBase *fade = rect->switchEffector(RenderSwitchFadeInOut);
    if (!fade)
        return;
    IRenderRectFile *file = renderRectFile(rect);
    RenderNotifyParams start{0.0f, 0};
    RenderNotifyParams end{0.0f, 0};
    if (rect->switchFlag() == st_RenderRectInfo::SwitchingIn) {
        float alpha = 1.0f;
        qint32 volume = 100;
        if (file) {
            volume = qint32(file->recordVolume());
            alpha = file->videoProperty().alpha;
        }
        if (fade->isAlphaEnabled()) {
            start.alpha = 0.0f;
            rect->resetEffectAlpha(0.0f);
        } else {
            start.alpha = alpha;
        }
        start.volume = fade->isVolumeEnabled() ? 0 : volume;
        end = RenderNotifyParams{alpha, volume};
    } else if (rect->switchFlag() == st_RenderRectInfo::SwitchingOut) {
        float alpha = 1.0f;
        qint32 volume = 100;
        if (file) {
            alpha = file->recordAlpha();
            volume = qint32(file->recordVolume());
        }
        start = RenderNotifyParams{alpha, volume};
        end.alpha = fade->isAlphaEnabled() ? 0.0f : alpha;
        end.volume = fade->isVolumeEnabled() ? 0 : volume;
    }
    fade->addKeyPoint(0, start);
    fade->addKeyPoint(interval - 140, end);
}

void ZRenderCutController::startAll(Callback allFinished)
{
    m_allFinished = std::move(allFinished);
    bool empty = false;
    QList<ZRenderRectBase *> leaving;
    {
        QReadLocker locker(&m_lock);
        ZRenderRectManager *rects = ZRenderRectManager::instance();
        for (const SwitchEntry &entry : qAsConst(m_entries)) {
            if (entry.timer->interval() > 0 && rects->renderRectExisted(entry.rect))
                prepareFade(entry.rect, entry.timer->interval());
        }
        empty = m_entries.isEmpty();
        for (const SwitchEntry &entry : qAsConst(m_entries)) {
            if (entry.live && entry.rect->switchFlag() == st_RenderRectInfo::SwitchingOut)
                leaving.append(entry.rect);
        }
    }
    if (empty) {
        if (m_allFinished)
            m_allFinished();
        return;
    }
    for (ZRenderRectBase *rect : leaving)
        rect->setFrameVisible(false, true);
    QList<QTimer *> timers;
    {
        QReadLocker locker(&m_lock);
        timers = m_timers.values();
    }
    for (QTimer *timer : timers) {
        if (m_connected.contains(timer))
            continue;
        m_connected.insert(timer);
        connect(timer, &QTimer::timeout, this, [this, timer]() { onTimeout(timer); });
    }
    // The switch ends when its last timer fires (onTimeout), or at the limit. Nothing waits in a
    // loop of its own here: an operation run meanwhile that waits for the switch to end (a save,
    // a black-out) would otherwise hold that loop, and the switch, until its own time-out
    const quint64 generation = ++m_generation;
    InvokerHelper::instance()->queuedExecute([this, timers, generation]() {
        for (QTimer *timer : timers)
            timer->start();
        QTimer::singleShot(m_endWaitMs, this, [this, generation]() {
            if (m_generation == generation)
                endWait();
        });
    });
}

void ZRenderCutController::endWait()
{
    Callback finished;
    QList<QTimer *> left;
    {
        QWriteLocker locker(&m_lock);
        ++m_generation;
        left = m_timers.values();
        m_timers.clear();
        finished = std::move(m_allFinished);
        m_allFinished = nullptr;
        for (const SwitchEntry &entry : qAsConst(m_entries)) {
            if (entry.live)
                ZMsgEngine::instance()->unsubscribe(this, ZMsg::RectRemoving, entry.live);
        }
        m_entries.clear();
        m_switchTime = 0;
    }
    for (QTimer *timer : left) {
        m_connected.remove(timer);
        timer->deleteLater();
    }
    if (finished)
        finished();
}

void ZRenderCutController::onTimeout(QTimer *timer)
{
    QList<Callback> callbacks;
    {
        QWriteLocker locker(&m_lock);
        if (!m_timers.remove(timer))
            return;
        timer->stop();
        m_connected.remove(timer);
        timer->deleteLater();
        for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
            if (it->timer != timer)
                continue;
            it->timer = nullptr;
            // The rectangle is looked up again: one removed meanwhile is never touched. Its
            // removal is still heard until the switch ends: a callback that removes it (the end
            // of a replacement) drops its entry before the frames of the other timers read it
            ZRenderRectBase *rect = it->live.data();
            if (rect && ZRenderRectManager::instance()->renderRectExisted(rect)) {
                if (ZRenderEffectorBase *effector = rect->switchEffector(it->type))
                    effector->finish();
            }
            if (it->onFinished)
                callbacks.append(it->onFinished);
        }
    }
    for (const Callback &callback : qAsConst(callbacks))
        callback();
    bool last = false;
    {
        QReadLocker locker(&m_lock);
        last = m_timers.isEmpty();
    }
    if (last)
        endWait();
}

bool ZRenderCutController::applyEffects(IZorvaneRenderItem *item, quint64, qint64 time, RenderNotifyParams &params)
{
    QList<QSharedPointer<ZRenderEffectorBase>> effectors;
    RenderSwitchEffectType type = RenderSwitchCut;
    {
        QReadLocker locker(&m_lock);
        const auto found = m_entries.constFind(item);
        if (found == m_entries.constEnd())
            return true;
        if (!found->rect)
            return false;
        effectors = found->rect->effectorList();
        type = found->type;
    }
    QSharedPointer<ZRenderEffectorBase> active;
    for (const QSharedPointer<ZRenderEffectorBase> &effector : qAsConst(effectors)) {
        if (effector->type() != type)
            effector->process(-1, params);
        else
            active = effector;
    }
    const qint64 switchTime = m_switchTime.load();
    if (active && time >= switchTime) {
        qint64 elapsed = -1;
        {
            QReadLocker locker(&m_lock);
            if (m_entries.contains(item))
                elapsed = time - switchTime;
        }
        active->process(std::max<qint64>(elapsed, 0), params);
    }
    return true;
}

bool ZRenderCutController::isSwitching() const
{
    QReadLocker locker(&m_lock);
    return !m_entries.isEmpty();
}

int ZRenderCutController::queuedRectCount() const
{
    QReadLocker locker(&m_lock);
    return int(m_entries.size());
}

bool ZRenderCutController::onRenderNotify(IZorvaneRenderItem *item, qint64 time, float *alpha)
{
    ZRenderRectBase *rect = nullptr;
    {
        QReadLocker locker(&m_lock);
        const auto found = m_entries.constFind(item);
        if (found == m_entries.constEnd())
            return false;
        rect = found->rect;
    }
    RenderNotifyParams params;
    params.alpha = alpha ? *alpha : 1.0f;
    // Left below 0 when no effector gives a volume (volume fade off, before the switch time)
    params.volume = -1;
    const bool result = applyEffects(item, 0, time, params);
    if (alpha)
        *alpha = params.alpha;
    if (params.volume >= 0)
        applyFadeVolume(item, rect, params.volume);
    return result;
}

void ZRenderCutController::applyFadeVolume(IZorvaneRenderItem *item, ZRenderRectBase *rect, int volume)
{
    {
        // The rectangle may have left the switch since
        QReadLocker locker(&m_lock);
        const auto found = m_entries.constFind(item);
        if (found == m_entries.constEnd() || found->rect != rect)
            return;
    }
    IRenderRectFile *file = renderRectFile(rect);
    IZorvaneMedia *media = file ? file->coreObj() : nullptr;
    if (!media)
        return;
    // The engine object's own level: the sound fades with the picture
    AUDIO_PROPERTY property{};
    property.volume = volume;
    media->SetAudioProperty(property);
}

void ZRenderCutController::cutFinished()
{
    int held = m_held.load();
    while (held > 0 && !m_held.compare_exchange_weak(held, held - 1)) {
    }
}

void ZRenderCutController::customEvent(QEvent *event)
{
    if (int(event->type()) != ZMsg::RectRemoving)
        return;
    ZRenderRectBase *rect = zmsg::read<ZMsg::RectRemoving>(event);
    if (!rect)
        return;
    QWriteLocker locker(&m_lock);
    IZorvaneRenderItem *item = rect->renderItem();
    const auto found = m_entries.find(item);
    if (found == m_entries.end() || found->rect != rect)
        return;
    m_entries.erase(found);
    ZMsgEngine::instance()->unsubscribe(this, ZMsg::RectRemoving, rect);
}

ZRenderCutController *RenderCutControllerGetter()
{
    return ZRenderCutController::instance();
}
