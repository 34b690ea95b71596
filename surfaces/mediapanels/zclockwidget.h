#pragma once

#include <QColor>
#include <functional>

#include "kinds/items/simclock/st_simulateclockmediastru.h"
#include "base/toolkit/dialogs/zdialogcontentbase.h"

class QComboBox;
class QFontComboBox;
class QLineEdit;
class QPushButton;
class SimulateClockWidget;
namespace ZUILIB {
class ZColorSelectBtn;
class ZToolButton;
} // namespace ZUILIB

// Dialog content of an analogue clock's look: font, size and style, the back and text colours,
// the tick and hand colours, the fixed text and the date block's options, over a live preview.
// The record being edited is the preview's; every control change is applied to it at once.
// The record comes in through the constructor and goes out through clockInfo. GUI thread only.
class ZV_EXPORT ZClockWidget : public ZDialogContentBase
{
    Q_OBJECT

public:
    using Look = st_SimulateClockMediaStru::_SimulateClockInfo;

    ZClockWidget(const Look &look, QWidget *parent = nullptr);
    // The edited look (the preview's record).
    const Look &clockInfo() const;
    SimulateClockWidget *preview() const { return m_preview; }

    // The colour pickers: each opens the colour dialog on its field and shows the result.
    QPushButton *colourButton(const QString &objectName) const;

private slots:
    void on_font_currentTextChanged(const QString &text);
    void on_fontSize_currentTextChanged(const QString &text);
    void on_bold_toggled(bool on);
    void on_italic_toggled(bool on);
    void on_underline_toggled(bool on);
    void on_backColor_clicked();
    void on_fontColor_clicked();
    void on_minitePoint_clicked();
    void on_secondPoint_clicked();
    void on_hourHand_clicked();
    void on_miniteHand_clicked();
    void on_secondHand_clicked();
    void on_checkDate_toggled(bool on);
    void on_checkWeek_toggled(bool on);
    void on_checkLuar_toggled(bool on);
    void on_checkMult_toggled(bool on);
    void on_fixedText_textChanged(const QString &text);

private:
    void buildForm();
    // Copies the preview's record, changes the copy and hands it back.
    void applyChange(const std::function<void(Look &)> &change);
    // The colour dialog started at the field's colour; an accepted pick goes into the field.
    void pickColor(QColor Look::*field, QPushButton *button);
    // The colour on its button: a colour bar, or the plain buttons' style sheet (alpha not shown).
    void showColor(QPushButton *button, const QColor &colour);
    void setStateBit(int bit, bool on);
    void loadControls();

    SimulateClockWidget *m_preview = nullptr;
    QFontComboBox *m_font = nullptr;
    QComboBox *m_fontSize = nullptr;
    ZUILIB::ZToolButton *m_bold = nullptr;
    ZUILIB::ZToolButton *m_italic = nullptr;
    ZUILIB::ZToolButton *m_underline = nullptr;
    ZUILIB::ZColorSelectBtn *m_backColor = nullptr;
    ZUILIB::ZColorSelectBtn *m_fontColor = nullptr;
    QPushButton *m_minitePoint = nullptr;
    QPushButton *m_secondPoint = nullptr;
    QPushButton *m_hourHand = nullptr;
    QPushButton *m_miniteHand = nullptr;
    QPushButton *m_secondHand = nullptr;
    QLineEdit *m_fixedText = nullptr;
    ZUILIB::ZToolButton *m_checkDate = nullptr;
    ZUILIB::ZToolButton *m_checkWeek = nullptr;
    ZUILIB::ZToolButton *m_checkLuar = nullptr;
    ZUILIB::ZToolButton *m_checkMult = nullptr;
};
