#pragma once

#include "surfaces/effectpanels/zroweffectpanelbody.h"

// The colour adjustment: red, green and blue offsets (effect type 14). Main thread.
class ZV_EXPORT ZAdjustRGBEffectPanelBody : public ZRowEffectPanelBody
{
    Q_OBJECT

public:
    explicit ZAdjustRGBEffectPanelBody(QWidget *parent = nullptr);
};
