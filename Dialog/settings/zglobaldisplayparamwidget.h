#pragma once

#include <QWidget>

#include "zglobal.h"

class QSlider;

// The output brightness and contrast panel: two sliders (-100 to 100) on the settings
// "RT_OutputBrightness" and "RT_OutputContrast", written and applied to the output screens'
// pictures (hundredths) as they move, each with its value shown. Main thread.
class ZV_EXPORT ZGlobalDisplayParamWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ZGlobalDisplayParamWidget(QWidget *parent = nullptr);
    ~ZGlobalDisplayParamWidget() override;

    QSlider *brightnessSlider() const { return m_brightness; }
    QSlider *contrastSlider() const { return m_contrast; }

private:
    QSlider *m_brightness = nullptr;
    QSlider *m_contrast = nullptr;
};
