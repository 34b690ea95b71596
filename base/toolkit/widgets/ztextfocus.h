#pragma once

#include "base/core/zglobal.h"

class QTextEdit;

namespace ZUILIB {

// When the text field first shows (its dialog opened), its window takes the keys and the field
// the focus with its whole text selected, so that what the user types replaces the proposed text
// at once. GUI thread only.
ZV_EXPORT void focusTextWhenShown(QTextEdit *edit);

} // namespace ZUILIB
