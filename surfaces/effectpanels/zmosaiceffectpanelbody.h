#pragma once

#include "surfaces/effectpanels/zeffectformbody.h"

// The mosaic over one rectangle (kind 9): the rectangle in percent of the picture and the block
// size shown as block counts 1 to 200, stored as their reciprocals. Main thread.
class ZV_EXPORT ZMosaicEffectPanelBody : public ZEffectFormBody
{
    Q_OBJECT

public:
    explicit ZMosaicEffectPanelBody(QWidget *parent = nullptr);
};
