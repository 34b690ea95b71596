#include "zdeformergemanager.h"

#include "zrenderimagemaker.h"

ZDeforMergeManager::ZDeforMergeManager()
{
    autoRelease = true;
}

QSharedPointer<ZRenderImageMaker> ZDeforMergeManager::renderWinCoreMaker(IZorvaneFile *file) const
{
    QMutexLocker lock(&m_mutex);
    return m_winMakers.value(file);
}

QSharedPointer<ZRenderImageMaker> ZDeforMergeManager::renderOutputCoreMaker(IZorvaneFile *file) const
{
    QMutexLocker lock(&m_mutex);
    return m_outputMakers.value(file);
}

void ZDeforMergeManager::setWinCoreMaker(IZorvaneFile *file, const QSharedPointer<ZRenderImageMaker> &maker)
{
    QMutexLocker lock(&m_mutex);
    if (maker)
        m_winMakers.insert(file, maker);
    else
        m_winMakers.remove(file);
}

void ZDeforMergeManager::setOutputCoreMaker(IZorvaneFile *file, const QSharedPointer<ZRenderImageMaker> &maker)
{
    QMutexLocker lock(&m_mutex);
    if (maker)
        m_outputMakers.insert(file, maker);
    else
        m_outputMakers.remove(file);
}

ZDeforMergeManager *DeforMergeManagerGetter()
{
    return ZDeforMergeManager::instance();
}
