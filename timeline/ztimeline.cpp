#include "ztimeline.h"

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
