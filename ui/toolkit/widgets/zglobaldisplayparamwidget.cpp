#include "zglobaldisplayparamwidget.h"

#include <QFormLayout>
#include <QLabel>
#include <QSlider>

#include "zconfiger.h"
#include "zmonitormanager.h"

namespace zglobaldisplayparam {
QSlider *settingSlider(QWidget *parent, const QString &key)
{
    auto *slider = new QSlider(Qt::Horizontal, parent);
    slider->setObjectName(key);
    slider->setRange(-100, 100);
    slider->setMinimumWidth(240);
    slider->setValue(ZConfiger::instance()->getConfigInt(key));
    QObject::connect(slider, &QSlider::valueChanged, slider, [key](int value) {
        ZConfiger::instance()->setConfigValue(key, value);
        // The outputs take the value at once
        if (ZMonitorManager *outputs = ZMonitorManager::instance()) {
            if (key == QLatin1String("RT_OutputBrightness"))
                outputs->setOutputBrightness(value);
            else
                outputs->setOutputContrast(value);
        }
    });
    return slider;
}
} // namespace zglobaldisplayparam

ZGlobalDisplayParamWidget::ZGlobalDisplayParamWidget(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ZGlobalDisplayParamWidget"));
    auto *form = new QFormLayout(this);
    m_brightness = zglobaldisplayparam::settingSlider(this, QStringLiteral("RT_OutputBrightness"));
    m_contrast = zglobaldisplayparam::settingSlider(this, QStringLiteral("RT_OutputContrast"));
    auto *brightnessLabel = new QLabel(tr("亮度"), this);
    auto *contrastLabel = new QLabel(tr("对比度"), this);
    for (QLabel *label : {brightnessLabel, contrastLabel})
        label->setStyleSheet(QStringLiteral("color:#eeeeee;"));
    form->addRow(brightnessLabel, m_brightness);
    form->addRow(contrastLabel, m_contrast);
}

ZGlobalDisplayParamWidget::~ZGlobalDisplayParamWidget() = default;
