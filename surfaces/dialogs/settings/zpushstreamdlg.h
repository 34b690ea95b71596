#pragma once

#include "base/toolkit/dialogs/zdialogcontentbase.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

// Body of the "直播推流-rtmp" dialog: address, pushed monitor, size, frame rate, bit rate and the
// switch of the one push stream. setParam and getParam take an st_PushStreamStru. Main thread.
class ZV_EXPORT ZPushStreamDlg : public ZDialogContentBase
{
    Q_OBJECT

public:
    explicit ZPushStreamDlg(QWidget *parent = nullptr);
    ~ZPushStreamDlg() override;

    // Fills the lists and shows the record.
    void setParam(void *param) override;
    // Writes the shown values into the record.
    void getParam(void *result) override;
    // Refuses (with a warning, the dialog stays open) an address that is not empty, rtmp:// or rtmps://.
    bool onOk() override;

    QLineEdit *addressEdit() const { return m_address; }
    QComboBox *monitorBox() const { return m_monitor; }
    QComboBox *resolutionBox() const { return m_resolution; }
    QComboBox *fpsBox() const { return m_fps; }
    QComboBox *rateBox() const { return m_rate; }
    QCheckBox *switchBox() const { return m_switch; }

protected:
    // The address field shows the stream key masked until it takes the focus.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString m_none;
    QString m_storedAddress;
    bool m_addressShown = true;
    QLineEdit *m_address = nullptr;
    QComboBox *m_monitor = nullptr;
    QComboBox *m_resolution = nullptr;
    QComboBox *m_fps = nullptr;
    QComboBox *m_rate = nullptr;
    QCheckBox *m_switch = nullptr;
};
