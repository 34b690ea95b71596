#include "model/rects/zrendereffectorbase.h"

#include <algorithm>

void ZRenderEffectorBase::finish()
{
    {
        QWriteLocker locker(&m_lock);
        m_keyPoints.clear();
    }
    m_volumeEnabled = true;
    m_alphaEnabled = true;
}

bool ZRenderEffectorBase::addKeyPoint(qint64 time, const RenderNotifyParams &params)
{
    QWriteLocker locker(&m_lock);
    m_keyPoints.append(SwitchKeyPoint{time, params});
    std::stable_sort(m_keyPoints.begin(), m_keyPoints.end(),
                     [](const SwitchKeyPoint &a, const SwitchKeyPoint &b) { return a.time < b.time; });
    return true;
}

QList<SwitchKeyPoint> ZRenderEffectorBase::keyPoints() const
{
    QReadLocker locker(&m_lock);
    return m_keyPoints;
}
