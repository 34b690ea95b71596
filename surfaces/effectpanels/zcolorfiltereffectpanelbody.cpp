#include "surfaces/effectpanels/zcolorfiltereffectpanelbody.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <cmath>

#include "surfaces/effectpanels/zeffectcolorrow.h"
#include "surfaces/effectpanels/zpiccolordlg.h"
#include "model/show/zprogramfileitembase.h"
#include "base/common/widgets/zsubcolordialog.h"
#include "base/toolkit/uilib/ztoolbutton.h"
#include "actions/user/zfileflows.h"

ZColorFilterEffectPanelBody::ZColorFilterEffectPanelBody(QWidget *parent) : ZEffectPanelBody(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_row = new ZEffectColorRow("ZColorFilterEffectPanelBody", this);
    column->addWidget(m_row);
    column->addStretch(1);
    connect(m_row->pickButton(), &QAbstractButton::clicked, this, &ZColorFilterEffectPanelBody::onPickScreenColor);
    connect(m_row->colorEdit(), &QLineEdit::editingFinished, this, &ZColorFilterEffectPanelBody::onLineColor);
    connect(m_row->chooseButton(), &QPushButton::clicked, this, &ZColorFilterEffectPanelBody::onChooseColor);
}

float ZColorFilterEffectPanelBody::partOf(int component)
{
    return float(2 * component) / 255.0f - 1.0f;
}

int ZColorFilterEffectPanelBody::componentOf(float part)
{
    const float value = (part + 1.0f) * 255.0f * 0.5f;
    // Within 0.01 of a whole number it is that number (0.00392 + 1 gave 127.99)
    const float whole = std::round(value);
    return int(std::fabs(value - whole) < 0.01f ? whole : std::trunc(value));
}

void ZColorFilterEffectPanelBody::storeColor(const QColor &color)
{
    setRenderEffectParamValue(m_params, QStringLiteral("g"), partOf(color.green()));
    setRenderEffectParamValue(m_params, QStringLiteral("r"), partOf(color.red()));
    setRenderEffectParamValue(m_params, QStringLiteral("b"), partOf(color.blue()));
    emit paramChanged();
}

void ZColorFilterEffectPanelBody::onLineColor()
{
    const QColor color(m_row->colorEdit()->text().trimmed());
    if (!color.isValid())
        return;
    storeColor(color);
    m_row->setSwatch(color);
}

void ZColorFilterEffectPanelBody::onReciveColor(const QString &text)
{
    const QColor color(text);
    if (!color.isValid())
        return;
    {
        const QSignalBlocker block(m_row->colorEdit());
        m_row->colorEdit()->setText(ZEffectColorRow::hexOf(color));
        storeColor(color);
    }
    m_row->setSwatch(color);
}

void ZColorFilterEffectPanelBody::onChooseColor()
{
    ZUILIB::ZSubColorDialog dialog(this);
    dialog.setColor(QColor(m_row->colorEdit()->text().trimmed()));
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QColor chosen = dialog.selectedColor();
    if (chosen.isValid())
        onReciveColor(ZEffectColorRow::hexOf(chosen));
}

void ZColorFilterEffectPanelBody::onPickScreenColor()
{
    auto *picker = new ZPicColorDlg(this);
    connect(picker, &ZPicColorDlg::curPointColor, this,
            static_cast<void (ZColorFilterEffectPanelBody::*)(const QPoint &)>(&ZColorFilterEffectPanelBody::onReciveColor));
    picker->exec();
    delete picker;
}

void ZColorFilterEffectPanelBody::onReciveColor(const QPoint &global)
{
    const QColor color = ZEffectColorRow::screenColorAt(global, screen());
    if (color.isValid())
        onReciveColor(ZEffectColorRow::hexOf(color));
}

void ZColorFilterEffectPanelBody::loadParams(const RenderEffectParams &params)
{
    const QColor color(componentOf(effectParamFloat(params, QStringLiteral("r"))),
                       componentOf(effectParamFloat(params, QStringLiteral("g"))),
                       componentOf(effectParamFloat(params, QStringLiteral("b"))));
    m_row->setSwatch(color.isValid() ? color : QColor(Qt::black));
    {
        const QSignalBlocker block(m_row->colorEdit());
        m_row->colorEdit()->setText(ZEffectColorRow::hexOf(color.isValid() ? color : QColor(Qt::black)));
    }
    ZEffectPanelBody::loadParams(params);
}

void ZColorFilterEffectPanelBody::restoreDefaults()
{
    if (ZProgramFileItemBase *file = fileItem())
        ZFileFlows::modifyEffectParams(file, RET_ColorFilter, effectDefaultParams(RET_ColorFilter));
}
