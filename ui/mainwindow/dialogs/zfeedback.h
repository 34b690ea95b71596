#pragma once

#include "zglobal.h"

#include "zwebaddresspage.h"

// The feedback page of the Help menu; feedback goes through the maker's web site.
class ZV_EXPORT ZFeedback : public ZWebAddressPage
{
    Q_OBJECT

public:
    explicit ZFeedback(QWidget *parent = nullptr);
};
