#pragma once

#include "model/audio/audioplayitem.h"
#include "base/toolkit/dialogs/zdialogcontentbase.h"

class ComboBoxNoWheel;
class QGridLayout;
class QLineEdit;
class ZSlider;
namespace ZUILIB {
class ZToolButton;
}

// The volume row both item dialogs share: the mute button, the slider and the typed value, kept
// in step (unchecking shows 0 and keeps the slider; checking brings the slider's value back).
class ZV_EXPORT ZAudioVolumeRow : public QObject
{
    Q_OBJECT

public:
    ZAudioVolumeRow(QWidget *parent, QGridLayout *grid, int row, int start);
    // The typed text as an unsigned number; 0 when it is none.
    quint32 volume() const;
    void setVolume(quint32 volume);

    ZUILIB::ZToolButton *btnVol = nullptr;
    ZSlider *sdVol = nullptr;
    QLineEdit *leVol = nullptr;
};

// Edits one entry: its file, hot key (0-9, A-Z; a lower-case letter is typed as its capital),
// volume and play mode. A hot key another entry holds is refused at Ok.
class ZV_EXPORT ZAudioPlayItemSetDlg : public ZDialogContentBase
{
    Q_OBJECT

public:
    explicit ZAudioPlayItemSetDlg(QWidget *parent = nullptr);
    // An AudioPlayItem__ in; null is ignored.
    void setParam(void *param) override;
    // Path, volume, mode and hot key into the caller's AudioPlayItem__; the rest stays.
    void getParam(void *result) override;
    bool onOk() override;
    // The typed hot key, 0 for none.
    char shortCut() const;
    // The file filter text of the choose dialog.
    static QString fileFilters();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void on_btnSelect_clicked();
    void on_btnOpen_clicked();

    QLineEdit *m_lePath = nullptr;
    QLineEdit *m_leShortCut = nullptr;
    ZAudioVolumeRow *m_volume = nullptr;
    ComboBoxNoWheel *m_cbMode = nullptr;
    char m_ownKey = 0;
};

// One volume and one mode for several entries; the caller reads them after Ok.
class ZV_EXPORT ZAudioPlayItemsSetDlg : public ZDialogContentBase
{
    Q_OBJECT

public:
    explicit ZAudioPlayItemsSetDlg(QWidget *parent = nullptr);
    quint32 volume() const;
    int playMode() const;

private:
    ZAudioVolumeRow *m_volume = nullptr;
    ComboBoxNoWheel *m_cbMode = nullptr;
};
