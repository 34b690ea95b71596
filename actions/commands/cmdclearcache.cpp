#include "actions/commands/cmdclearcache.h"

#include "model/project/preplan/zpreplancacher.h"

namespace CmdImpl {
namespace Preplan {

ClearCache::ClearCache(const ZDataPack &pack) : ZCMD::ZCommandAction(pack) {}

void ClearCache::redo()
{
    ZPrePlanCacher::instance()->clearCache();
}

} // namespace Preplan
} // namespace CmdImpl
