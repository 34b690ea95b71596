#pragma once

#include "base/toolkit/dialogs/zdialogcontentbase.h"

class QLabel;
class QLineEdit;

// Dialog content asking the name of a new program or pre-plan group: a caption and a name edit.
// setParam takes a QString*, getParam fills one with the text as typed. GUI thread only.
class ZV_EXPORT ZAddProgramDlg : public ZDialogContentBase
{
    Q_OBJECT

public:
    explicit ZAddProgramDlg(QWidget *parent = nullptr);
    ~ZAddProgramDlg() override;

    // Replaces the caption (callers set "分组名称 :").
    void setLabelText(const QString &text);
    // QString in: the proposed name.
    void setParam(void *param) override;
    // QString out: the edit's text, not trimmed.
    void getParam(void *result) override;
    // Refuses a blank name and one a group directly below the program top group has, each with
    // an information box; the texts follow the current group (pre-plan or program).
    bool onOk() override;
    QLineEdit *nameEdit() const { return m_edit; }
    QLabel *caption() const { return m_label; }

private:
    QLabel *m_label;
    QLineEdit *m_edit;
};
