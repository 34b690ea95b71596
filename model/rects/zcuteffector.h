#pragma once

#include "model/rects/zrendereffectorbase.h"

// The cut: changes over at once and writes nothing into the render notification.
class ZV_EXPORT ZCutEffector : public ZRenderEffectorBase
{
public:
    using ZRenderEffectorBase::ZRenderEffectorBase;
    RenderSwitchEffectType type() const override { return RenderSwitchCut; }
    // Writes nothing; false.
    bool process(qint64 time, RenderNotifyParams &params) override;
};
