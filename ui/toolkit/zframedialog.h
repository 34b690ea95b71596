#pragma once

#include <QString>

#include <functional>

#include "zglobal.h"

class QWidget;

// A modal frame around one input widget with Ok and Cancel. Main thread only.
class ZV_EXPORT ZFrameDialog
{
public:
    // Runs the dialog; check runs when Ok is pressed and keeps the dialog open when it returns
    // true. Answers the standard button that ended it (Ok 0x400, Cancel 0x400000). The input widget
    // stays the caller's: it is handed back without a parent when the dialog ends.
    static int getInputValue(QWidget *parent, const QString &title, const QString &label, QWidget *input,
                             const std::function<bool()> &check);
};
