#pragma once

#include <QRect>
#include <QWidget>

#include "base/core/zglobal.h"

namespace ZUILIB {

// A horizontal slider with two handles selecting a range of floats. Values closer than 0.0001 count
// as equal; the signals carry the new handle value truncated to an int. GUI thread only.
class ZV_EXPORT ZDoubleSlider : public QWidget
{
    Q_OBJECT

public:
    explicit ZDoubleSlider(QWidget *parent = nullptr);

    // Pulls a handle outside the new range back to its end (signalled); no repaint.
    void setRange(float minimum, float maximum);
    float minValue() const { return lowValue; }
    float maxValue() const { return highValue; }
    float minimumValue() const { return minimum; }
    float maximumValue() const { return maximum; }
    void setStep(float value) { step = value; }
    // 0 lower, 1 upper, 2 none.
    int activeHandleValue() const { return activeHandle; }
    QRect lowHandle() const { return lowHandleRect; }
    QRect highHandle() const { return highHandleRect; }

public slots:
    void setLabel(QString text);
    // Stores and signals a change above 0.0001; no clamping, no repaint.
    void setMaxValue(float value);
    void setMinValue(float value);

signals:
    void minValueChanged(int value);
    void maxValueChanged(int value);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    // Moves the active handle to value within its limits; signals a real change.
    void moveActiveHandle(float value);

    float minimum = 0;
    float maximum = 99;
    float step = 0.1f;
    float lowValue = 0;
    float highValue = 99;
    QRect lowHandleRect;
    QRect highHandleRect;
    int activeHandle = 2;
    QString label;
};

} // namespace ZUILIB
