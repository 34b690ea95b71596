#include "surfaces/effectpanels/zmarqueeeffectbody.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "model/show/zprogramfileitembase.h"
#include "base/common/widgets/zsubcolordialog.h"
#include "base/toolkit/uilib/ztoolbutton.h"
#include "base/toolkit/uilib/ztoolbuttonlooks.h"

namespace zmarqueeeffectbody {

ZEffectFormBody::Form form()
{
    using B = ZEffectFormBody;
    B::Form form{"ZMarqueeEffectBody", RET_Marquee, QSize(523, 136), {}};
    form.rows = {
        {"frame_9", "horizontalLayout_9", "label_6", "灯带长度：",
         B::pair("slider_length", "spin_length", "singleLength", 1, 1000, B::Whole, B::Cut)},
        {"frame_5", "horizontalLayout_5", "label_3", "灯带宽度：",
         B::pair("slider_width", "spin_width", "borderwidth", 0, 500, B::Whole, B::Cut)},
        {"frame_6", "horizontalLayout_6", "label_4", "速度：",
         B::pair("slider_speed", "spin_speed", "period", 1, 100, B::Whole, B::Cut)},
    };
    return form;
}

const char *const ButtonLook = "QPushButton::disabled{\nbackground:#2a2a2a; color:#d5d5d5; border-radius: 5px;\n}\n"
                               "QPushButton::enabled{\nbackground:#257FED; color:white; border-radius: 5px;\n}\n";

QString tr(const char *text)
{
    return QCoreApplication::translate("ZMarqueeEffectBody", text);
}

QHBoxLayout *rowLayout(QFrame *frame, const char *name)
{
    auto *line = new QHBoxLayout(frame);
    line->setObjectName(QString::fromLatin1(name));
    line->setSpacing(6);
    line->setContentsMargins(20, 0, 0, 0);
    return line;
}

QLabel *caption(QFrame *frame, const char *name, const char *text, int width)
{
    auto *label = new QLabel(frame);
    label->setObjectName(QString::fromLatin1(name));
    label->setFixedWidth(width);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setText(tr(text));
    return label;
}

} // namespace zmarqueeeffectbody

