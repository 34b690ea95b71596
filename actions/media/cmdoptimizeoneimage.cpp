#include "actions/media/cmdoptimizeoneimage.h"

#include <QFileInfo>

#include "model/media/zimagemediaitem.h"
#include "base/common/zmd5cachemanager.h"
#include "model/media/zpictureoptimize.h"
#include "actions/media/zpicoptimizeparam.h"

namespace CmdImpl {
namespace Media {

OptimizeOneImage::OptimizeOneImage(const QString &guid, int optimise, int width, int height, char ask)
    : m_item(ZCMD::ZObjectRef<ZImageMediaItem>::fromGuid(guid)), m_optimise(optimise), m_width(width), m_height(height),
      m_ask(ask)
{
    writeFields(*this);
}

OptimizeOneImage::OptimizeOneImage(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readFields(*this);
}

void OptimizeOneImage::redo()
{
    ZImageMediaItem *item = m_item;
    ZPictureOptimize *optimizer = ZPictureOptimize::instance();
    if (m_optimise == 0) {
        if (item)
            optimizer->cancelOptimize(item);
        return;
    }
    if (m_width < 1 || m_height < 1)
        return;
    if (!m_ask || !isDirectExecution()) {
        if (!item)
            return;
        item->setOptSize(m_width, m_height);
        optimizer->optimizeOneImage(item, m_width, m_height);
        return;
    }
    if (item) {
        item->setOptSize(m_width, m_height);
        const QString copy = ZMD5CacheManager::instance()->optimizedImagePath(item->sourcePath(), QSize(m_width, m_height));
        if (!copy.isEmpty() && QFileInfo(copy).isFile()) {
            item->setPictureOpt(true);
            return;
        }
    }
    st_PicOptimizeParamStru param;
    param.allImages = false;
    param.width = m_width;
    param.height = m_height;
    param.item = m_item;
    ZPicOptimizeRun::run(param);
}

} // namespace Media
} // namespace CmdImpl
