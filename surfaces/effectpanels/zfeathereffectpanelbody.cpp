#include "surfaces/effectpanels/zfeathereffectpanelbody.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSpacerItem>
#include <QSpinBox>
#include <QVBoxLayout>

#include "model/show/zprogramfileitembase.h"
#include "base/toolkit/widgets/zslider.h"
#include "actions/user/zfileflows.h"

namespace zfeathereffectpanelbody {
constexpr int FeatherKind = 24;
} // namespace zfeathereffectpanelbody

void ZFeatherEffectPanelBodyForm::setupUi(QWidget *body)
{
    if (body->objectName().isEmpty())
        body->setObjectName(QStringLiteral("ZFeatherEffectPanelBody"));
    body->resize(490, 26);
    body->setWhatsThis(QString());
    body->setWindowTitle(tr("ZFeatherEffectPanelBody"));
    verticalLayout = new QVBoxLayout(body);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(1);
    verticalLayout->setContentsMargins(0, 0, 0, 0);
    frame_5 = new QFrame(body);
    frame_5->setObjectName(QStringLiteral("frame_5"));
    frame_5->setFrameShape(QFrame::StyledPanel);
    frame_5->setFrameShadow(QFrame::Raised);
    horizontalLayout_5 = new QHBoxLayout(frame_5);
    horizontalLayout_5->setObjectName(QStringLiteral("horizontalLayout_5"));
    horizontalLayout_5->setSpacing(6);
    horizontalLayout_5->setContentsMargins(20, 0, 0, 0);
    label_2 = new QLabel(frame_5);
    label_2->setObjectName(QStringLiteral("label_2"));
    label_2->setFixedWidth(75);
    label_2->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label_2->setText(tr("半径："));
    horizontalLayout_5->addWidget(label_2);
    slider_Feather = new ZSlider(Qt::Horizontal, frame_5);
    slider_Feather->setObjectName(QStringLiteral("slider_Feather"));
    slider_Feather->setFixedWidth(160);
    slider_Feather->setRange(0, 100);
    horizontalLayout_5->addWidget(slider_Feather);
    spin_Feather = new QSpinBox(frame_5);
    spin_Feather->setObjectName(QStringLiteral("spin_Feather"));
    spin_Feather->setFixedSize(60, 22);
    spin_Feather->setFocusPolicy(Qt::ClickFocus);
    spin_Feather->setKeyboardTracking(true);
    spin_Feather->setSuffix(QString());
    spin_Feather->setRange(0, 100);
    horizontalLayout_5->addWidget(spin_Feather);
    horizontalSpacer = new QSpacerItem(144, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    horizontalLayout_5->addItem(horizontalSpacer);
    verticalLayout->addWidget(frame_5);
}

ZFeatherEffectPanelBody::ZFeatherEffectPanelBody(QWidget *parent)
    : ZEffectPanelBody(parent), m_form(new ZFeatherEffectPanelBodyForm)
{
    m_form->setupUi(this);
    ZSlider *slider = m_form->slider_Feather;
    QSpinBox *spin = m_form->spin_Feather;
    connect(slider, &QAbstractSlider::valueChanged, slider, [this, slider] { storeValue(slider->value()); },
            Qt::DirectConnection);
    connect(spin, QOverload<int>::of(&QSpinBox::valueChanged), spin, [this, spin] { storeValue(spin->value()); },
            Qt::DirectConnection);
}

ZFeatherEffectPanelBody::~ZFeatherEffectPanelBody()
{
    delete m_form;
}

void ZFeatherEffectPanelBody::storeValue(int value)
{
    if (!fileItem())
        return;
    setRenderEffectParamValue(m_params, QStringLiteral("feather"), float(value) / 100.0f);
    emit paramChanged();
}

void ZFeatherEffectPanelBody::loadParams(const RenderEffectParams &params)
{
    // Halves go up: 12.5 shows as 13
    const int shown = QVariant(effectParamFloat(params, QStringLiteral("feather")) * 100.0f).toInt();
    {
        const QSignalBlocker slider(m_form->slider_Feather);
        const QSignalBlocker spin(m_form->spin_Feather);
        m_form->slider_Feather->setValue(shown);
        m_form->spin_Feather->setValue(shown);
    }
    ZEffectPanelBody::loadParams(params);
}

void ZFeatherEffectPanelBody::restoreDefaults()
{
    if (ZProgramFileItemBase *file = fileItem())
        ZFileFlows::modifyEffectParams(file, zfeathereffectpanelbody::FeatherKind, effectDefaultParams(zfeathereffectpanelbody::FeatherKind));
}
