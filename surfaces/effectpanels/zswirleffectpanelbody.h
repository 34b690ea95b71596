#pragma once

#include "surfaces/effectpanels/zeffectformbody.h"

// The swirl (kind 12): centre in percent, radius 0 to 50 percent of the width, angle in whole
// degrees up to twenty turns either way. Main thread.
class ZV_EXPORT ZSwirlEffectPanelBody : public ZEffectFormBody
{
    Q_OBJECT

public:
    explicit ZSwirlEffectPanelBody(QWidget *parent = nullptr);
};
