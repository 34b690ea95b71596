#pragma once

#include "surfaces/effectpanels/zeffectformbody.h"

// The size pulse (kind 21): a rate 0 to 50 stored as the period 5500 - 100 x rate ms, and the
// intensity 0 to 1 as a slider in hundredths and a decimal spin box. Main thread.
class ZV_EXPORT ZScaleshakeEffectPanelBody : public ZEffectFormBody
{
    Q_OBJECT

public:
    explicit ZScaleshakeEffectPanelBody(QWidget *parent = nullptr);
};
