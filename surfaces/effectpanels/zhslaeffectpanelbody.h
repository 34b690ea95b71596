#pragma once

#include "surfaces/effectpanels/zeffectformbody.h"

// Brightness, saturation and contrast (kind 25), each shown as -100 to 100 around 0 and stored as
// a fraction 0 to 1 with the neutral 0.5. Main thread.
class ZV_EXPORT ZHSLAEffectPanelBody : public ZEffectFormBody
{
    Q_OBJECT

public:
    explicit ZHSLAEffectPanelBody(QWidget *parent = nullptr);
};
