#include "surfaces/effectpanels/zclipeffectpanelbody.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <cmath>

#include "model/show/st_programfileinfostru.h"
#include "model/show/zprogramfileitembase.h"
#include "base/toolkit/widgets/zslider.h"
#include "base/toolkit/uilib/ztoolbutton.h"
#include "base/toolkit/uilib/ztoolbuttonlooks.h"
#include "actions/user/zfileflows.h"

namespace {

const char *const EdgeNames[4] = {"up", "down", "left", "right"};

// A whole number when within 0.01 of one, else truncated toward zero.
int snappedTruncation(double value)
{
    const double whole = std::round(value);
    return int(std::fabs(value - whole) < 0.01 ? whole : std::trunc(value));
}
} // namespace

ZClipEffectPanelBody::ZClipEffectPanelBody(QWidget *parent) : ZEffectPanelBody(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(1);
    const QString pictures = QStringLiteral(":/settingPanel/Resources/settingPanel/");
    m_stretch = new ZUILIB::ZToolButton(this);
    m_stretch->setObjectName(QStringLiteral("btnCutStretch"));
    m_stretch->setText(tr("拉伸"));
    ZUILIB::setCheckBoxStyle(m_stretch);
    ZUILIB::setIndicatorImages(m_stretch, QImage(pictures + QStringLiteral("btn_notcheck_dis_nor_hot_pre.png")),
                               QImage(pictures + QStringLiteral("btn_check_dis_nor_hot_pre.png")));
    column->addWidget(m_stretch);

    auto *modeRow = new QHBoxLayout;
    modeRow->addWidget(new QLabel(tr("方式："), this));
    m_rate = new ZUILIB::ZToolButton(this);
    m_rate->setObjectName(QStringLiteral("radio_Rate"));
    m_rate->setText(tr("按比例"));
    m_pixel = new ZUILIB::ZToolButton(this);
    m_pixel->setObjectName(QStringLiteral("radio_Pixel"));
    m_pixel->setText(tr("按像素"));
    m_modes = new QButtonGroup(this);
    m_modes->setExclusive(true);
    for (ZUILIB::ZToolButton *button : {m_rate, m_pixel}) {
        ZUILIB::setRadioStyle(button);
        button->setCheckable(true);
        m_modes->addButton(button);
        modeRow->addWidget(button);
        connect(button, &QAbstractButton::clicked, this, &ZClipEffectPanelBody::onClipModeChange);
    }
    modeRow->addStretch(1);
    column->addLayout(modeRow);

    const char *labels[4] = {"上：", "下：", "左：", "右："};
    const char *names[4] = {"Top", "Bottom", "Left", "Right"};
    for (int edge = 0; edge < 4; ++edge) {
        auto *row = new QHBoxLayout;
        row->addWidget(new QLabel(tr(labels[edge]), this));
        auto *slider = new ZSlider(Qt::Horizontal, this);
        slider->setObjectName(QStringLiteral("slider_") + QLatin1String(names[edge]));
        slider->setRange(0, 100);
        slider->setSingleStep(1);
        auto *spin = new QDoubleSpinBox(this);
        spin->setObjectName(QStringLiteral("spin_") + QLatin1String(names[edge]));
        spin->setSingleStep(1);
        spin->setFocusPolicy(Qt::ClickFocus);
        spin->setKeyboardTracking(false);
        row->addWidget(slider, 1);
        row->addWidget(spin);
        column->addLayout(row);
        m_sliders[edge] = slider;
        m_spins[edge] = spin;
        connect(slider, &QSlider::valueChanged, slider, [this, edge](int value) { onEdgeChanged(edge, value, true); },
                Qt::DirectConnection);
        connect(spin, QOverload<double>::of(&QDoubleSpinBox::valueChanged), spin,
                [this, edge](double value) { onEdgeChanged(edge, value, false); }, Qt::DirectConnection);
    }
    connect(m_stretch, &QAbstractButton::clicked, this, [this](bool checked) {
        setRenderEffectParamValue(m_params, QStringLiteral("stretch"), checked);
        emit paramChanged();
    });
    column->addStretch(1);
}

