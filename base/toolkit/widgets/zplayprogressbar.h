#pragma once

#include <QWidget>

#include "base/core/zglobal.h"

class QLabel;
class QSlider;
class QTimer;

// The media preview's progress bar: elapsed time, a slider in ten-thousandths of the duration and
// the remaining time. A timer polls the owner's position function; a click or drag on the slider
// seeks, announced on release. GUI thread only.
class ZV_EXPORT ZPlayProgressBar : public QWidget
{
    Q_OBJECT

public:
    using PositionGetter = qint64 (*)(void *context);

    explicit ZPlayProgressBar(QWidget *parent = nullptr);
    ~ZPlayProgressBar() override;

    // Positive: enables the slider at the current position; 0: resets to the start and disables it;
    // negative: only the labels change.
    void setPlayDuration(qint64 duration);
    void setPositionGetter(PositionGetter getter, void *context);
    void resetPosition();
    void setTimeVisible(bool visible);
    void stopTimer();

    qint64 durationValue() const { return duration; }
    qint64 positionValue() const { return position; }
    QSlider *slider() const { return ui.slider; }
    QString elapsedText() const;
    QString remainingText() const;
    bool isPolling() const;

    Q_INVOKABLE void onSliderPressed();
    Q_INVOKABLE void onSliderRelease();
    Q_INVOKABLE void onSliderMoved(int value);
    Q_INVOKABLE void onProgressTimerSlot();

signals:
    // The chosen position in milliseconds, held to 0 ... duration.
    void seeked(qint64 llPosition);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void updateLabels();
    int valueAt(int x) const;

    struct Ui
    {
        QLabel *labelCurTime = nullptr;
        QSlider *slider = nullptr;
        QLabel *labelLeftTime = nullptr;
    } ui;
    PositionGetter getter = nullptr;
    void *getterContext = nullptr;
    QTimer *progressTimer = nullptr;
    qint64 duration = 0;
    qint64 position = 0;
    int pressedValue = 0;
    int timerInterval = 100;
    bool mousePressed = false;
};
