#pragma once

#include <QPointer>
#include <QWidget>

#include "base/toolkit/uilib/zavplayer.h"
#include "base/core/zglobal.h"

class QLabel;
class QPushButton;
class QSlider;
class QTimer;

namespace ZUILIB {

class ZToolButton;

// The preview player's control bar, 80 pixels high: seek slider, play/pause, stop, mute, volume,
// times and "返回". GUI thread only.
class ZV_EXPORT ZAVPlayerCtrlPanel : public QWidget
{
    Q_OBJECT

public:
    explicit ZAVPlayerCtrlPanel(QWidget *parent = nullptr);

    // Disconnects the previous player and connects this one (may be null).
    void setPlayer(ZAVPlayer *player);
    void updatePlayButton(ZAVPlayer::State state);

    QSlider *seekSlider() const { return ui.progress; }
    QSlider *volumeSlider() const { return ui.volSlider; }
    QPushButton *playButton() const { return ui.btnPlayAndPause; }
    ZToolButton *stopButton() const { return ui.btnStop; }
    ZToolButton *muteButton() const { return ui.btnMute; }
    QPushButton *backButton() const { return ui.btnBack; }
    QString timeText() const;
    bool isTicking() const;

signals:
    void backSignal();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void tick();
    void seekTo(int value);

    struct Ui
    {
        QSlider *progress = nullptr;
        QPushButton *btnPlayAndPause = nullptr;
        ZToolButton *btnStop = nullptr;
        ZToolButton *btnMute = nullptr;
        QSlider *volSlider = nullptr;
        QLabel *labelTime = nullptr;
        QPushButton *btnBack = nullptr;
    } ui;
    QPointer<ZAVPlayer> player;
    QList<QMetaObject::Connection> playerConnections;
    QTimer *tickTimer;
    qint64 duration = 0;
    qint64 position = 0;
};

} // namespace ZUILIB
