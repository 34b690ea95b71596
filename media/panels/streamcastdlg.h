#pragma once

#include "st_ndiconnectdatastru.h"
#include "zdialogcontentbase.h"

class QLineEdit;
class QSpinBox;

// Dialog content naming an NDI source to add: network name, display name, address and size.
// The result record is an st_NDIConnectDataStru.
class ZV_EXPORT StreamcastDlg : public ZDialogContentBase
{
    Q_OBJECT

public:
    explicit StreamcastDlg(QWidget *parent = nullptr);
    // st_NDIConnectDataStru out: the source as typed, names trimmed.
    void getParam(void *result) override;
    QLineEdit *networkNameEdit() const { return m_netName; }
    QLineEdit *displayNameEdit() const { return m_uiName; }
    QLineEdit *addressEdit() const { return m_address; }
    QSpinBox *widthBox() const { return m_width; }
    QSpinBox *heightBox() const { return m_height; }

private:
    QLineEdit *m_netName;
    QLineEdit *m_uiName;
    QLineEdit *m_address;
    QSpinBox *m_width;
    QSpinBox *m_height;
};
