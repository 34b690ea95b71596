#pragma once

#include "surfaces/effectpanels/zroweffectpanelbody.h"

// The radial blur: centre and strength (effect type 17). Main thread.
class ZV_EXPORT ZBlurRadialEffectPanelBody : public ZRowEffectPanelBody
{
    Q_OBJECT

public:
    explicit ZBlurRadialEffectPanelBody(QWidget *parent = nullptr);
};
