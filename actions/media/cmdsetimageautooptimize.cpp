#include "actions/media/cmdsetimageautooptimize.h"

#include <any>

#include "platform/zconfig/zconfiger.h"
#include "base/core/zmessages.h"
#include "base/core/zmessageids.h"
#include "model/media/zpictureoptimize.h"

namespace CmdImpl {
namespace Media {

SetImageAutoOptimize::SetImageAutoOptimize(bool enable, int width, int height)
    : m_enable(enable), m_width(width), m_height(height)
{
    writeFields(*this);
}

SetImageAutoOptimize::SetImageAutoOptimize(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readFields(*this);
}

void SetImageAutoOptimize::redo()
{
    if (m_enable) {
        if (m_width < 1 || m_height < 1)
            return;
        ZPictureOptimize::instance()->setDefaultSize(m_width, m_height);
    }
    ZConfiger::instance()->setConfigValue(QStringLiteral("ImageOptimize"), m_enable);
    zmsg::post<ZMsg::ImageOptimizeChanged>(nullptr, m_enable, true);
}

} // namespace Media
} // namespace CmdImpl
