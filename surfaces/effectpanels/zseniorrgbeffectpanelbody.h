#pragma once

#include "surfaces/effectpanels/zeffectformbody.h"

// Channel offsets at five anchor points (kind 29): the centre and the four corners, each with red,
// green and blue spin boxes from -100 to 100 percent (loaded with halves away from zero). Main thread.
class ZV_EXPORT ZSeniorRGBEffectPanelBody : public ZEffectFormBody
{
    Q_OBJECT

public:
    explicit ZSeniorRGBEffectPanelBody(QWidget *parent = nullptr);
};
