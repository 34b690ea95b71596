#pragma once

#include <QTextCharFormat>

#include "base/toolkit/dialogs/zdialogcontentbase.h"

class QComboBox;
class QDateTime;
class QDateTimeEdit;
class QFontComboBox;
class QFrame;
class QIntValidator;
class QLabel;
class QLineEdit;
class QSpinBox;
struct st_CountDownMediaStru;
namespace ZUILIB {
class ZColorSelectBtn;
class ZToolButton;
} // namespace ZUILIB

// The settings page of the count-up (mode 0) and count-down (mode 1) timers: name, fixed text,
// font and colours, relative length or absolute moment, end mode, shown units, display style with
// its unit texts and single-line display. setParam takes a st_CountDownMediaStru, getParam fills
// one. The moment an operator picks is kept on the mode's side of now (not after now for a
// count-up start, not before now for a count-down target); a stored one is shown as it is.
// GUI thread only.
class ZV_EXPORT ZPositiveTime : public ZDialogContentBase
{
    Q_OBJECT

public:
    ZPositiveTime(int mode, QWidget *parent = nullptr);
    ~ZPositiveTime() override;

    // The record in; nothing for null.
    void setParam(void *param) override;
    // The record's edited fields out; nothing for null.
    void getParam(void *result) override;

    int mode() const { return m_mode; }
    QLineEdit *nameEdit() const { return m_name; }
    // The look collected so far.
    const QTextCharFormat &textFormat() const { return m_format; }

private slots:
    void on_btn_clicked();
    void on_FontSizeChange(const QString &text);
    void on_fontComboBox_currentFontChanged(const QFont &font);
    void on_dateTimeChanged(const QDateTime &moment);
    void on_TimerModelChange(const QString &text);
    void on_ViewFormatChange(int index);

private:
    void buildForm();
    void initControls();

    int m_mode;
    QTextCharFormat m_format;
    QIntValidator *m_sizeValidator = nullptr;

    QFontComboBox *m_fontBox = nullptr;
    QComboBox *m_fontSize = nullptr;
    ZUILIB::ZColorSelectBtn *m_frontColor = nullptr;
    ZUILIB::ZColorSelectBtn *m_backColor = nullptr;
    ZUILIB::ZToolButton *m_bold = nullptr;
    ZUILIB::ZToolButton *m_italic = nullptr;
    ZUILIB::ZToolButton *m_underline = nullptr;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_prefix = nullptr;
    QComboBox *m_timerMode = nullptr;
    QFrame *m_momentRow = nullptr;
    QLabel *m_momentLabel = nullptr;
    QDateTimeEdit *m_moment = nullptr;
    QFrame *m_lengthRow = nullptr;
    QLabel *m_lengthLabel = nullptr;
    QSpinBox *m_length = nullptr;
    QComboBox *m_unit = nullptr;
    ZUILIB::ZToolButton *m_stop = nullptr;
    ZUILIB::ZToolButton *m_continue = nullptr;
    ZUILIB::ZToolButton *m_days = nullptr;
    ZUILIB::ZToolButton *m_hours = nullptr;
    ZUILIB::ZToolButton *m_minutes = nullptr;
    ZUILIB::ZToolButton *m_seconds = nullptr;
    QComboBox *m_viewFormat = nullptr;
    QFrame *m_unitTexts1 = nullptr;
    QFrame *m_unitTexts2 = nullptr;
    QLineEdit *m_dayText = nullptr;
    QLineEdit *m_hourText = nullptr;
    QLineEdit *m_minuteText = nullptr;
    QLineEdit *m_secondText = nullptr;
    ZUILIB::ZToolButton *m_singleLine = nullptr;
};
