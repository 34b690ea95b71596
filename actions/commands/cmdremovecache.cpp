#include "actions/commands/cmdremovecache.h"

#include "model/project/preplan/zpreplancacher.h"
#include "model/project/preplan/zpreplanmediaitem.h"
#include "base/core/zsafeobjectregistry.h"

namespace CmdImpl {
namespace Preplan {

RemoveCache::RemoveCache(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    m_preplan = dynamic_cast<ZPrePlanMediaItem *>(ZSafeObjectRegistry::instance()->find(readArg(0).toString()));
}

void RemoveCache::redo()
{
    if (m_preplan && ZSafeObjectRegistry::instance()->isAlive(m_preplan))
        ZPrePlanCacher::instance()->removeCache(m_preplan);
}

} // namespace Preplan
} // namespace CmdImpl
