#pragma once

#include <QStringList>

#include "zdialogcontentbase.h"

class QComboBox;
class QLineEdit;

// Dialog content choosing a capture input, its picture size and frame rate, and a sound card among
// the refreshed devices. The result record is a QStringList of five texts: name, video entry
// ("kind***path***name"), audio entry (a sound card's "Normal***id***name", or "NULL"), options
// ("video_size=W*H&pixel_format=&framerate=R", a value empty for "默认") and description (the
// input, colour, size and rate boxes' texts joined by commas).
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
        // The item's audio entry, options and description, kept through the edit
        QString audioText;
        QString options;
        QString description;
    };

    explicit ZAddCaptureMediaDlg(QWidget *parent = nullptr);
    // EditParam in: the item's devices are chosen (listed when they are not among the devices
    // found) and its name shown.
    void setParam(void *param) override;
    // QStringList out: the five texts.
    void getParam(void *result) override;
    QComboBox *deviceBox() const { return m_devices; }
    QComboBox *audioBox() const { return m_audio; }
    QComboBox *sizeBox() const { return m_sizes; }
    QComboBox *rateBox() const { return m_rates; }

    // The frame rate a device's first size offers: 10000000 / its interval, whole, when below
    // 100; 0 for none.
    static int offeredRate(int frameInterval);

private slots:
    // Fills the input, colour, size and rate boxes with what the chosen device offers.
    void onSelectedDevChanged(int index);
    // Shows the chosen device's own settings; a device without any (or none found) gets the tip
    // "该采集卡不支持参数设置!".
    void onSetDevice();

private:
    QComboBox *m_devices;
    QComboBox *m_inputs;
    QComboBox *m_colours;
    QComboBox *m_sizes;
    QComboBox *m_rates;
    QComboBox *m_audio;
    QLineEdit *m_name;
};
