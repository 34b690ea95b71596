#include "actions/commands/cmdcachepreplan.h"

#include <QApplication>
#include <QCoreApplication>

#include "model/project/preplan/zpreplancacher.h"
#include "model/project/preplan/zpreplanmediaitem.h"
#include "base/core/ihostlink.h"
#include "base/toolkit/dialogs/ztipdlg.h"

namespace CmdImpl {
namespace Preplan {

CachePrePlan::CachePrePlan(ZPrePlanMediaItem *preplan, bool foreground, bool passOn)
    : m_preplan(preplan), m_passOn(passOn), m_foreground(foreground)
{
    // Built here, the command runs only while its pre-plan lives (its target's precondition)
    writeFields(*this);
}

CachePrePlan::CachePrePlan(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readFields(*this);
}

void CachePrePlan::redo()
{
    ZPrePlanMediaItem *preplan = m_preplan;
    if (!preplan)
        return;
    ZPrePlanCacher *cacher = ZPrePlanCacher::instance();
    if (!ZPrePlanCacher::hasOversizedMedia(preplan)) {
        if (m_foreground)
            cacher->setManualCachePrePlan(preplan);
        cacher->cachePrePlan(preplan, m_passOn);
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
