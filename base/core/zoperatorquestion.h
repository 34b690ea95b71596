#pragma once

#include <QString>
#include <functional>

#include "base/core/zglobal.h"

// A question or notice that a layer below the surfaces puts to the operator: the tip box's
// icon, title, text, buttons and default button. The model and the drivers show no box
// themselves; the operator flows install the asker at wiring, which shows the tip box and
// answers the button pressed. Main thread.
struct ZOperatorQuestion
{
    enum Icon { Information, Question, Warning, Critical };
    // The tip box's button values
    enum Button { NoButton = 0, Ok = 0x400, Yes = 0x4000, No = 0x10000, Close = 0x200000, Cancel = 0x400000 };

    Icon icon = Information;
    QString title;
    QString text;
    int buttons = Ok;
    int defaultButton = NoButton;
    // Over the active window (else without a parent).
    bool overActiveWindow = true;
};

using ZOperatorAsker = std::function<int(const ZOperatorQuestion &question)>;

// Takes the asker over (an empty one uninstalls); answers the one it replaced.
ZV_EXPORT ZOperatorAsker installOperatorAsker(ZOperatorAsker asker);
// The button the operator pressed; NoButton, nothing shown, while no asker is installed.
ZV_EXPORT int askOperator(const ZOperatorQuestion &question);
