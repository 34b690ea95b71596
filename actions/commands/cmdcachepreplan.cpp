#include "actions/commands/cmdcachepreplan.h"

#include <QApplication>
#include <QCoreApplication>

#include "model/project/preplan/zpreplancacher.h"
#include "model/project/preplan/zpreplanmediaitem.h"
#include "base/core/zsafeobjectregistry.h"
#include "base/core/ihostlink.h"
#include "base/toolkit/dialogs/ztipdlg.h"

namespace CmdImpl {
namespace Preplan {

CachePrePlan::CachePrePlan(ZPrePlanMediaItem *preplan, bool foreground, bool passOn)
    : m_passOn(passOn), m_foreground(foreground)
{
    writeObjectArg(0, preplan);
    writeArg(1, m_passOn);
    writeArg(2, m_foreground);
    addObjectPrecondition(0, m_preplan);
}

CachePrePlan::CachePrePlan(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    m_preplan = dynamic_cast<ZPrePlanMediaItem *>(ZSafeObjectRegistry::instance()->find(readArg(0).toString()));
    readArg(1, m_passOn);
    readArg(2, m_foreground);
}

void CachePrePlan::redo()
{
    if (!m_preplan || !ZSafeObjectRegistry::instance()->isAlive(m_preplan))
        return;
    ZPrePlanCacher *cacher = ZPrePlanCacher::instance();
    if (!ZPrePlanCacher::hasOversizedMedia(m_preplan)) {
        if (m_foreground)
            cacher->setManualCachePrePlan(m_preplan);
        cacher->cachePrePlan(m_preplan, m_passOn);
        return;
    }
    IHostLink *network = hostLink();
    if (network->isValid() && !(network->role() & (0x02 | 0x08)))
        return;
    if (m_foreground)
        ZTipDlg::warning(QApplication::activeWindow(), QCoreApplication::translate("CmdImpl::Preplan", "预案缓存"),
                         QCoreApplication::translate("CmdImpl::Preplan", "资源不足, 无法缓存"), ZTipDlg::Ok,
                         ZTipDlg::NoButton);
}

} // namespace Preplan
} // namespace CmdImpl
