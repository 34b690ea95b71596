#include "surfaces/effectpanels/zscreenblinkeffectpanelbody.h"

namespace zscreenblinkeffectpanelbody {

ZEffectFormBody::Form form()
{
    using B = ZEffectFormBody;
    B::Form form{"ZScreenblinkEffectPanelBody", RET_ScreenBlink, QSize(474, 187), {}};
    form.rows = {
        {"frame", "horizontalLayout", "label_3", "红：",
         B::pair("slider_red", "spin_red", "r", 0, 255, B::Fraction, B::Nearest, 255)},
        {"frame_2", "horizontalLayout_2", "label_4", "绿：",
         B::pair("slider_green", "spin_green", "g", 0, 255, B::Fraction, B::Nearest, 255)},
        {"frame_3", "horizontalLayout_3", "label_5", "蓝：",
         B::pair("slider_blue", "spin_blue", "b", 0, 255, B::Fraction, B::Nearest, 255)},
        {"frame_4", "horizontalLayout_4", "label_6", "频率：",
         B::pair("slider_period", "spin_period", "period", 0, 100, B::Whole, B::Cut)},
        {"frame_5", "horizontalLayout_5", "label_7", "持续：",
         B::pair("slider_durration", "spin_durration", "duration", 0, 100, B::Whole, B::Cut)},
        {"frame_6", "horizontalLayout_6", "label_8", "渐变：",
         B::pair("slider_gradual", "spin_gradual", "gradual", 0, 50, B::Whole, B::Cut)},
    };
    form.gate = B::EmitAlways;
    return form;
}

} // namespace zscreenblinkeffectpanelbody

ZScreenblinkEffectPanelBody::ZScreenblinkEffectPanelBody(QWidget *parent)
    : ZColorEffectFormBody(zscreenblinkeffectpanelbody::form(), "frame_7", "horizontalLayout_7", "label_2", parent)
{
}
