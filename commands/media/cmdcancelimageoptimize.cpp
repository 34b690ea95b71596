#include "cmdcancelimageoptimize.h"

#include "zpictureoptimize.h"
#include "zpictureprogress.h"
#include "zcommandfactory.h"

namespace CmdImpl {
namespace Media {

namespace {
const ZCMD::ZCommandRegistration<CancelImageOptimize> cancelImageOptimizeRegistration(CancelImageOptimize::TypeId);
}

CancelImageOptimize::CancelImageOptimize() = default;

CancelImageOptimize::CancelImageOptimize(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
}

void CancelImageOptimize::redo()
{
    if (!isDirectExecution()) {
        ZPictureOptimize::instance()->cancelImageOptimize();
        return;
    }
    st_PictureProgressParam param;
    param.optimise = 0;
    ZPictureProgress::runDialog(param, QObject::tr("取消优化"));
}

} // namespace Media
} // namespace CmdImpl
