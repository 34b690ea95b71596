#pragma once

#include "surfaces/effectpanels/zeffectformbody.h"

// The magnifying glass (kind 15): centre in percent, size 5 to 50 percent, magnification 1 to 6
// (slider in hundredths, decimal spin box) and edge softness 0 to 0.05 in steps of 1/2000. Main thread.
class ZV_EXPORT ZMagnifyEffectPanelBody : public ZEffectFormBody
{
    Q_OBJECT

public:
    explicit ZMagnifyEffectPanelBody(QWidget *parent = nullptr);
};
