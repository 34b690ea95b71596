#pragma once

#include "surfaces/effectpanels/zeffectformbody.h"

// The offset with blending (kind 23): X and Y offset and blend in percent. Its changes store and
// announce also unbound (the header panel then ignores them). Main thread.
class ZV_EXPORT ZOffsetEffectPanelBody : public ZEffectFormBody
{
    Q_OBJECT

public:
    explicit ZOffsetEffectPanelBody(QWidget *parent = nullptr);
};
