#pragma once

#include "surfaces/effectpanels/zcoloreffectformbody.h"

// The matte (kind 1): the colour row, the tolerance "range" 0 to 1 (slider in hundredths,
// decimal spin box) and the keyed colour's red, green and blue, loaded with halves away from
// zero. Main thread.
class ZV_EXPORT ZMatteEffectPanelBody : public ZColorEffectFormBody
{
    Q_OBJECT

public:
    explicit ZMatteEffectPanelBody(QWidget *parent = nullptr);

public slots:
    // The picker dialog where the cursor stands on the desktop (X11 positions are never negative).
    void onPickScreenColor() override;
};
