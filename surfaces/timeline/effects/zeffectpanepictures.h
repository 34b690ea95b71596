#pragma once

#include <QCursor>
#include <QImage>

// Pictures of the effect rows, loaded once; those the resources lack are drawn.
namespace zeffectpanepictures {
// The fold button's strip: folded (up) or unfolded (down).
QImage foldStrip(bool unfolded);
// The settings button's strip of four frames (disabled, normal, hover, pressed).
QImage settingStrip();
// The pen shown over a curve, its hot spot at its bottom-left pixel.
QCursor penCursor();
} // namespace zeffectpanepictures
