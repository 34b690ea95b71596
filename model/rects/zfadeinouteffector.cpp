#include "model/rects/zfadeinouteffector.h"

#include <algorithm>

#include "engine/core/izorvanerenderitem.h"
#include "model/effects/irenderrectfile.h"
#include "model/rects/zrenderrectbase.h"

bool ZFadeInOutEffector::process(qint64 time, RenderNotifyParams &params)
{
    if (time < 0) {
        params.alpha = m_heldAlpha.load();
        params.volume = m_heldVolume.load();
        return true;
    }
    SwitchKeyPoint a;
    SwitchKeyPoint b;
    {
        QReadLocker locker(&m_lock);
        if (m_keyPoints.size() < 2)
            return false;
        a = m_keyPoints.at(0);
        b = m_keyPoints.at(1);
    }
    const float span = float(b.time - a.time);
    // Equal key times end the fade at once
    float progress = span > 0 ? float(time) / span : 1.0f;
    if (progress >= 1.0f)
        progress = 1.0f;
    const bool rising = b.params.alpha > a.params.alpha;
    if (m_volumeEnabled) {
        const float v = float(a.params.volume) + 2.0f * progress * float(b.params.volume - a.params.volume);
        qint32 volume = qint32(v);
        volume = rising ? std::min(volume, b.params.volume) : std::max(volume, b.params.volume);
        params.volume = volume;
        m_heldVolume.store(volume);
    }
    if (m_alphaEnabled) {
        float alpha = a.params.alpha + (b.params.alpha - a.params.alpha) * progress;
        alpha = rising ? std::min(alpha, b.params.alpha) : std::max(alpha, b.params.alpha);
        params.alpha = alpha;
        m_heldAlpha.store(alpha);
    }
    return true;
}

void ZFadeInOutEffector::finish()
{
    IRenderRectFile *file = renderRectFile(m_rect);
    if (file && m_rect->renderItem()) {
        const VIDEO_PROPERTY look = file->videoProperty();
        m_rect->renderItem()->SetVideoProperty(&look);
        const QList<SwitchKeyPoint> points = keyPoints();
        if (points.size() >= 2) {
            if (m_alphaEnabled)
                m_heldAlpha.store(points.at(1).params.alpha);
            if (m_volumeEnabled)
                m_heldVolume.store(points.at(1).params.volume);
        }
    }
    ZRenderEffectorBase::finish();
}
