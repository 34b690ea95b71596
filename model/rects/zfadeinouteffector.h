#pragma once

#include "model/rects/zrendereffectorbase.h"

// The fade: opacity runs between its two key points, the volume at twice that rate.
class ZV_EXPORT ZFadeInOutEffector : public ZRenderEffectorBase
{
public:
    using ZRenderEffectorBase::ZRenderEffectorBase;
    RenderSwitchEffectType type() const override { return RenderSwitchFadeInOut; }
    // Below 0 the held values; else the values between the first two key points (false with
    // fewer than two). Render thread.
    bool process(qint64 time, RenderNotifyParams &params) override;
    // Re-applies a program file's look to the engine item and holds the end values, then ends.
    void finish() override;
};
