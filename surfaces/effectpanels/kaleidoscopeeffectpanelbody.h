#pragma once

#include "surfaces/effectpanels/zroweffectpanelbody.h"

// The kaleidoscope: centre, segment angle and turn (effect type 13). Main thread.
class ZV_EXPORT KaleidoscopeEffectPanelBody : public ZRowEffectPanelBody
{
    Q_OBJECT

public:
    explicit KaleidoscopeEffectPanelBody(QWidget *parent = nullptr);
};
