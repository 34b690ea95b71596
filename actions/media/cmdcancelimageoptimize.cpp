#include "actions/media/cmdcancelimageoptimize.h"

#include "model/media/zpictureoptimize.h"
#include "actions/media/zpicoptimizeparam.h"

namespace CmdImpl {
namespace Media {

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
    st_PicOptimizeParamStru param;
    param.optimise = false;
    ZPicOptimizeRun::run(param, QObject::tr("取消优化"));
}

} // namespace Media
} // namespace CmdImpl
