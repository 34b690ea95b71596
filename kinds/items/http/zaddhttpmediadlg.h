#pragma once

#include "base/toolkit/dialogs/zdialogcontentbase.h"

class QLineEdit;

// Dialog content asking for the address of a network stream; the result record is a QString.
// The caller checks the address and adds the media. GUI thread only.
class ZV_EXPORT ZAddHttpMediaDlg : public ZDialogContentBase
{
    Q_OBJECT

public:
    explicit ZAddHttpMediaDlg(QWidget *parent = nullptr);

    // QString out: the address with white space trimmed at both ends.
    void getParam(void *result) override;
    QLineEdit *addressEdit() const { return m_address; }

private:
    QLineEdit *m_address;
};
