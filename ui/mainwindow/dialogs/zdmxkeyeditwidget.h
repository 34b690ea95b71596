#pragma once

#include "zglobal.h"

#include "zexternalkeyeditbase.h"

// The DMX mapping editor page.
class ZV_EXPORT ZDmxKeyEditWidget : public ZExternalKeyEditBase
{
    Q_OBJECT

public:
    explicit ZDmxKeyEditWidget(QWidget *parent = nullptr);
};
