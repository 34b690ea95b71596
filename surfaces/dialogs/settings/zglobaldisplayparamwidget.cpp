#include "surfaces/dialogs/settings/zglobaldisplayparamwidget.h"

#include <QGridLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>

#include "platform/zconfig/zconfiger.h"
#include "model/stage/zmonitormanager.h"

namespace {

void applyBrightness(int value)
{
    ZMonitorManager::instance()->setOutputBrightness(value);
}

void applyContrast(int value)
{
    ZMonitorManager::instance()->setOutputContrast(value);
}

} // namespace

ZGlobalDisplayParamWidget::Row ZGlobalDisplayParamWidget::makeRow(const QString &key, void (*apply)(int))
{
    Row row;
    row.slider = new QSlider(Qt::Horizontal, this);
    row.slider->setObjectName(key);
    row.slider->setRange(-100, 100);
    row.slider->setFixedWidth(150);
    row.spin = new QSpinBox(this);
    row.spin->setObjectName(key + QStringLiteral("Value"));
    row.spin->setRange(-100, 100);
    auto *restore = new QToolButton(this);
    restore->setObjectName(key + QStringLiteral("Restore"));
    restore->setFixedSize(14, 14);
    restore->setIcon(QIcon(QStringLiteral(":/settingPanel/Resources/settingPanel/btn_huanyuan_dis_nor_hot_pre.png")));
    restore->setIconSize(QSize(14, 14));
    restore->setAutoRaise(true);
    row.restore = restore;

    // The stored value is shown before anything is connected: opening applies nothing
    const int stored = qBound(-100, ZConfiger::instance()->getConfigInt(key), 100);
    row.slider->setValue(stored);
    row.spin->setValue(stored);

    QSlider *slider = row.slider;
    QSpinBox *spin = row.spin;
    const auto handle = [key, apply, slider, spin](QObject *sender) {
        if (sender == slider) {
            const QSignalBlocker blocked(spin);
            spin->setValue(slider->value());
        } else {
            const QSignalBlocker blocked(slider);
            slider->setValue(spin->value());
        }
        const int value = slider->value();
        apply(value);
        ZConfiger::instance()->setConfigValue(key, value);
    };
    connect(slider, &QSlider::valueChanged, this, [handle, slider] { handle(slider); });
    connect(spin, QOverload<int>::of(&QSpinBox::valueChanged), this, [handle, spin] { handle(spin); });
    // At 0 already, setValue emits nothing: restore then does nothing
    connect(restore, &QToolButton::clicked, slider, [slider] { slider->setValue(0); });
    return row;
}

ZGlobalDisplayParamWidget::ZGlobalDisplayParamWidget(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ZGlobalDisplayParamWidget"));
    auto *grid = new QGridLayout(this);
    m_brightness = makeRow(QStringLiteral("RT_OutputBrightness"), &applyBrightness);
    m_contrast = makeRow(QStringLiteral("RT_OutputContrast"), &applyContrast);
    const struct
    {
        QString label;
        Row row;
    } rows[] = {{tr("亮  度"), m_brightness}, {tr("对比度"), m_contrast}};
    int at = 0;
    for (const auto &line : rows) {
        auto *label = new QLabel(line.label, this);
        label->setStyleSheet(QStringLiteral("color:#eeeeee;"));
        grid->addWidget(label, at, 0);
        grid->addWidget(line.row.slider, at, 1);
        grid->addWidget(line.row.spin, at, 2);
        grid->addWidget(line.row.restore, at, 3);
        ++at;
    }
    // The frame takes the panel's size: the two rows, not a default window's 640 x 480
    resize(sizeHint());
}

ZGlobalDisplayParamWidget::~ZGlobalDisplayParamWidget() = default;
