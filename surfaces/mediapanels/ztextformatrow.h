#pragma once

// The text-format row of the text item dialogs (timer, clock, weather): the bold, italic and
// underline toggles and the text and background colour buttons, applied to a QTextCharFormat.

#include <QColor>
#include <QString>
#include <QTextCharFormat>
#include <functional>

class QComboBox;
class QFontComboBox;
class QObject;
class QWidget;

namespace ZUILIB {
class ZColorSelectBtn;
class ZToolButton;
} // namespace ZUILIB

namespace ztextformatrow {

enum Style { Bold, Italic, Underline };

// The row's buttons; any may be null where a dialog has no such button.
struct Buttons
{
    ZUILIB::ZColorSelectBtn *textColor = nullptr;
    ZUILIB::ZColorSelectBtn *backColor = nullptr;
    ZUILIB::ZToolButton *bold = nullptr;
    ZUILIB::ZToolButton *italic = nullptr;
    ZUILIB::ZToolButton *underline = nullptr;
};

// The font and point size boxes of the row, 100 and 80 wide, named "fontComboBox" and "cbFontSize";
// the size box is editable and its list items take itemStyle.
void fontBoxes(QWidget *parent, const QString &itemStyle, QFontComboBox *&font, QComboBox *&size);

// A colour button of the row, named name, 26 by 22 at the least.
ZUILIB::ZColorSelectBtn *colourButton(QWidget *parent, const QString &name);

// A style toggle of the row, named name, 26 by 22 at the least, with the tip of its style.
ZUILIB::ZToolButton *styleButton(QWidget *parent, const QString &name, Style style);

// Applies the clicked button of row to format: a toggle sets its style from its checked state, a
// colour button asks pick for a colour starting from the format's and, given a valid one, sets it
// on the format and the button. False when clicked is none of the row's buttons.
bool apply(const QObject *clicked, const Buttons &row, QTextCharFormat &format,
           const std::function<QColor(const QColor &start)> &pick);

} // namespace ztextformatrow
