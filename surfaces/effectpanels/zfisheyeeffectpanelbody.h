#pragma once

#include "surfaces/effectpanels/zeffectformbody.h"

// The fisheye lens (kind 11): centre X and Y in percent, radius in percent (0 to 50, loaded cut)
// and amount 0 to 5 as a slider in hundredths and a decimal spin box. Main thread.
class ZV_EXPORT ZFisheyeEffectPanelBody : public ZEffectFormBody
{
    Q_OBJECT

public:
    explicit ZFisheyeEffectPanelBody(QWidget *parent = nullptr);
};