int ZClipEffectPanelBody::mediaLength(int edge) const
{
    if (!m_file)
        return 0;
    const st_ProgramFileInfoStru *record = m_file->fileInfo();
    return edge == Up || edge == Down ? record->height : record->width;
}

void ZClipEffectPanelBody::onEdgeChanged(int edge, double value, bool fromSlider)
{
    if (!fileItem())
        return;
    QVariant stored;
    if (m_mode == 1) {
        stored = fromSlider ? QVariant(float(value) / 100.0f) : QVariant(value / 100.0);
    } else {
        const int length = mediaLength(edge);
        // Without a media size the fraction stays as it is
        if (length <= 0)
            return;
        stored = fromSlider ? QVariant(float(value) / float(length)) : QVariant(value / double(length));
    }
    setRenderEffectParamValue(m_params, QLatin1String(EdgeNames[edge]), stored);
    emit paramChanged();
}

void ZClipEffectPanelBody::onClipModeChange()
{
    if (!m_file)
        return;
    m_mode = m_pixel->isChecked() ? 2 : 1;
    setRenderEffectParamValue(m_params, QStringLiteral("mode"), m_mode);
    ZFileFlows::modifyEffectParams(m_file, RET_Clip, m_params);
    setClipRanges(m_mode);
    showClipValues(m_params);
}

void ZClipEffectPanelBody::setClipRanges(int mode)
{
    for (int edge = 0; edge < 4; ++edge) {
        const QSignalBlocker sliderBlock(m_sliders[edge]);
        const QSignalBlocker spinBlock(m_spins[edge]);
        const int maximum = mode == 1 ? 100 : mediaLength(edge);
        m_sliders[edge]->setRange(0, maximum);
        m_spins[edge]->setDecimals(mode == 1 ? 4 : 0);
        m_spins[edge]->setRange(0.0, double(maximum));
    }
}

void ZClipEffectPanelBody::showClipValues(const RenderEffectParams &params)
{
    for (int edge = 0; edge < 4; ++edge) {
        const double percent = double(effectParamFloat(params, QLatin1String(EdgeNames[edge])) * 100.0f);
        const double shown = m_mode == 1 ? percent : double(mediaLength(edge)) * percent / 100.0;
        const QSignalBlocker sliderBlock(m_sliders[edge]);
        const QSignalBlocker spinBlock(m_spins[edge]);
        m_sliders[edge]->setValue(snappedTruncation(shown));
        m_spins[edge]->setValue(shown);
    }
}

void ZClipEffectPanelBody::loadParams(const RenderEffectParams &params)
{
    ZProgramFileItemBase *file = fileItem();
    if (!file)
        return;
    m_file = file;
    bool stretch = false;
    int mode = 0;
    for (const RenderEffectParam &param : params) {
        if (param.name == QLatin1String("stretch"))
            stretch = param.value.toBool();
        else if (param.name == QLatin1String("mode"))
            mode = param.value.toInt();
    }
    m_mode = mode;
    setClipRanges(m_mode);
    {
        const QSignalBlocker stretchBlock(m_stretch);
        const QSignalBlocker rateBlock(m_rate);
        const QSignalBlocker pixelBlock(m_pixel);
        (m_mode == 1 ? m_rate : m_pixel)->setChecked(true);
        m_stretch->setChecked(stretch);
    }
    showClipValues(params);
    ZEffectPanelBody::loadParams(params);
}

void ZClipEffectPanelBody::restoreDefaults()
{
    if (ZProgramFileItemBase *file = fileItem())
        ZFileFlows::modifyEffectParams(file, RET_Clip, effectDefaultParams(RET_Clip));
}
