#pragma once

#include "surfaces/effectpanels/zroweffectpanelbody.h"

// The blur: its strength (effect type 18). Main thread.
class ZV_EXPORT ZBlurEffectPanelBody : public ZRowEffectPanelBody
{
    Q_OBJECT

public:
    explicit ZBlurEffectPanelBody(QWidget *parent = nullptr);
};
