#include "actions/commands/cmdremovecache.h"

#include "model/project/preplan/zpreplancacher.h"
#include "model/project/preplan/zpreplanmediaitem.h"
#include "base/core/zsafeobjectregistry.h"

namespace CmdImpl {
namespace Preplan {

RemoveCache::RemoveCache(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readFields(*this);
}

void RemoveCache::redo()
{
    ZPrePlanMediaItem *preplan = m_preplan;
    if (preplan && ZSafeObjectRegistry::instance()->isAlive(preplan))
        ZPrePlanCacher::instance()->removeCache(preplan);
}

} // namespace Preplan
} // namespace CmdImpl
