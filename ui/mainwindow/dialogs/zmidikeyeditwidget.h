#pragma once

#include "zglobal.h"

#include "zexternalkeyeditbase.h"

// The MIDI mapping editor page.
class ZV_EXPORT ZMidiKeyEditWidget : public ZExternalKeyEditBase
{
    Q_OBJECT

public:
    explicit ZMidiKeyEditWidget(QWidget *parent = nullptr);
};
