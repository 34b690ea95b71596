#pragma once

#include <QString>

#include "zglobal.h"

class QWidget;

// Modal tip boxes. Buttons are standard-button flags (Ok 0x400, Yes 0x4000, No 0x10000); the
// result is the button that closed the box. Main thread only.
class ZV_EXPORT ZTipDlg
{
public:
    static int information(QWidget *parent, const QString &title, const QString &text, int buttons, int defaultButton);
    static int warning(QWidget *parent, const QString &title, const QString &text, int buttons, int defaultButton);
    static int question(QWidget *parent, const QString &title, const QString &text, int buttons, int defaultButton);
};
