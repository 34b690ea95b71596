#pragma once

#include <QColor>
#include <QPixmap>
#include <QWidget>

#include "base/core/zglobal.h"

class QLabel;

namespace ZUILIB {

class ZToolButton;

// What the owner hands a progress row (times in milliseconds).
struct ProgressInfo
{
    qint32 kind = 0; // 0 a single file, 1 a playlist, 2 an entry of a playlist
    qint32 entryIndex = 0;
    QString name;
    QString detail;
    QColor color = Qt::white;
    quint64 extra = 0;
    quint64 totalTime = 0;
    qint64 position = 0;
    quint64 duration = 0;
    bool loop = false;
    qint32 repeatCount = 0;
    QPixmap *icon = nullptr;
    qint32 iconWidth = 48;
    qint32 iconHeight = 28;
    QPixmap thumbnail;
    bool seekable = true;
    bool framed = false;
    bool disabled = false;
    qint32 leftOffset = 0;
    qint32 rightReserve = 0;
};

// One playback row: icon and name on a dark bar, a progress line coloured by the time left, a
// knob to seek, pass markers, elapsed and remaining times, a play/stop button and for playlists
// an unfold button. GUI thread only.
class ZV_EXPORT ZProgressWidget : public QWidget
{
    Q_OBJECT

public:
    ZProgressWidget(const ProgressInfo &info, QWidget *parent = nullptr, int countMode = 0);

    // "%02d:%02d:%02d:%03d", three hour digits above 100 hours.
    static QString timeText(qint64 ms);
    // The length the bar stands for: totalTime for looping or repeated files (not entries).
    static qint64 displayedLength(const ProgressInfo &info);

    void updateFromState(const ProgressInfo &info);
    // Ignored while dragging; held to the displayed length.
    void setPosition(quint64 position);
    void setPlayState(bool playing);
    void setName(const QString &name);
    void setNameColor(const QColor &color);
    void setFramed(bool framed);
    // 0 elapsed and remaining, 1 elapsed, 2 remaining, other values none.
    void setCountMode(int mode);
    int countModeValue() const { return countMode; }
    void refresh();
    void setPlayButtonEnabled(bool enabled);
    void setUnfolded(bool unfolded);
    bool isSeeking() const { return seeking; }
    void setSeeking(bool value) { seeking = value; }

    const ProgressInfo &infoValue() const { return info; }
    qint64 maxTimeValue() const { return maxTime; }
    bool isDragging() const { return dragging; }
    bool isPlaying() const { return playing; }
    bool isUnfolded() const { return unfolded; }
    QRect knob() const { return knobRect; }
    QRect bar() const { return barRect; }
    ZToolButton *playButtonWidget() const { return playButton; }
    ZToolButton *unfoldButtonWidget() const { return unfoldButton; }
    // The colour of the progress line for the time left now.
    QColor lineColor() const;
    // The tool tip text for a point over the bar.
    QString toolTipAt(int x) const;

signals:
    void playCtrlBtnClicked(bool play);
    void unfoldBtnClicked(bool unfolded);
    void setCurPlayTime(int curTime);

public slots:
    void on_btn_Contrl_Clicked(bool checked);
    void on_btn_Contrl_Unfold(bool checked);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    qint64 positionAt(int x) const;

    int barHeight = 0;
    int barWidth = 0;
    ProgressInfo info;
    ZToolButton *playButton = nullptr;
    ZToolButton *unfoldButton = nullptr;
    QLabel *playButtonCover = nullptr;
    bool playing = false;
    bool unfolded = true;
    QRect barRect;
    int warnTime = 20000;
    int countMode = 0;
    qint64 maxTime = 0;
    QColor backgroundColor = QColor("#1d1d1d");
    QPoint lastPoint;
    bool dragging = false;
    QPixmap markerPixmap;
    QRect knobRect;
    bool seeking = false;
};

} // namespace ZUILIB
