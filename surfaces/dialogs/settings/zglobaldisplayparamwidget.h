#pragma once

#include <QWidget>

#include "base/core/zglobal.h"

class QAbstractButton;
class QSlider;
class QSpinBox;

// The output brightness and contrast panel: per row a slider and a spin box (-100 to 100) on
// "RT_OutputBrightness" or "RT_OutputContrast", written and applied to the output screens'
// pictures (hundredths) as either moves, and a restore button that sets the row to 0. Building the
// panel applies nothing. Main thread.
class ZV_EXPORT ZGlobalDisplayParamWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ZGlobalDisplayParamWidget(QWidget *parent = nullptr);
    ~ZGlobalDisplayParamWidget() override;

    QSlider *brightnessSlider() const { return m_brightness.slider; }
    QSlider *contrastSlider() const { return m_contrast.slider; }
    QSpinBox *brightnessSpinBox() const { return m_brightness.spin; }
    QSpinBox *contrastSpinBox() const { return m_contrast.spin; }
    QAbstractButton *brightnessRestore() const { return m_brightness.restore; }
    QAbstractButton *contrastRestore() const { return m_contrast.restore; }

private:
    struct Row
    {
        QSlider *slider = nullptr;
        QSpinBox *spin = nullptr;
        QAbstractButton *restore = nullptr;
    };
    // One row on the key; apply sets the outputs.
    Row makeRow(const QString &key, void (*apply)(int));

    Row m_brightness;
    Row m_contrast;
};