ZMarqueeEffectBody::ZMarqueeEffectBody(QWidget *parent) : ZEffectFormBody(zmarqueeeffectbody::form(), parent)
{
    using namespace zmarqueeeffectbody;
    auto *mode = new QFrame(this);
    mode->setObjectName(QStringLiteral("frame_mode"));
    mode->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    QHBoxLayout *modeLine = rowLayout(mode, "horizontalLayout_11");
    modeLine->addWidget(caption(mode, "label_62", "循环方向：", 75));
    m_direction = new QButtonGroup(this);
    m_direction->setExclusive(true);
    for (ZUILIB::ZToolButton **button : {&m_radioS, &m_radioN}) {
        *button = new ZUILIB::ZToolButton(mode);
        (*button)->setFixedSize(80, 22);
        (*button)->setStyleSheet(QStringLiteral("background:transparent;"));
        (*button)->setIconSize(QSize(16, 16));
        ZUILIB::setRadioStyle(*button);
        m_direction->addButton(*button);
        modeLine->addWidget(*button);
    }
    m_radioS->setObjectName(QStringLiteral("radio_S"));
    m_radioS->setText(tr("顺时针"));
    m_radioN->setObjectName(QStringLiteral("radio_N"));
    m_radioN->setText(tr("逆时针"));
    modeLine->addItem(new QSpacerItem(142, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    column()->addWidget(mode);

    auto *colours = new QFrame(this);
    colours->setObjectName(QStringLiteral("frame_7"));
    colours->setFrameShape(QFrame::StyledPanel);
    colours->setFrameShadow(QFrame::Raised);
    colours->setFixedHeight(30);
    QHBoxLayout *colourLine = rowLayout(colours, "horizontalLayout_7");
    colourLine->addWidget(caption(colours, "label_5", "颜色：", 55));
    auto *strip = new QWidget(colours);
    strip->setObjectName(QStringLiteral("widget"));
    strip->setFixedSize(140, 22);
    strip->setStyleSheet(QStringLiteral("/*background-color: rgb(255, 255, 255);*/\nborder:1px solid #939393;border-radius:2px"));
    auto *stripLine = new QHBoxLayout(strip);
    stripLine->setObjectName(QStringLiteral("horizontalLayout"));
    stripLine->setSpacing(0);
    stripLine->setContentsMargins(0, 0, 0, 0);
    m_swatches = new QWidget(strip);
    m_swatches->setObjectName(QStringLiteral("widget_Color"));
    m_swatches->setFixedHeight(22);
    m_swatches->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Fixed);
    auto *swatchLine = new QHBoxLayout(m_swatches);
    swatchLine->setObjectName(QStringLiteral("horizontalLayout_12"));
    swatchLine->setSpacing(2);
    swatchLine->setContentsMargins(0, 0, 0, 0);
    stripLine->addWidget(m_swatches);
    stripLine->addItem(new QSpacerItem(167, 17, QSizePolicy::Expanding, QSizePolicy::Minimum));
    colourLine->addWidget(strip);
    m_add = new QPushButton(tr("添加"), colours);
    m_add->setObjectName(QStringLiteral("btn_Add"));
    m_clear = new QPushButton(tr("清空"), colours);
    m_clear->setObjectName(QStringLiteral("btn_Clear"));
    for (QPushButton *button : {m_add, m_clear}) {
        button->setFixedSize(40, 22);
        button->setStyleSheet(QString::fromLatin1(ButtonLook));
        colourLine->addWidget(button);
    }
    colourLine->addItem(new QSpacerItem(144, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    column()->addWidget(colours);

    connect(m_radioS, &QAbstractButton::clicked, this, &ZMarqueeEffectBody::onDirection);
    connect(m_radioN, &QAbstractButton::clicked, this, &ZMarqueeEffectBody::onDirection);
    connect(m_add, &QAbstractButton::clicked, this, &ZMarqueeEffectBody::onAdd);
    connect(m_clear, &QAbstractButton::clicked, this, &ZMarqueeEffectBody::onClear);
}

QList<QPushButton *> ZMarqueeEffectBody::swatches() const
{
    return m_swatches->findChildren<QPushButton *>();
}

void ZMarqueeEffectBody::onDirection()
{
    if (!fileItem())
        return;
    setRenderEffectParamValue(m_params, QStringLiteral("clockwise"), !m_radioS->isChecked());
    emit paramChanged();
}

void ZMarqueeEffectBody::onAdd()
{
    ZUILIB::ZSubColorDialog dialog;
    dialog.setColor(Qt::white);
    if (dialog.exec() != QDialog::Accepted)
        return;
    addColor(dialog.selectedColor());
}

void ZMarqueeEffectBody::addColor(const QColor &color)
{
    if (!color.isValid())
        return;
    appendSwatch(color);
    const QString list = effectParamText(m_params, QStringLiteral("colorList")) + QLatin1Char(',')
                         + color.name(QColor::HexRgb);
    setRenderEffectParamValue(m_params, QStringLiteral("colorList"), list);
    if (parentWidget()) {
        m_keptFile = fileItem();
        m_kept = true;
        m_keptList = list;
    }
    emit paramChanged();
}

void ZMarqueeEffectBody::onClear()
{
    removeSwatches();
    setRenderEffectParamValue(m_params, QStringLiteral("colorList"), QString());
    if (parentWidget()) {
        m_keptFile = fileItem();
        m_kept = true;
        m_keptList.clear();
    }
    emit paramChanged();
}

void ZMarqueeEffectBody::appendSwatch(const QColor &color)
{
    if (!color.isValid())
        return;
    auto *swatch = new QPushButton(m_swatches);
    swatch->setFixedSize(20, 20);
    swatch->setStyleSheet(
        QStringLiteral("QPushButton::enabled{border:1px solid #939393;border-radius:2px;background:rgb(%1,%2,%3);}")
            .arg(color.red())
            .arg(color.green())
            .arg(color.blue())
        + QStringLiteral("QPushButton::disabled{border:1px solid #939393;border-radius:2px;background:#2a2a2a;}"));
    m_swatches->layout()->addWidget(swatch);
}

void ZMarqueeEffectBody::removeSwatches()
{
    for (QPushButton *swatch : swatches())
        delete swatch;
}

void ZMarqueeEffectBody::rebuildSwatches(const QString &list)
{
    removeSwatches();
    int built = 0;
    for (const QString &part : list.split(QLatin1Char(','))) {
        if (built >= MaxSwatches)
            break;
        const QColor color(part);
        if (part.isEmpty() || !color.isValid())
            continue;
        appendSwatch(color);
        ++built;
    }
}

void ZMarqueeEffectBody::loadParams(const RenderEffectParams &params)
{
    const bool clockwise = effectParamBool(params, QStringLiteral("clockwise"));
    const QString list = effectParamText(params, QStringLiteral("colorList"));
    QObject *file = fileItem();
    if (parentWidget() && (!m_kept || m_keptFile.data() != file)) {
        m_keptFile = file;
        m_kept = true;
        m_keptList = list;
        rebuildSwatches(list);
    } else if (list != m_keptList) {
        rebuildSwatches(list);
    }
    {
        const QSignalBlocker blockS(m_radioS);
        const QSignalBlocker blockN(m_radioN);
        (clockwise ? m_radioN : m_radioS)->setChecked(true);
    }
    ZEffectFormBody::loadParams(params);
}
