#include "surfaces/effectpanels/zcoloreffectformbody.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpacerItem>
#include <QSpinBox>
#include <QVBoxLayout>
#include <memory>
#include <vector>

#include "surfaces/effectpanels/zeffectcolorrow.h"
#include "surfaces/effectpanels/zpiccolordlg.h"
#include "base/common/widgets/zsubcolordialog.h"
#include "base/toolkit/uilib/ztoolbutton.h"

ZColorEffectFormBody::ZColorEffectFormBody(const Form &form, const char *frame, const char *layout, const char *label,
                                           QWidget *parent)
    : ZEffectFormBody(form, parent)
{
    m_row = new ZEffectColorRow(form.className, this);
    m_row->setObjectName(QString::fromLatin1(frame));
    m_row->setFrameShape(QFrame::StyledPanel);
    m_row->setFrameShadow(QFrame::Raised);
    auto *line = static_cast<QHBoxLayout *>(m_row->layout());
    line->setObjectName(QString::fromLatin1(layout));
    line->setSpacing(6);
    line->setContentsMargins(20, 0, 0, 0);
    if (auto *caption = m_row->findChild<QLabel *>()) {
        caption->setObjectName(QString::fromLatin1(label));
        caption->setFixedWidth(form.captionWidth);
        caption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
    m_row->pickButton()->setFixedSize(22, 22);
    m_row->chooseButton()->setFixedSize(20, 20);
    m_row->colorEdit()->setFixedSize(70, 22);
    line->setStretchFactor(m_row->colorEdit(), 0);
    line->addItem(new QSpacerItem(144, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    column()->insertWidget(0, m_row);
    const char *sliders[] = {"slider_red", "slider_green", "slider_blue"};
    const char *spins[] = {"spin_red", "spin_green", "spin_blue"};
    for (int i = 0; i < 3; ++i) {
        m_sliders[i] = indexOf(sliders[i]);
        m_spins[i] = indexOf(spins[i]);
    }
    connect(m_row->pickButton(), &QAbstractButton::clicked, this, &ZColorEffectFormBody::onPickScreenColor);
    connect(m_row->colorEdit(), &QLineEdit::textChanged, this,
            static_cast<void (ZColorEffectFormBody::*)(const QString &)>(&ZColorEffectFormBody::onReciveColor));
    connect(m_row->chooseButton(), &QAbstractButton::clicked, this, &ZColorEffectFormBody::onChooseColor);
}

QColor ZColorEffectFormBody::sliderColor() const
{
    return QColor(intValue(m_sliders[0]), intValue(m_sliders[1]), intValue(m_sliders[2]));
}

void ZColorEffectFormBody::controlChanged(int index)
{
    // Only a slider moves the colour: after a spin box the sliders, and so the text, stay
    for (int i = 0; i < 3; ++i) {
        if (index == m_sliders[i] || index == m_spins[i]) {
            const QColor color = sliderColor();
            m_row->setSwatch(color);
            m_row->colorEdit()->setText(ZEffectColorRow::hexOf(color));
            return;
        }
    }
}

void ZColorEffectFormBody::onReciveColor(const QString &name)
{
    const QColor color(name);
    if (!color.isValid())
        return;
    {
        std::vector<std::unique_ptr<QSignalBlocker>> blocks;
        for (int i = 0; i < 3; ++i) {
            blocks.push_back(std::make_unique<QSignalBlocker>(widgetAt(m_sliders[i])));
            blocks.push_back(std::make_unique<QSignalBlocker>(widgetAt(m_spins[i])));
        }
        blocks.push_back(std::make_unique<QSignalBlocker>(m_row->colorEdit()));
        const int parts[] = {color.red(), color.green(), color.blue()};
        for (int i = 0; i < 3; ++i)
            static_cast<QSlider *>(widgetAt(m_sliders[i]))->setValue(parts[i]);
        for (int i = 0; i < 3; ++i)
            static_cast<QSpinBox *>(widgetAt(m_spins[i]))->setValue(parts[i]);
        m_row->colorEdit()->setText(ZEffectColorRow::hexOf(color));
        markControlsChanged();
        setRenderEffectParamValue(m_params, QStringLiteral("g"), float(intValue(m_sliders[1])) / 255.0f);
        setRenderEffectParamValue(m_params, QStringLiteral("r"), float(intValue(m_sliders[0])) / 255.0f);
        setRenderEffectParamValue(m_params, QStringLiteral("b"), float(intValue(m_sliders[2])) / 255.0f);
        emit paramChanged();
    }
    m_row->setSwatch(color);
}

void ZColorEffectFormBody::onReciveColor(const QPoint &global)
{
    // The picker ran on this body's screen
    const QColor color = ZEffectColorRow::screenColorAt(global, screen());
    if (color.isValid())
        onReciveColor(ZEffectColorRow::hexOf(color));
}

void ZColorEffectFormBody::onChooseColor()
{
    ZUILIB::ZSubColorDialog dialog;
    dialog.setColor(QColor(m_row->colorEdit()->text()));
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QColor chosen = dialog.selectedColor();
    if (chosen.isValid())
        onReciveColor(ZEffectColorRow::hexOf(chosen));
}

void ZColorEffectFormBody::onPickScreenColor()
{
    runPicker();
}

void ZColorEffectFormBody::runPicker()
{
    auto *picker = new ZPicColorDlg(this);
    connect(picker, &ZPicColorDlg::curPointColor, this,
            static_cast<void (ZColorEffectFormBody::*)(const QPoint &)>(&ZColorEffectFormBody::onReciveColor));
    picker->exec();
    delete picker;
}

void ZColorEffectFormBody::loadParams(const RenderEffectParams &params)
{
    ZEffectFormBody::loadParams(params);
    const QColor color = sliderColor();
    m_row->setSwatch(color);
    const QSignalBlocker block(m_row->colorEdit());
    m_row->colorEdit()->setText(ZEffectColorRow::hexOf(color));
}
