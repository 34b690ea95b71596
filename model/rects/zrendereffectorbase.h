#pragma once

#include <QList>
#include <QReadWriteLock>
#include <QtGlobal>
#include <atomic>

#include "base/core/zglobal.h"

class ZRenderRectBase;

// Switch effect kinds of a render rectangle.
enum RenderSwitchEffectType { RenderSwitchCut = 1, RenderSwitchFadeInOut = 2 };

// What a switch effect writes into the engine's render notification: opacity 0.0 to 1.0 and audio
// volume 0 to 100.
struct RenderNotifyParams
{
    float alpha = 1.0f;
    qint32 volume = 100;
};

// One key point of a switch effect, in ms from the switch time.
struct SwitchKeyPoint
{
    qint64 time = 0;
    RenderNotifyParams params;
};

// A switch effect of one render rectangle (owned by it). Key points under the effector's own lock;
// held alpha and volume are atomics written by the render thread and the main thread.
class ZV_EXPORT ZRenderEffectorBase
{
public:
    explicit ZRenderEffectorBase(ZRenderRectBase *rect) : m_rect(rect) {}
    virtual ~ZRenderEffectorBase() = default;
    ZRenderEffectorBase(const ZRenderEffectorBase &) = delete;
    ZRenderEffectorBase &operator=(const ZRenderEffectorBase &) = delete;

    virtual RenderSwitchEffectType type() const = 0;
    // Writes the effect's values at a time (ms since the switch time; below 0: the held values)
    // into params; false when it wrote nothing. Render thread.
    virtual bool process(qint64 time, RenderNotifyParams &params) = 0;
    // Ends the effect: key points cleared, both switches on again. Main thread.
    virtual void finish();
    virtual void setVolumeEnabled(bool enabled) { m_volumeEnabled = enabled; }
    virtual void setAlphaEnabled(bool enabled) { m_alphaEnabled = enabled; }

    // Appends a key point, keeping them in time order; always true.
    bool addKeyPoint(qint64 time, const RenderNotifyParams &params);
    QList<SwitchKeyPoint> keyPoints() const;
    bool isVolumeEnabled() const { return m_volumeEnabled; }
    bool isAlphaEnabled() const { return m_alphaEnabled; }
    float heldAlpha() const { return m_heldAlpha.load(); }
    void setHeldAlpha(float alpha) { m_heldAlpha.store(alpha); }
    qint32 heldVolume() const { return m_heldVolume.load(); }
    void setHeldVolume(qint32 volume) { m_heldVolume.store(volume); }
    ZRenderRectBase *rect() const { return m_rect; }

protected:
    ZRenderRectBase *m_rect = nullptr;
    std::atomic<bool> m_volumeEnabled{true};
    std::atomic<bool> m_alphaEnabled{true};
    mutable QReadWriteLock m_lock;
    QList<SwitchKeyPoint> m_keyPoints;
    std::atomic<float> m_heldAlpha{1.0f};
    std::atomic<qint32> m_heldVolume{100};
};
