#pragma once

#include "zdialogcontentbase.h"

class QLineEdit;

// Dialog content asking for the address of a network stream; the result record is a QString.
class ZV_EXPORT ZAddHttpMediaDlg : public ZDialogContentBase
{
    Q_OBJECT

public:
    explicit ZAddHttpMediaDlg(QWidget *parent = nullptr);
    // QString out: the address as typed.
    void getParam(void *result) override;
    QLineEdit *addressEdit() const { return m_address; }

private:
    QLineEdit *m_address;
};
