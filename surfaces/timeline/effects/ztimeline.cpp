#include "surfaces/timeline/effects/ztimeline.h"
#include "surfaces/timeline/zsurfacestimelineinit.h"

#include "actions/commands/cmdprogramgroupseek.h"
#include "actions/commands/cmdprogramplaypause.h"
#include "actions/commands/cmdprogramseek.h"
#include "base/core/zcommandmanager.h"
#include "platform/zconfig/zconfiger.h"
#include "base/core/zmessages.h"
#include "model/show/zprogramfileitembase.h"
#include "model/show/zprogramitem.h"
#include "model/rects/zrenderrectbase.h"
#include "model/stage/zstageitem.h"
#include "surfaces/timeline/effects/ztimeeffect.h"
#include "model/show/iprogramtimeline.h"

#include <QElapsedTimer>
#include <QTime>
#include <utility>

ZTimeLine::ZTimeLine(ZProgramItem *program, QObject *parent) : QObject(parent), m_program(program)
{
    const double spacing = ZConfiger::instance()->getConfigString(QStringLiteral("tl_spacing")).toDouble();
    setSpacing(spacing > 0 ? spacing : 200);
    loadSpacing();
    setClock({});
    connect(this, &ZTimeLine::pointTimeChanged, this, &ZTimeLine::slot_pointTimeChanged);
    m_refreshTimer.setInterval(40);
    connect(&m_refreshTimer, &QTimer::timeout, this, &ZTimeLine::slot_refreshPointTime);
    if (program)
        m_refreshTimer.start();
}

ZProgramItem *ZTimeLine::program() const
{
    return qobject_cast<ZProgramItem *>(m_program.data());
}

int ZTimeLine::duration() const
{
    ZProgramItem *owner = program();
    return owner ? int(owner->duration()) : 0;
}

void ZTimeLine::setClock(const std::function<qint64()> &clock)
{
    if (clock) {
        m_clock = clock;
    } else {
        auto steady = std::make_shared<QElapsedTimer>();
        steady->start();
        m_clock = [steady] { return steady->elapsed(); };
    }
    m_refreshClock = m_clock();
}

void ZTimeLine::setRange(int range)
{
    if (range == m_range)
        return;
    m_range = range;
    emit rangeRanged(range);
}

void ZTimeLine::loadSpacing()
{
    ZProgramItem *owner = program();
    const double stored = owner ? owner->bindData().value(QStringLiteral("tl_spacing")).toDouble() : 0;
    if (stored > 0)
        setSpacing(stored);
}

void ZTimeLine::setSpacing(double spacing)
{
    if (spacing == m_spacing)
        return;
    double s = qMax(2.5, spacing);
    if (m_range > 0)
        s = qMin(s, double(duration()) / m_range);
    // Every conversion divides by it
    if (!(s > 0))
        s = 2.5;
    m_spacing = s;
    // The program's pack keeps the zoom, so that a save and reopen shows it again
    if (ZProgramItem *owner = program()) {
        ZDataPack pack = owner->bindData();
        if (pack.isValid() && pack.value(QStringLiteral("tl_spacing")).toDouble() != s)
            pack.setValue(QStringLiteral("tl_spacing"), s);
    }
    emit spacingChanged(s);
}

int ZTimeLine::clampedCurrentTime(int time) const
{
    return qMin(qMax(time, 0), duration() - visibleSpan());
}

void ZTimeLine::setCurrentTime(int currentTime)
{
    if (currentTime == m_currentTime)
        return;
    m_currentTime = clampedCurrentTime(currentTime);
    emit currentTimeChanged(m_currentTime);
}

