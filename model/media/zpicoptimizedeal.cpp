#include "model/media/zpicoptimizedeal.h"

#include "model/media/zpictureoptimize.h"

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

ZPicOptimizeDeal::ZPicOptimizeDeal(const QString &sourcePath, const QString &resourceId, bool explicitSize)
    : m_sourcePath(sourcePath), m_resourceId(resourceId), m_explicitSize(explicitSize)
{
    setAutoDelete(true);
}

void ZPicOptimizeDeal::setSize(int width, int height)
{
    m_width = width;
    m_height = height;
}

void ZPicOptimizeDeal::run()
{
    QStringList result;
    if (ZPictureOptimize *optimizer = ZPictureOptimize::instance())
        result = optimizer->optimizeImage(m_sourcePath, m_resourceId, m_explicitSize ? m_width : 0,
                                          m_explicitSize ? m_height : 0);
    result << m_guid;
    emit optimizeFinish(result);
}
