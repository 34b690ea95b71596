#pragma once

#include "surfaces/effectpanels/zeffectformbody.h"

// The mirror (kind 3): horizontal and vertical flip on two check buttons. A click stores the
// checked state and announces it also unbound. Main thread.
class ZV_EXPORT ZMirrorEffectPanelBody : public ZEffectFormBody
{
    Q_OBJECT

public:
    explicit ZMirrorEffectPanelBody(QWidget *parent = nullptr);
};