void ZTimeLine::setPointTime(int pointTime)
{
    ZProgramItem *owner = program();
    const bool playing = owner && owner->isProgramPlaying();
    if (playing) {
        m_refreshTimer.stop();
        ZCMD::executeCommand(ZCMD::ZCommandPtr(new CmdImpl::Program::PlayPause(owner->guid(), false, 0)));
    }
    m_pointTime = qMin(qMax(pointTime, 0), duration());
    if (owner) {
        // The stage's main program seeks with its side; an inserted program seeks alone
        ZStageItem *stage = owner->renderStage();
        if (stage && stage->mainProgram() && stage->mainProgram() != owner)
            ZCMD::postCommand(ZCMD::ZCommandPtr(new CmdImpl::Program::Seek(owner->guid(), m_pointTime, 0)));
        else
            ZCMD::postCommand(ZCMD::ZCommandPtr(new CmdImpl::Program::GroupSeek(owner->isOutput(), m_pointTime)));
    }
    emit pointTimeChanged(m_lastTime, m_pointTime);
    m_lastTime = m_pointTime;
    // It only acts while the program plays, which the pause above ended
    if (playing && owner)
        m_refreshTimer.start();
}

void ZTimeLine::followTime(int time)
{
    if (ZConfiger::instance()->getConfigBool(QStringLiteral("TimeLineFollow")))
        setPointTime(time);
}

void ZTimeLine::slot_refreshPointTime()
{
    ZProgramItem *owner = program();
    if (!owner || !owner->isProgramPlaying())
        return;
    slot_refreshPointTime1(int(m_playTime ? m_playTime() : owner->getProgress()));
}

void ZTimeLine::slot_refreshPointTime1(int time)
{
    m_pointTime = time;
    if (time == m_lastTime)
        return;
    const qint64 now = m_clock();
    const qint64 elapsed = now - m_refreshClock;
    m_refreshClock = now;
    if (m_lastTime + elapsed + 100 < time)
        m_lastTime = time;
    emit pointTimeChanged(m_lastTime, time);
    m_lastTime = time;
}

void ZTimeLine::slot_pointTimeChanged(int lastTime, int currentTime)
{
    Q_UNUSED(lastTime)
    Q_UNUSED(currentTime)
    if (ZProgramItem *owner = program()) {
        // Hand moves only: refreshing the files' frames at every playback step left a reopened
        // output without its picture
        if (!owner->isProgramPlaying())
            zmsg::post<ZMsg::TimePointMoved>(owner, std::make_pair(m_lastTime, m_pointTime), false);
        applyTimeEffects(m_pointTime);
    }
    const bool wasVisible = m_lastTime >= m_currentTime && m_lastTime <= endTime();
    const bool isVisible = m_pointTime >= m_currentTime && m_pointTime <= endTime();
    if (!wasVisible || isVisible)
        return;
    const int target = int(m_pointTime - 20 * m_spacing);
    if (target == m_currentTime)
        return;
    m_currentTime = clampedCurrentTime(target);
    emit currentTimeChanged(m_currentTime);
}

void ZTimeLine::applyTimeEffects(int ms)
{
    ZProgramItem *owner = program();
    if (!owner)
        return;
    for (ZProgramFileItemBase *file : owner->getAllFiles(-1)) {
        ZRenderRectBase *rect = file ? file->renderRect() : nullptr;
        ZTimeEffect *effects = file ? file->timeEffect() : nullptr;
        if (!rect || !effects || effects->effectIds().isEmpty())
            continue;
        rect->setTimeEffectParams(effects, ms);
        effects->applyToDisplay(ms);
    }
}

int ZTimeLine::rulerStep(double spacing)
{
    int n = int(32 * spacing);
    int power = 1;
    while (n >= 10) {
        n /= 10;
        power *= 10;
    }
    if (n <= 2)
        return 2 * power;
    if (n <= 5)
        return 5 * power;
    return 10 * power;
}

QString ZTimeLine::rulerLabel(int ms)
{
    return QTime(0, 0).addMSecs(ms).toString(QStringLiteral("hh:mm:ss:zzz"));
}

void installTimeLineMaker()
{
    // Every program item makes its time scale through this maker.
    installProgramTimeLineMaker(
        [](ZProgramItem *program, QObject *parent) -> ZTimeLine * { return new ZTimeLine(program, parent); });
    installProgramTimeLineRebind([](ZTimeLine *timeLine) { timeLine->loadSpacing(); });
    ProgramTimeLinePoint point;
    point.get = [](const ZTimeLine *timeLine) { return timeLine->pointTime(); };
    point.set = [](ZTimeLine *timeLine, int time) { timeLine->setPointTime(time); };
    installProgramTimeLinePoint(point);
}
