#pragma once

#include <QTimer>
#include <QWidget>
#include <functional>

#include "base/core/zglobal.h"

class QLabel;
class QSlider;
class QStackedWidget;
class ZGradientColorBar;
class ZProgramEchoWidget;
class ZSimpleButtonGroup;
namespace ZUILIB {
class ZToolButton;
}

// The echo panel the main window embeds: the echo view, two level meters beside it and a
// transport bar (copy output to pre-edit, pause, play, stop, mute, volume, black screen) under it. Its controls run the
// user operations; their states follow the stages, the black switch and the settings. Main thread.
class ZV_EXPORT ZProgramEchoContainer : public QWidget
{
    Q_OBJECT

public:
    explicit ZProgramEchoContainer(QWidget *parent = nullptr);
    ~ZProgramEchoContainer() override;

    // true stops the bar's fading and hides it; false shows it.
    void setCtrlPaneDisalbed(bool disabled);

    ZProgramEchoWidget *echoWidget() const { return m_echo; }
    ZUILIB::ZToolButton *switchButton() const { return m_switch; }
    ZUILIB::ZToolButton *pauseButton() const { return m_pause; }
    ZUILIB::ZToolButton *playButton() const { return m_play; }
    ZUILIB::ZToolButton *stopButton() const { return m_stop; }
    ZUILIB::ZToolButton *volumeButton() const { return m_volume; }
    ZUILIB::ZToolButton *blackButton() const { return m_black; }
    QSlider *volumeSlider() const { return m_slider; }
    ZGradientColorBar *leftMeter() const { return m_levelLeft; }
    ZGradientColorBar *rightMeter() const { return m_levelRight; }
    const QTimer &levelTimer() const { return m_levelTimer; }
    // The words shown in place of the echo while no screen is laid out.
    QLabel *noScreenHint() const { return m_noScreenHint; }
    // Shows the hint in place of the echo while the screen list is empty, the echo otherwise.
    void updateScreenHint();

public slots:
    void onBtnPlayClicked();
    void onBtnPauseClicked();
    void onBtnStopClicked();
    // Copies the output to the pre-edit stage (the facade refuses while the edit area is locked).
    void onBtnSwitchClicked();
    // Only when the switch detector allows a switch now.
    void onBtnBlackScreenClicked();
    void onBtnVolumeToggled(bool mute);
    void onVolumeChanged(int volume);

protected:
    // 1009 volume, 1010 mute, 1107 working mode, 2109/2110 black switch, 2114 play state, 1294
    // copy output to pre-edit; 1204/1207 (a screen added or removed) and 1160 (a project closed)
    // renew the no-screen hint.
    void customEvent(QEvent *event) override;

private:
    void updateLevels();
    void applyPlayState(int state);

    ZProgramEchoWidget *m_echo = nullptr;
    QStackedWidget *m_stack = nullptr;
    QLabel *m_noScreenHint = nullptr;
    ZSimpleButtonGroup *m_ctrlPane = nullptr;
    ZUILIB::ZToolButton *m_switch = nullptr;
    ZUILIB::ZToolButton *m_pause = nullptr;
    ZUILIB::ZToolButton *m_play = nullptr;
    ZUILIB::ZToolButton *m_stop = nullptr;
    ZUILIB::ZToolButton *m_volume = nullptr;
    ZUILIB::ZToolButton *m_black = nullptr;
    QSlider *m_slider = nullptr;
    ZGradientColorBar *m_levelLeft = nullptr;
    ZGradientColorBar *m_levelRight = nullptr;
    QTimer m_levelTimer;
};
