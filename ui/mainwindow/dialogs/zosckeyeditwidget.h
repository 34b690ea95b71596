#pragma once

#include "zglobal.h"

#include "zexternalkeyeditbase.h"

// The OSC mapping editor page.
class ZV_EXPORT ZOscKeyEditWidget : public ZExternalKeyEditBase
{
    Q_OBJECT

public:
    explicit ZOscKeyEditWidget(QWidget *parent = nullptr);
};
