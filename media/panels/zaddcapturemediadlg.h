#pragma once

#include <QStringList>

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
    // The record of an edit: mode 1 edits an existing item, its device text, its name and the
    // parts of its device name.
    struct EditParam
    {
        int mode = 0;
        QString deviceText;
        QString name;
        QStringList nameParts;
    };

    explicit ZAddCaptureMediaDlg(QWidget *parent = nullptr);
    // EditParam in: the item's device is chosen (listed when it is not among the devices found)
    // and its name shown.
    void setParam(void *param) override;
    // QStringList out: the five texts.
    void getParam(void *result) override;
    QComboBox *deviceBox() const { return m_devices; }

private:
    QComboBox *m_devices;
    QLineEdit *m_name;
};
