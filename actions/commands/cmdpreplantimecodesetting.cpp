#include "actions/commands/cmdpreplantimecodesetting.h"

#include "base/core/zmessages.h"
#include "model/project/preplan/zpreplanmediaitem.h"
#include "base/core/zsafeobjectregistry.h"
#include "base/core/zmessageids.h"

namespace CmdImpl {
namespace Preplan {

namespace {
// The live pre-plan of the GUID, or null.
ZPrePlanMediaItem *findPreplan(const QString &guid)
{
    ZSafeObjectRegistry *registry = ZSafeObjectRegistry::instance();
    auto *preplan = dynamic_cast<ZPrePlanMediaItem *>(registry->find(guid));
    return preplan && registry->isAlive(preplan) ? preplan : nullptr;
}
} // namespace

PrePlanTimeCodeSetting::PrePlanTimeCodeSetting(ZPrePlanMediaItem *preplan, bool flag, qint64 value)
    : m_flag(flag), m_value(value)
{
    writeObjectArg(0, preplan);
    writeArg(1, m_flag);
    writeArg(2, m_value);
    m_preplan = readArg(0).toString();
    const QString guid = m_preplan;
    addPrecondition([guid] { return findPreplan(guid) != nullptr; });
}

PrePlanTimeCodeSetting::PrePlanTimeCodeSetting(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    m_preplan = readArg(0).toString();
    readArg(1, m_flag);
    readArg(2, m_value);
}

void PrePlanTimeCodeSetting::redo()
{
    ZPrePlanMediaItem *preplan = findPreplan(m_preplan);
    if (!preplan)
        return;
    apply(preplan, m_flag, m_value);
    zmsg::post<ZMsg::LibraryChanged>(nullptr, preplan, false);
}

} // namespace Preplan
} // namespace CmdImpl
