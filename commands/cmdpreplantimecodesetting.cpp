#include "cmdpreplantimecodesetting.h"

#include "zmsgengine.h"
#include "zpreplanmediaitem.h"
#include "zsafeobjectregistry.h"

namespace CmdImpl {
namespace Preplan {

PrePlanTimeCodeSetting::PrePlanTimeCodeSetting(ZPrePlanMediaItem *preplan, bool flag, qint64 value)
    : m_flag(flag), m_value(value)
{
    writeObjectArg(0, preplan);
    writeArg(1, m_flag);
    writeArg(2, m_value);
    addObjectPrecondition(0, m_preplan);
}

PrePlanTimeCodeSetting::PrePlanTimeCodeSetting(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    m_preplan = dynamic_cast<ZPrePlanMediaItem *>(ZSafeObjectRegistry::instance()->find(readArg(0).toString()));
    readArg(1, m_flag);
    readArg(2, m_value);
}

void PrePlanTimeCodeSetting::redo()
{
    if (!m_preplan)
        return;
    apply(m_preplan, m_flag, m_value);
    ZMsgEngine::instance()->postMessage(1708, static_cast<QObject *>(m_preplan), false);
}

} // namespace Preplan
} // namespace CmdImpl
