#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

#include "base/core/zglobal.h"

class QPropertyAnimation;
class QTimer;

namespace ZUILIB {

class ZAVPlayer;
class ZAVPlayerCtrlPanel;
class ZAVPlayerMaskWidget;

// Plays one media file inside the application's window, independent of the show: a control bar
// slides in from the bottom on a click and out 3 s after the release; an overlay offers "重播" and
// "返回" at the end and reports a file that cannot be opened. Owners call stopPlay once before the
// first play. GUI thread only.
class ZV_EXPORT ZAVPlayerWidget : public QWidget
{
    Q_OBJECT

public:
    using RendererFactory = std::function<QWidget *()>;

    explicit ZAVPlayerWidget(QWidget *parent = nullptr);
    ~ZAVPlayerWidget() override;

    // Plays the file; nothing without a player.
    void play(const QString &file);
    // Stops and gives the player a fresh renderer, so no last frame stays on screen.
    void stopPlay();
    // What "返回" does; by default hide the widget and stopPlay.
    void setBackCallback(std::function<void()> callback);

    ZAVPlayer *playerObject() const { return player; }
    ZAVPlayerCtrlPanel *controlBar() const { return ctrlPanel; }
    ZAVPlayerMaskWidget *maskWidget() const { return mask; }
    QWidget *rendererWidget() const { return renderer; }
    QTimer *hideTimerObject() const { return hideTimer; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ZAVPlayer *player = nullptr;
    ZAVPlayerCtrlPanel *ctrlPanel = nullptr;
    ZAVPlayerMaskWidget *mask = nullptr;
    std::function<void()> backCallback;
    QTimer *hideTimer = nullptr;
    RendererFactory rendererFactory;
    QPointer<QWidget> renderer;
    bool stopping = false;
    QPropertyAnimation *showAnimation = nullptr;
    QPropertyAnimation *hideAnimation = nullptr;
};

} // namespace ZUILIB
