#include "surfaces/effectpanels/zloopscrolleffectbody.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QSignalBlocker>

namespace zloopscrolleffectbody {

ZEffectFormBody::Form form()
{
    using B = ZEffectFormBody;
    B::Form form{"ZLoopScrollEffectBody", RET_LoopScroll, QSize(349, 49), {}};
    form.rows = {
        {"frame_4", "horizontalLayout_4", "label_5", "方向：",
         {{B::Combo, "comboBox", nullptr, 0.0, 3.0, B::NoStore, B::NoLoad}}},
        {"frame_3", "horizontalLayout_3", "label_4", "速度：",
         B::pair("slider_Speed", "spin_Speed", "period", 0, 100, B::Whole, B::Cut)},
    };
    return form;
}

} // namespace zloopscrolleffectbody

ZLoopScrollEffectBody::ZLoopScrollEffectBody(QWidget *parent)
    : ZEffectFormBody(zloopscrolleffectbody::form(), parent)
{
    auto *combo = static_cast<QComboBox *>(control("comboBox"));
    const QSignalBlocker block(combo);
    for (const char *text : {"向左", "向右", "向上", "向下"})
        combo->addItem(QCoreApplication::translate("ZLoopScrollEffectBody", text));
}

int ZLoopScrollEffectBody::directionOf(int rollWay, bool clockwise)
{
    // Any axis but 1 counts as vertical
    if (clockwise)
        return rollWay == 1 ? 0 : 2;
    return rollWay == 1 ? 1 : 3;
}

void ZLoopScrollEffectBody::wayOf(int index, int &rollWay, bool &clockwise)
{
    rollWay = index < 2 ? 1 : 2;
    clockwise = index % 2 != 1;
}

void ZLoopScrollEffectBody::comboChosen(int index, int item)
{
    Q_UNUSED(index)
    if (!fileItem())
        return;
    int rollWay = 1;
    bool clockwise = true;
    wayOf(item, rollWay, clockwise);
    setRenderEffectParamValue(m_params, QStringLiteral("rollWay"), rollWay);
    setRenderEffectParamValue(m_params, QStringLiteral("clockwise"), clockwise);
    emit paramChanged();
}

void ZLoopScrollEffectBody::loadParams(const RenderEffectParams &params)
{
    const int rollWay = positionOf(effectParamFloat(params, QStringLiteral("rollWay")), Cut, 1, -1000000, 1000000);
    const int index = directionOf(rollWay, effectParamBool(params, QStringLiteral("clockwise")));
    {
        auto *combo = static_cast<QComboBox *>(control("comboBox"));
        const QSignalBlocker block(combo);
        combo->setCurrentIndex(index);
    }
    ZEffectFormBody::loadParams(params);
}
