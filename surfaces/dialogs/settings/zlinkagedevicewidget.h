#pragma once

#include "base/toolkit/dialogs/zdialogcontentbase.h"
#include "base/core/zglobal.h"

class QComboBox;
class QPushButton;
class QTimer;

// The splicer's user modes: "用户设置 1" to "用户设置 32", preset to the mode the splicer last
// acknowledged ("usermode"), else empty with a prompt; "设置模式" asks the connected splicer for the
// chosen one and says so when there is no mode chosen, no splicer, or it does not report that mode in
// time. GUI thread.
class ZV_EXPORT ZLinkageDeviceWidget : public ZDialogContentBase
{
    Q_OBJECT

public:
    explicit ZLinkageDeviceWidget(QWidget *parent = nullptr);

    QComboBox *modeBox() const { return m_modes; }
    QPushButton *setButton() const { return m_set; }
    static constexpr int kAnswerWaitMs = 3000;
    static QString noSplicerText();
    static QString noAnswerText();
    // Shown in the empty mode box and said when "设置模式" is pressed without a mode.
    static QString noModeText();

public slots:
    // Sends the chosen mode to the first splicer; without a choice sends nothing and says so.
    void setMode();

private:
    void tell(const QString &text);

    QComboBox *m_modes;
    QPushButton *m_set;
    QTimer *m_answerWait;
    int m_asked = 0;
};
