#include "zglobaldisplayparamwidget.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>

#include "zconfiger.h"
#include "zmonitormanager.h"

namespace zglobaldisplayparam {
// A slider on the setting that also sets the outputs (apply) as it moves, with its value beside it
QWidget *settingSlider(QWidget *parent, const QString &key, void (ZMonitorManager::*apply)(int), QSlider **made)
{
    auto *row = new QWidget(parent);
    auto *box = new QHBoxLayout(row);
    box->setContentsMargins(0, 0, 0, 0);
    auto *slider = new QSlider(Qt::Horizontal, row);
    slider->setObjectName(key);
    slider->setRange(-100, 100);
    slider->setMinimumWidth(240);
    slider->setValue(ZConfiger::instance()->getConfigInt(key));
    auto *value = new QLabel(QString::number(slider->value()), row);
    value->setObjectName(key + QStringLiteral("Value"));
    value->setFixedWidth(36);
    value->setStyleSheet(QStringLiteral("color:#eeeeee;"));
    QObject::connect(slider, &QSlider::valueChanged, slider, [key, apply, value](int v) {
        ZConfiger::instance()->setConfigValue(key, v);
        value->setNum(v);
        (ZMonitorManager::instance()->*apply)(v);
    });
    box->addWidget(slider);
    box->addWidget(value);
    *made = slider;
    return row;
}
} // namespace zglobaldisplayparam

ZGlobalDisplayParamWidget::ZGlobalDisplayParamWidget(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ZGlobalDisplayParamWidget"));
    auto *form = new QFormLayout(this);
    QWidget *brightness = zglobaldisplayparam::settingSlider(this, QStringLiteral("RT_OutputBrightness"),
                                                             &ZMonitorManager::setOutputBrightness, &m_brightness);
    QWidget *contrast = zglobaldisplayparam::settingSlider(this, QStringLiteral("RT_OutputContrast"),
                                                           &ZMonitorManager::setOutputContrast, &m_contrast);
    auto *brightnessLabel = new QLabel(tr("亮度"), this);
    auto *contrastLabel = new QLabel(tr("对比度"), this);
    for (QLabel *label : {brightnessLabel, contrastLabel})
        label->setStyleSheet(QStringLiteral("color:#eeeeee;"));
    form->addRow(brightnessLabel, brightness);
    form->addRow(contrastLabel, contrast);
}

ZGlobalDisplayParamWidget::~ZGlobalDisplayParamWidget() = default;
