#include "actions/media/cmdoptimizeallimage.h"

#include "model/media/zpictureoptimize.h"
#include "actions/media/zpicoptimizeparam.h"

namespace CmdImpl {
namespace Media {

OptimizeAllImage::OptimizeAllImage(int width, int height) : m_width(width), m_height(height)
{
    writeFields(*this);
}

OptimizeAllImage::OptimizeAllImage(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readFields(*this);
}

void OptimizeAllImage::redo()
{
    if (m_width < 1 || m_height < 1)
        return;
    if (!isDirectExecution()) {
        ZPictureOptimize::instance()->optimizeAllImage(m_width, m_height);
        return;
    }
    ZPictureOptimize::instance()->setDefaultSize(m_width, m_height);
    st_PicOptimizeParamStru param;
    param.width = m_width;
    param.height = m_height;
    ZPicOptimizeRun::run(param);
}

} // namespace Media
} // namespace CmdImpl
