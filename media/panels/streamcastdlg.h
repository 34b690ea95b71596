#pragma once

#include "st_ndiconnectdatastru.h"
#include "zdialogcontentbase.h"

class QLineEdit;
class ZSourceSizeFields;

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
    ZSourceSizeFields *sizeFields() const { return m_size; }

private:
    QLineEdit *m_netName;
    QLineEdit *m_uiName;
    QLineEdit *m_address;
    ZSourceSizeFields *m_size;
};
