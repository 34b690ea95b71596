#include "actions/commands/cmdpreplantimecodesetting.h"

#include "base/core/zmessages.h"
#include "model/project/preplan/zpreplanmediaitem.h"
#include "base/core/zsafeobjectregistry.h"
#include "base/core/zmessageids.h"

namespace CmdImpl {
namespace Preplan {

namespace {
// The live pre-plan the reference names, or null.
ZPrePlanMediaItem *livePreplan(const ZCMD::ZObjectRef<ZPrePlanMediaItem> &ref)
{
    ZPrePlanMediaItem *preplan = ref;
    return preplan && ZSafeObjectRegistry::instance()->isAlive(preplan) ? preplan : nullptr;
}
} // namespace

PrePlanTimeCodeSetting::PrePlanTimeCodeSetting(ZPrePlanMediaItem *preplan, bool flag, qint64 value)
    : m_preplan(preplan), m_flag(flag), m_value(value)
{
    writeFields(*this);
    // Built here, it runs only on a pre-plan: beside its target's precondition, none is refused too
    addPrecondition([this] { return livePreplan(m_preplan) != nullptr; });
}

PrePlanTimeCodeSetting::PrePlanTimeCodeSetting(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readFields(*this);
}

void PrePlanTimeCodeSetting::redo()
{
    ZPrePlanMediaItem *preplan = livePreplan(m_preplan);
    if (!preplan)
        return;
    apply(preplan, m_flag, m_value);
    zmsg::post<ZMsg::LibraryChanged>(nullptr, preplan, false);
}

} // namespace Preplan
} // namespace CmdImpl
