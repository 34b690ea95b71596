#pragma once

#include "base/toolkit/dialogs/zdialogcontentbase.h"

class QFrame;
class QLabel;
class QLineEdit;
namespace ZUILIB {
class ZToolButton;
}

// The password question of the edit-area lock. Apply (and Return or Enter, wherever the focus is)
// ends the frame with Ok only when the typed text matches the stored "ZorvanePassword"; otherwise
// "密码错误!" shows and the dialog stays. Main thread.
class ZV_EXPORT ZPasswordDetectionDlg : public ZDialogContentBase
{
    Q_OBJECT

public:
    explicit ZPasswordDetectionDlg(QWidget *parent = nullptr);
    ~ZPasswordDetectionDlg() override;

    // Runs the prompt in a frame titled "输入密码" over parent; true when the password was given.
    static bool ask(QWidget *parent);

    QLineEdit *input() const { return m_input; }
    QLabel *errorLabel() const { return m_error; }
    QLabel *tipLabel() const { return m_tip; }
    QFrame *tipRow() const { return m_tipRow; }
    ZUILIB::ZToolButton *visibleButton() const { return m_visible; }
    // Checks the typed text; a clear-text value of older settings is replaced by its hash on a match.
    void onApply() override;

protected:
    // Return and Enter of the whole application run the check and go no further.
    bool eventFilter(QObject *watched, QEvent *event) override;
    // The entry takes the keys as the prompt opens.
    void showEvent(QShowEvent *event) override;

private:
    QLineEdit *m_input = nullptr;
    ZUILIB::ZToolButton *m_visible = nullptr;
    QFrame *m_tipRow = nullptr;
    QLabel *m_tip = nullptr;
    QLabel *m_error = nullptr;
};
