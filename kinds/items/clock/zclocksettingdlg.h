#pragma once

#include <QTime>

#include "kinds/items/clock/st_clockmediastru.h"
#include "base/toolkit/dialogs/zdialogcontentbase.h"

class QAbstractButton;
class QButtonGroup;
class QComboBox;
class QFontComboBox;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class QTimeEdit;
namespace ZUILIB {
class ZColorSelectBtn;
class ZToolButton;
} // namespace ZUILIB

// The look of a digital clock: font, size, colours, the parts shown, the date style and a fixed
// text before the date. setParam keeps the caller's record (not owned): the font, size and colour
// controls and the shown parts write into it at once; getParam writes the rest. The half-day flag
// and the time format are never changed. GUI thread only.
class ZV_EXPORT ZClockSettingDlg : public ZDialogContentBase
{
    Q_OBJECT

public:
    explicit ZClockSettingDlg(QWidget *parent = nullptr);

    // st_ClockMediaStru in, kept for the dialog's life; loads the controls, then connects them.
    void setParam(void *param) override;
    // st_ClockMediaStru out (the record given to setParam): the controls' values.
    void getParam(void *result) override;

public slots:
    void onSelectBackgroundColor();
    void onSelectFontColor();
    void onDayDiffChanged(int days);
    void onTimeDiffChanged(const QTime &time);
    void onTimeDiffModeChanged(QAbstractButton *button);
    // The shown parts, the fixed text and the chosen date format into the kept record.
    void onTimeFormatChanged();

private:
    // The date format of the chosen entry ("" for none).
    QString chosenDateFormat() const;
    QString chineseDateFormat() const;
    // A colour dialog started at the colour; invalid when cancelled.
    static QColor pickColour(const QColor &start);

    st_ClockMediaStru *m_record = nullptr;
    QFontComboBox *m_fontBox;
    QComboBox *m_fontSize;
    ZUILIB::ZColorSelectBtn *m_fontColour;
    ZUILIB::ZColorSelectBtn *m_backColour;
    QComboBox *m_dateFormat;
    QLineEdit *m_prefix;
    ZUILIB::ZToolButton *m_date;
    ZUILIB::ZToolButton *m_time;
    ZUILIB::ZToolButton *m_lunar;
    ZUILIB::ZToolButton *m_week;
    QLineEdit *m_width;
    QLineEdit *m_height;
    ZUILIB::ZToolButton *m_multiLine;
    QSpinBox *m_dayDiff;
    QTimeEdit *m_timeDiff;
    QRadioButton *m_advance;
    QRadioButton *m_delay;
    QButtonGroup *m_modeGroup;
};
