#pragma once

#include <QColor>

#include "base/core/zglobal.h"

// Colour buttons: a ZToolButton whose colour lives in the property "__color" and which opens
// ZSubColorDialog on click. GUI thread only.
namespace ZUILIB {

class ZToolButton;

// The colour in "__color"; invalid when missing or not a colour.
ZV_EXPORT QColor buttonColor(const ZToolButton *button);
// Installs the colour look when the button has none, wires the click to the colour dialog, then
// stores the colour as setButtonColor does.
ZV_EXPORT void setColorButton(ZToolButton *button, const QColor &color);
// Stores a new valid colour and emits colorChanged; an equal or invalid colour changes nothing.
// A button without a look becomes a colour button first.
ZV_EXPORT void setButtonColor(ZToolButton *button, const QColor &color);

} // namespace ZUILIB
