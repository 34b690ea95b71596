#pragma once

#include "zglobal.h"

#include "zwebaddresspage.h"

// The contact page of the Help menu.
class ZV_EXPORT ZContactDialog : public ZWebAddressPage
{
    Q_OBJECT

public:
    explicit ZContactDialog(QWidget *parent = nullptr);
};
