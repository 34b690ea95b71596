#pragma once

#include "surfaces/effectpanels/zeffectformbody.h"

// The drop shadow (kind 27): colour channels 0 to 255, opacity in percent, size 0.8 to 2 (slider in
// hundredths, decimal spin box), blur, angle and distance as whole numbers. Main thread.
class ZV_EXPORT ZShadowEffectPanelBody : public ZEffectFormBody
{
    Q_OBJECT

public:
    explicit ZShadowEffectPanelBody(QWidget *parent = nullptr);
};
