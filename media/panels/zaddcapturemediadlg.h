#pragma once

#include "zdialogcontentbase.h"

class QComboBox;
class QLineEdit;

// Dialog content choosing a capture input among the refreshed devices. The result record is a
// QStringList of five texts: name, device text ("kind***path***name"), audio device, other
// information and parameters.
class ZV_EXPORT ZAddCaptureMediaDlg : public ZDialogContentBase
{
    Q_OBJECT

public:
    explicit ZAddCaptureMediaDlg(QWidget *parent = nullptr);
    // QStringList out: the five texts.
    void getParam(void *result) override;
    QComboBox *deviceBox() const { return m_devices; }

private:
    QComboBox *m_devices;
    QLineEdit *m_name;
};
