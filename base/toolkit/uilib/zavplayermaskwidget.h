#pragma once

#include <QPixmap>
#include <QWidget>

#include "base/core/zglobal.h"

class QLabel;
class QPushButton;
class QStackedWidget;

namespace ZUILIB {

// The preview player's overlay: "重播" and "返回" when playback has stopped, or the full-size
// failure page. GUI thread only.
class ZV_EXPORT ZAVPlayerMaskWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ZAVPlayerMaskWidget(QWidget *parent = nullptr);

    // The failure page when true, the replay page when false.
    void setFailPage(bool fail);
    bool isFailPage() const;
    // The picture shown under the dimmed overlay (the player's last frame).
    void setBackdrop(const QPixmap &picture);

protected:
    void paintEvent(QPaintEvent *event) override;

signals:
    void replaySignal();
    void backSignal();

private:
    struct Ui
    {
        QStackedWidget *stackedWidget = nullptr;
        QWidget *pageReplay = nullptr;
        QWidget *pageFail = nullptr;
        QPushButton *btnReplay = nullptr;
        QPushButton *btnBack = nullptr;
        QPushButton *btnBack2 = nullptr;
        QLabel *labelFailed = nullptr;
    } ui;
    QPixmap backdrop;
};

} // namespace ZUILIB
