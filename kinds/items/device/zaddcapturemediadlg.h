#pragma once

#include <QList>
#include <QStringList>

#include "model/media/zcapturedevices.h"
#include "model/media/zdecklinkdevices.h"
#include "base/toolkit/dialogs/zdialogcontentbase.h"

class QComboBox;
class QLineEdit;
class QPushButton;

// The parameter of an edit: mode 1 shows an existing item's stored settings.
struct st_CaptureDevEditStru
{
    int mode = 0;
    // Input, colour, resolution and frame rate joined by commas
    QString formats;
    QString name;
    // Device kind ("Normal" or "BlackMagic"), the video and the audio device's identity
    QStringList deviceParts;
};

// The five texts the dialog returns.
struct st_CaptureDevResultStru
{
    QString name;
    // "Normal***" display name "***" friendly name, or "BlackMagic***" name "***"
    QString videoDevice;
    // "NULL", or an entry of the video device's form
    QString audioDevice;
    // The engine's open options of the device
    QString openOptions;
    QString formats;
    // The five in order.
    QStringList toList() const { return {name, videoDevice, audioDevice, openOptions, formats}; }
};

// Body of the dialog that adds a capture-card item or edits one: name, device (V4L2 inputs, then
// DeckLink inputs), input connection, colour, resolution, frame rate and audio. Main thread.
class ZV_EXPORT ZAddCaptureMediaDlg : public ZDialogContentBase
{
    Q_OBJECT

public:
    explicit ZAddCaptureMediaDlg(QWidget *parent = nullptr);
    // st_CaptureDevEditStru in: with mode 1 the stored device (left unselected when gone), name,
    // boxes and audio are shown and the device can't be changed.
    void setParam(void *param) override;
    // st_CaptureDevResultStru out.
    void getParam(void *result) override;

    // The edit record of an item's name, entries and settings text.
    static st_CaptureDevEditStru editParamOf(const QString &name, const QString &videoEntry, const QString &audioEntry,
                                             const QString &formats);
    // The frame rate a first interval offers: 10000000 / interval when 1 to 99; 0 for none.
    static int offeredRate(int frameInterval);

public slots:
    // Fills the boxes with what the device at index offers; a negative index does nothing.
    void onSelectedDevChanged(int index);
    // A DeckLink rate moves the resolution to one of its modes; "默认" sets the resolution so too.
    void onFpsIndexChanged(const QString &text);
    // The same for a resolution and the frame rate.
    void onResolusionIndexChanged(const QString &text);
    // Nothing: every colour goes with every mode.
    void onColorIndexChanged(const QString &text);
    // Shows the device's own settings page, or the tip that it has none.
    void onSetDevice();

protected:
    void showEvent(QShowEvent *event) override;

private:
    // Ok only while a device is selected.
    void updateButtons();
    // The DeckLink record of a device box index; null for a V4L2 one or none.
    const st_DeckLinkDevStru *deckLinkAt(int index) const;

    QLineEdit *m_name;
    QComboBox *m_device;
    QComboBox *m_input;
    QComboBox *m_color;
    QComboBox *m_resolution;
    QComboBox *m_fps;
    QComboBox *m_audio;
    QPushButton *m_settings;
    QList<st_VideoInputDevStru> m_videoDevices;
    QList<st_DeckLinkDevStru> m_deckLinkDevices;
    QList<st_AudioInputDevStru> m_audioDevices;
};
