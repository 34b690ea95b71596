#pragma once

#include "zdialogcontentbase.h"

class QLabel;
class QLineEdit;

// Dialog content asking a group name: a label and a name editor. setParam takes a QString*,
// getParam fills one. Ok refuses a blank name. GUI thread only.
class ZV_EXPORT ZAddProgramDlg : public ZDialogContentBase
{
    Q_OBJECT

public:
    explicit ZAddProgramDlg(QWidget *parent = nullptr);
    ~ZAddProgramDlg() override;

    void setLabelText(const QString &text);
    void setParam(void *param) override;
    void getParam(void *result) override;
    bool onOk() override;
    QLineEdit *nameEdit() const { return m_edit; }

private:
    QLabel *m_label;
    QLineEdit *m_edit;
};
