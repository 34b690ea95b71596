#pragma once

#include <QString>
#include <functional>

#include "zglobal.h"

// Detects a DeckLink input's display mode code and pixel format ("uyvy422" or "bgra") by device
// name; false when the input cannot be asked (no DeckLink driver on this host).
ZV_EXPORT bool detectDeckLinkInputFormat(const QString &deviceName, int &displayMode, QString &pixelFormat);
// The display mode's four-character text ("Hp50" and the like); empty for an unknown code.
ZV_EXPORT QString deckLinkModeName(int displayMode);

// Where the driver's detection is installed (the capture backend, or a test).
using ZDeckLinkDetector = std::function<bool(const QString &, int &, QString &)>;
ZV_EXPORT void setDeckLinkDetector(const ZDeckLinkDetector &detector);
