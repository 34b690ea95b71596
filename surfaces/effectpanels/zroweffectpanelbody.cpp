#include "surfaces/effectpanels/zroweffectpanelbody.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cmath>

#include "model/show/zprogramfileitembase.h"
#include "base/toolkit/widgets/zslider.h"
#include "actions/user/zfileflows.h"
#include "surfaces/effectpanels/zeffectnumberbox.h"

ZRowEffectPanelBody::ZRowEffectPanelBody(int type, const QList<Row> &rows, const char *context, QWidget *parent)
    : ZEffectPanelBody(parent), m_type(type), m_rows(rows)
{
    auto *column = new QVBoxLayout(this);
    m_column = column;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(1);
    for (int i = 0; i < rows.size(); ++i) {
        const Row &r = rows.at(i);
        auto *frame = new QFrame(this);
        auto *line = new QHBoxLayout(frame);
        line->setContentsMargins(4, 2, 4, 2);
        auto *label = new QLabel(frame);
        label->setText(QCoreApplication::translate(context, r.label.toUtf8().constData()));
        auto *slider = new ZSlider(Qt::Horizontal, frame);
        slider->setObjectName(r.slider);
        slider->setRange(r.minimum, r.maximum);
        slider->setSingleStep(1);
        auto *spin = new QSpinBox(frame);
        spin->setObjectName(r.spin);
        spin->setRange(r.minimum, r.maximum);
        spin->setSingleStep(1);
        spin->setFocusPolicy(Qt::ClickFocus);
        spin->setKeyboardTracking(true);
        ZEffectNumberBox::showWithoutShaping(spin);
        slider->setValue(0);
        spin->setValue(0);
        line->addWidget(label);
        line->addWidget(slider, 1);
        line->addWidget(spin);
        line->addStretch(0);
        column->addWidget(frame);
        m_controls.append({slider, spin, ZEffectNumberBox::lineEditOf(spin)});
        connect(slider, &QSlider::valueChanged, slider, [this, i](int value) { onRowChanged(i, value); },
                Qt::DirectConnection);
        connect(spin, QOverload<int>::of(&QSpinBox::valueChanged), spin, [this, i](int value) { onRowChanged(i, value); },
                Qt::DirectConnection);
    }
    column->addStretch(1);
}

int ZRowEffectPanelBody::controlValue(float stored, float scale, Loading loading)
{
    const float value = scale == 0.0f ? stored : stored * scale;
    if (!std::isfinite(value))
        return 0;
    if (loading == Nearest)
        return int(std::lround(value));
    // A product a little under a whole number (0.29 x 100 = 28.999998) is that number
    const float whole = std::round(value);
    if (std::fabs(value - whole) < 0.01f)
        return int(whole);
    return int(std::trunc(value));
}

void ZRowEffectPanelBody::onRowChanged(int row, int value)
{
    if (!fileItem())
        return;
    const Row &r = m_rows.at(row);
    const QVariant stored = r.scale == 0.0f ? QVariant(value) : QVariant(float(value) / r.scale);
    setRenderEffectParamValue(m_params, r.param, stored);
    emit paramChanged();
    rowChanged(row);
}

void ZRowEffectPanelBody::loadParams(const RenderEffectParams &params)
{
    // A control already showing its value is left alone (a step's own slider, the rows it did not
    // change); one being set is blocked for the call, so the load announces nothing
    const bool anyFocus = QApplication::focusWidget() != nullptr;
    for (int i = 0; i < m_controls.size(); ++i) {
        const Row &r = m_rows.at(i);
        const Controls &c = m_controls.at(i);
        const int value = controlValue(effectParamFloat(params, r.param), r.scale, r.loading);
        ZEffectNumberBox::showValue(c.slider, value);
        ZEffectNumberBox::showValue(c.spin, c.edit, value, anyFocus);
    }
    ZEffectPanelBody::loadParams(params);
}

void ZRowEffectPanelBody::restoreDefaults()
{
    if (ZProgramFileItemBase *file = fileItem())
        ZFileFlows::modifyEffectParams(file, m_type, effectDefaultParams(m_type));
}
