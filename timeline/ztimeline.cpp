#include "ztimeline.h"

#include "cmdprogramgroupseek.h"
#include "cmdprogramplaypause.h"
#include "zcommandmanager.h"
#include "zmsgengine.h"
#include "zprogramitem.h"

#include <utility>

ZTimeLine::ZTimeLine(ZProgramItem *program, QObject *parent) : QObject(parent), m_program(program) {}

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
    ZCMD::postCommand(ZCMD::ZCommandPtr(new CmdImpl::Program::GroupSeek(owner->isOutput(), m_timePoint)));
    emit pointTimeChanged(old, m_timePoint);
    return m_timePoint;
}

void ZTimeLine::setSpacing(double spacing)
{
    m_spacing = qMax(2.5, spacing);
}
