#include "actions/commands/cmdclearcache.h"

#include "base/core/zcommandfactory.h"
#include "model/project/preplan/zpreplancacher.h"

namespace CmdImpl {
namespace Preplan {

namespace {
const ZCMD::ZCommandRegistration<ClearCache> clearCacheRegistration(ClearCache::TypeId);
}

ClearCache::ClearCache(const ZDataPack &pack) : ZCMD::ZCommandAction(pack) {}

void ClearCache::redo()
{
    ZPrePlanCacher::instance()->clearCache();
}

} // namespace Preplan
} // namespace CmdImpl
