#include "zpicoptimizedeal.h"

#include "zpictureoptimize.h"

ZPicOptimizeDeal::ZPicOptimizeDeal(const QString &sourcePath, const QString &resourceId, int width, int height,
                                   const QString &guid)
    : m_sourcePath(sourcePath)
    , m_resourceId(resourceId)
    , m_width(width)
    , m_height(height)
    , m_guid(guid)
{
    setAutoDelete(true);
}

void ZPicOptimizeDeal::run()
{
    QStringList result;
    if (ZPictureOptimize *optimizer = ZPictureOptimize::instance())
        result = optimizer->optimizeImage(m_sourcePath, m_resourceId, m_width, m_height);
    result << m_guid;
    emit optimizeFinish(result);
}
