#include "ztimeline.h"

#include "cmdprogramgroupseek.h"
#include "cmdprogramplaypause.h"
#include "zcommandmanager.h"
#include "zmsgengine.h"
#include "zconfiger.h"
#include "zprogramfileitembase.h"
#include "zprogramitem.h"
#include "zrenderrectbase.h"
#include "ztimeeffect.h"

#include <QTime>
#include <utility>

ZTimeLine::ZTimeLine(ZProgramItem *program, QObject *parent) : QObject(parent), m_program(program)
{
    const double spacing = ZConfiger::instance()->getConfigString(QStringLiteral("tl_spacing")).toDouble();
    setSpacing(spacing > 0 ? spacing : 200);
    m_refresh.setInterval(40);
    connect(&m_refresh, &QTimer::timeout, this, &ZTimeLine::refresh);
    if (program)
        m_refresh.start();
}

bool ZTimeLine::refresh()
{
    ZProgramItem *owner = program();
    if (!owner || !owner->isProgramPlaying())
        return false;
    const int now = int(m_playTime ? m_playTime() : owner->getProgress());
    if (now == m_timePoint)
        return false;
    const int old = m_timePoint;
    m_timePoint = now;
    applyTimeEffects(now);
    emit pointTimeChanged(old, now);
    return true;
}

void ZTimeLine::applyTimeEffects(int ms)
{
    ZProgramItem *owner = program();
    if (!owner)
        return;
    for (ZProgramFileItemBase *file : owner->getAllFiles(-1)) {
        ZRenderRectBase *rect = file ? file->renderRect() : nullptr;
        if (rect && !file->timeEffect()->effectIds().isEmpty())
            rect->setTimeEffectParams(file->timeEffect(), ms);
    }
}

ZProgramItem *ZTimeLine::program() const
{
    return qobject_cast<ZProgramItem *>(m_program.data());
}

void ZTimeLine::setTimePoint(int ms, int second)
{
    m_timePoint = ms;
    ZProgramItem *owner = program();
    if (!owner)
        return;
    ZMsgEngine::instance()->postMessageFrom(owner, 1266, std::make_pair(ms, second), false);
}

int ZTimeLine::setPointTime(int ms)
{
    ZProgramItem *owner = program();
    const int old = m_timePoint;
    if (!owner)
        return old;
    if (owner->getProgramInfo().runtime_bAutoPlay)
        ZCMD::executeCommand(ZCMD::ZCommandPtr(new CmdImpl::Program::PlayPause(owner->guid(), false, 0)));
    const qint64 duration = owner->duration();
    m_timePoint = int(qBound<qint64>(0, ms, qMax<qint64>(0, duration)));
    applyTimeEffects(m_timePoint);
    ZCMD::postCommand(ZCMD::ZCommandPtr(new CmdImpl::Program::GroupSeek(owner->isOutput(), m_timePoint)));
    emit pointTimeChanged(old, m_timePoint);
    return m_timePoint;
}

void ZTimeLine::setSpacing(double spacing)
{
    if (spacing == m_spacing)
        return;
    double s = qMax(2.5, spacing);
    const int length = duration();
    if (m_range > 0 && length > 0)
        s = qMin(s, double(length) / m_range);
    // A program of zero length keeps a usable scale
    if (!(s > 0))
        s = 2.5;
    m_spacing = s;
    emit spacingChanged(s);
}

int ZTimeLine::duration() const
{
    ZProgramItem *owner = program();
    return owner ? int(owner->duration()) : 0;
}

void ZTimeLine::followTime(int ms)
{
    if (ZConfiger::instance()->getConfigBool(QStringLiteral("TimeLineFollow")))
        setPointTime(ms);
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
