#pragma once

#include "surfaces/effectpanels/zcoloreffectformbody.h"

// The colour blink (kind 19): the colour row and red, green and blue over the period, duration
// and fade as whole numbers. Its changes announce and recolour also unbound (storing only
// bound); the picker button always opens the picker dialog. Main thread.
class ZV_EXPORT ZScreenblinkEffectPanelBody : public ZColorEffectFormBody
{
    Q_OBJECT

public:
    explicit ZScreenblinkEffectPanelBody(QWidget *parent = nullptr);
};
