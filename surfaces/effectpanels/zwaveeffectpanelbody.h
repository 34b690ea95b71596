#pragma once

#include "surfaces/effectpanels/zeffectformbody.h"

// The sway (kind 20): a rate 0 to 50 stored as the period 5500 - 100 x rate ms (loaded to the
// nearest), and the X and Y amplitude in percent. Main thread.
class ZV_EXPORT ZWaveEffectPanelBody : public ZEffectFormBody
{
    Q_OBJECT

public:
    explicit ZWaveEffectPanelBody(QWidget *parent = nullptr);
};
