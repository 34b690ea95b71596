#pragma once

#include "base/core/zglobal.h"

class QAbstractSlider;
class QAbstractSpinBox;
class QDoubleSpinBox;
class QSpinBox;
class QWidget;

// How effect bodies show a loaded value in their sliders and number boxes: a control already
// showing it is left alone, one being set is blocked for the call (a load announces nothing), and
// a number box's several repaint requests of one new value become one. Main thread.
namespace ZEffectNumberBox {

// Lays the box's text out without the shaper: it shows digits and a sign, which need none.
ZV_EXPORT void showWithoutShaping(QAbstractSpinBox *box);

// Whether the box holds the value and shows it as setValue writes it: setting it again would
// change nothing but repaint. anyFocus: whether some widget has the keyboard focus at all.
ZV_EXPORT bool shows(const QSpinBox *spin, int value, bool anyFocus);
ZV_EXPORT bool shows(const QDoubleSpinBox *spin, double value, bool anyFocus);

// Shows the value without announcing it; edit is the box's line edit (null: none held).
ZV_EXPORT void showValue(QSpinBox *spin, QWidget *edit, int value, bool anyFocus);
ZV_EXPORT void showValue(QDoubleSpinBox *spin, QWidget *edit, double value, bool anyFocus);
ZV_EXPORT void showValue(QAbstractSlider *slider, int value);

// The box's own line edit, for showValue.
ZV_EXPORT QWidget *lineEditOf(QAbstractSpinBox *box);

} // namespace ZEffectNumberBox
