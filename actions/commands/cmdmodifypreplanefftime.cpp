#include "actions/commands/cmdmodifypreplanefftime.h"

#include <limits>

#include "base/core/zmessages.h"
#include "model/project/preplan/zpreplanmediaitem.h"
#include "base/core/zmessageids.h"

namespace CmdImpl {
namespace Preplan {

namespace {
qint32 clampedDuration(qint64 value)
{
    return qint32(qBound<qint64>(std::numeric_limits<qint32>::min(), value, std::numeric_limits<qint32>::max()));
}

void setDurations(ZPrePlanMediaItem *preplan, qint32 in, qint32 out)
{
    preplan->setInDuration(in);
    preplan->setOutDuration(out);
}
} // namespace

ModifyPrePlanEffTime::ModifyPrePlanEffTime(const QString &preplanGuid, qint64 inDuration, qint64 outDuration)
    : m_preplan(ZCMD::ZObjectRef<ZPrePlanMediaItem>::fromGuid(preplanGuid)), m_in(inDuration), m_out(outDuration)
{
    writeFields(*this);
}

ModifyPrePlanEffTime::ModifyPrePlanEffTime(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readFields(*this);
}

void ModifyPrePlanEffTime::redo()
{
    ZPrePlanMediaItem *preplan = m_preplan;
    if (!preplan)
        return;
    // Clamped rather than cut to the low 32 bits, which could turn a long duration negative
    const qint32 in = clampedDuration(m_in);
    const qint32 out = clampedDuration(m_out);
    setDurations(preplan, in, out);
    zmsg::post<ZMsg::LibraryChanged>(nullptr, preplan, false);
    for (ZPrePlanMediaItem *clone : preplan->clones())
        setDurations(clone, in, out);
}

} // namespace Preplan
} // namespace CmdImpl
