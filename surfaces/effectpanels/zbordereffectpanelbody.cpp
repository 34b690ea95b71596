#include "surfaces/effectpanels/zbordereffectpanelbody.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cmath>
#include <vector>

#include "surfaces/effectpanels/zeffectcolorrow.h"
#include "surfaces/effectpanels/zpiccolordlg.h"
#include "base/toolkit/widgets/zslider.h"
#include "base/common/widgets/zsubcolordialog.h"
#include "base/toolkit/uilib/ztoolbutton.h"

ZBorderEffectPanelBody::ZBorderEffectPanelBody(QWidget *parent)
    : ZRowEffectPanelBody(RET_Border,
                          {
                              {QString::fromUtf8("宽度："), QStringLiteral("slider_width"), QStringLiteral("sb_W"), 0, 50,
                               QStringLiteral("border"), 100.0f, Truncated},
                              {QString::fromUtf8("红："), QStringLiteral("slider_R"), QStringLiteral("sb_R"), 0, 255,
                               QStringLiteral("color_r"), 255.0f, Nearest},
                              {QString::fromUtf8("绿："), QStringLiteral("slider_G"), QStringLiteral("sb_G"), 0, 255,
                               QStringLiteral("color_g"), 255.0f, Nearest},
                              {QString::fromUtf8("蓝："), QStringLiteral("slider_B"), QStringLiteral("sb_B"), 0, 255,
                               QStringLiteral("color_b"), 255.0f, Nearest},
                              {QString::fromUtf8("透明度："), QStringLiteral("slider_A"), QStringLiteral("sb_A"), 0, 100,
                               QStringLiteral("color_a"), 100.0f, Nearest},
                          },
                          "ZBorderEffectPanelBody", parent)
{
    m_row = new ZEffectColorRow("ZBorderEffectPanelBody", this);
    rowsLayout()->insertWidget(1, m_row);
    connect(m_row->pickButton(), &QAbstractButton::clicked, this, &ZBorderEffectPanelBody::onPickScreenColor);
    connect(m_row->chooseButton(), &QPushButton::clicked, this, &ZBorderEffectPanelBody::onChooseColor);
    connect(m_row->colorEdit(), &QLineEdit::textChanged, this,
            static_cast<void (ZBorderEffectPanelBody::*)(const QString &)>(&ZBorderEffectPanelBody::onReciveColor));
}

void ZBorderEffectPanelBody::rowChanged(int row)
{
    if (row == RedRow || row == GreenRow || row == BlueRow)
        updateColorButton();
}

void ZBorderEffectPanelBody::updateColorButton()
{
    const QColor color(slider(RedRow)->value(), slider(GreenRow)->value(), slider(BlueRow)->value());
    m_row->setSwatch(color);
    // Not blocked: the text box's change brings the rest in step
    m_row->colorEdit()->setText(ZEffectColorRow::hexOf(color));
}

void ZBorderEffectPanelBody::onReciveColor(const QString &text)
{
    const QString trimmed = text.trimmed();
    const QColor color(trimmed);
    if (!color.isValid())
        return;
    std::vector<std::unique_ptr<QSignalBlocker>> blocks;
    for (int row : {RedRow, GreenRow, BlueRow, OpacityRow}) {
        blocks.push_back(std::make_unique<QSignalBlocker>(slider(row)));
        blocks.push_back(std::make_unique<QSignalBlocker>(spinBox(row)));
    }
    blocks.push_back(std::make_unique<QSignalBlocker>(m_row->colorEdit()));
    const int parts[] = {color.red(), color.green(), color.blue()};
    for (int row : {RedRow, GreenRow, BlueRow}) {
        slider(row)->setValue(parts[row - RedRow]);
        spinBox(row)->setValue(parts[row - RedRow]);
    }
    // A colour without alpha keeps the border's opacity; an alpha given (#aarrggbb) becomes percent
    if (trimmed.startsWith(QLatin1Char('#')) && trimmed.size() == 9) {
        const int percent = int(std::lround(color.alpha() * 100.0 / 255.0));
        slider(OpacityRow)->setValue(percent);
        spinBox(OpacityRow)->setValue(percent);
    }
    m_row->colorEdit()->setText(ZEffectColorRow::hexOf(color));
    setRenderEffectParamValue(m_params, QStringLiteral("color_g"), float(slider(GreenRow)->value()) / 255.0f);
    setRenderEffectParamValue(m_params, QStringLiteral("color_r"), float(slider(RedRow)->value()) / 255.0f);
    setRenderEffectParamValue(m_params, QStringLiteral("color_b"), float(slider(BlueRow)->value()) / 255.0f);
    setRenderEffectParamValue(m_params, QStringLiteral("color_a"), float(slider(OpacityRow)->value()) / 100.0f);
    emit paramChanged();
    blocks.clear();
    m_row->setSwatch(color);
}

void ZBorderEffectPanelBody::onChooseColor()
{
    const QColor start(spinBox(RedRow)->text().toInt(), spinBox(GreenRow)->text().toInt(),
                       spinBox(BlueRow)->text().toInt());
    ZUILIB::ZSubColorDialog dialog(this);
    dialog.setColor(start);
    if (dialog.exec() != QDialog::Accepted)
        return;
    onReciveColor(ZEffectColorRow::hexOf(dialog.selectedColor()));
}

void ZBorderEffectPanelBody::onPickScreenColor()
{
    auto *picker = new ZPicColorDlg(this);
    connect(picker, &ZPicColorDlg::curPointColor, this,
            static_cast<void (ZBorderEffectPanelBody::*)(const QPoint &)>(&ZBorderEffectPanelBody::onReciveColor));
    picker->exec();
    delete picker;
}

void ZBorderEffectPanelBody::onReciveColor(const QPoint &global)
{
    const QColor color = ZEffectColorRow::screenColorAt(global, screen());
    if (color.isValid())
        onReciveColor(ZEffectColorRow::hexOf(color));
}

void ZBorderEffectPanelBody::loadParams(const RenderEffectParams &params)
{
    const int red = controlValue(effectParamFloat(params, QStringLiteral("color_r")), 255.0f, Nearest);
    const int green = controlValue(effectParamFloat(params, QStringLiteral("color_g")), 255.0f, Nearest);
    const int blue = controlValue(effectParamFloat(params, QStringLiteral("color_b")), 255.0f, Nearest);
    const QColor color(red, green, blue);
    const QColor shown = color.isValid() ? color : QColor(Qt::black);
    m_row->setSwatch(shown);
    {
        const QSignalBlocker block(m_row->colorEdit());
        m_row->colorEdit()->setText(ZEffectColorRow::hexOf(shown));
    }
    ZRowEffectPanelBody::loadParams(params);
}
