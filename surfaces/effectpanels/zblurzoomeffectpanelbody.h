#pragma once

#include "surfaces/effectpanels/zroweffectpanelbody.h"

// The zoom blur: centre and strength (effect type 16). Main thread.
class ZV_EXPORT ZBlurZoomEffectPanelBody : public ZRowEffectPanelBody
{
    Q_OBJECT

public:
    explicit ZBlurZoomEffectPanelBody(QWidget *parent = nullptr);
};
