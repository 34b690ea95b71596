#include "surfaces/effectpanels/zmatteeffectpanelbody.h"

#include <QCursor>

namespace zmatteeffectpanelbody {

ZEffectFormBody::Form form()
{
    using B = ZEffectFormBody;
    B::Form form{"ZMatteEffectPanelBody", RET_Matte, QSize(487, 124), {}};
    form.rows = {
        {"frame_2", "horizontalLayout_2", "label_3", "容差：",
         {{B::Slider, "slider_rongcha", "range", 0.0, 100.0, B::Fraction, B::Cut, 100},
          {B::DoubleSpin, "dSpinBox_rongcha", "range", 0.0, 1.0, B::Exact, B::Same, 1, 0.01}}},
        {"frame_4", "horizontalLayout_4", "label_4", "红：",
         B::pair("slider_red", "spin_red", "r", 0, 255, B::Fraction, B::Away, 255)},
        {"frame_3", "horizontalLayout_3", "label_5", "绿：",
         B::pair("slider_green", "spin_green", "g", 0, 255, B::Fraction, B::Away, 255)},
        {"frame_5", "horizontalLayout_5", "label_6", "蓝：",
         B::pair("slider_blue", "spin_blue", "b", 0, 255, B::Fraction, B::Away, 255)},
    };
    return form;
}

} // namespace zmatteeffectpanelbody

ZMatteEffectPanelBody::ZMatteEffectPanelBody(QWidget *parent)
    : ZColorEffectFormBody(zmatteeffectpanelbody::form(), "frame_6", "horizontalLayout_6", "label_2", parent)
{
}

void ZMatteEffectPanelBody::onPickScreenColor()
{
    if (QCursor::pos().x() >= 0)
        runPicker();
}
