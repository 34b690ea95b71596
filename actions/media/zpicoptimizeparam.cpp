#include "actions/media/zpicoptimizeparam.h"

#include "model/media/zimagemediaitem.h"
#include "model/media/zpictureoptimize.h"

namespace {
ZPicOptimizeRun::Runner &installed()
{
    static ZPicOptimizeRun::Runner runner;
    return runner;
}
} // namespace

void ZPicOptimizeRun::setRunner(Runner runner)
{
    installed() = std::move(runner);
}

void ZPicOptimizeRun::run(const st_PicOptimizeParamStru &param, const QString &caption)
{
    if (installed()) {
        installed()(param, caption);
        return;
    }
    ZPictureOptimize *optimizer = ZPictureOptimize::instance();
    if (!param.optimise)
        optimizer->cancelImageOptimize();
    else if (param.allImages)
        optimizer->optimizeAllImage(param.width, param.height);
    else if (param.item)
        optimizer->optimizeOneImage(param.item, param.width, param.height);
}
