#pragma once

#include "zdialogcontentbase.h"

class QLabel;
class QLineEdit;

// The password question of the edit-area lock: Apply ends the dialog with Ok (0x400) only when the
// entered text matches the stored "ZorvanePassword"; otherwise the error text shows and the
// dialog stays. Main thread.
class ZV_EXPORT ZPasswordDetectionDlg : public ZDialogContentBase
{
    Q_OBJECT

public:
    explicit ZPasswordDetectionDlg(QWidget *parent = nullptr);

    QLineEdit *input() const { return m_input; }
    QLabel *errorLabel() const { return m_error; }
    void onApply() override;

private:
    QLineEdit *m_input = nullptr;
    QLabel *m_error = nullptr;
};
