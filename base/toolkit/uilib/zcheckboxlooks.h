#pragma once

#include "base/core/zglobal.h"

class QCheckBox;

// Looks of plain QCheckBox indicators on the program's dark panels (style sheets; the box keeps
// its class, text and signals). GUI thread only.
namespace ZUILIB {

// The indicator as a 32 x 16 on/off switch picture.
ZV_EXPORT void setSwitchLook(QCheckBox *box);
// A light-edged square that fills with the accent colour and a tick when checked.
ZV_EXPORT void setCheckBoxLook(QCheckBox *box);

} // namespace ZUILIB
