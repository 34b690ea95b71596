#include "surfaces/effectpanels/zshadoweffectpanelbody.h"

namespace zshadoweffectpanelbody {

ZEffectFormBody::Form form()
{
    using B = ZEffectFormBody;
    B::Form form{"ZShadowEffectPanelBody", RET_Shadow, QSize(672, 215), {}};
    form.rows = {
        {"frame", "horizontalLayout", "label_2", "红：",
         B::pair("slider_r", "spin_r", "r", 0, 255, B::Fraction, B::Away, 255)},
        {"frame_2", "horizontalLayout_2", "label_3", "绿：",
         B::pair("slider_g", "spin_g", "g", 0, 255, B::Fraction, B::Away, 255)},
        {"frame_3", "horizontalLayout_3", "label_4", "蓝：",
         B::pair("slider_b", "spin_b", "b", 0, 255, B::Fraction, B::Away, 255)},
        {"frame_4", "horizontalLayout_4", "label_5", "透明度：",
         B::pair("slider_A", "spin_A", "a", 0, 100, B::Fraction, B::Cut, 100)},
        {"frame_5", "horizontalLayout_5", "label_6", "大小：",
         {{B::Slider, "slider_Size", "size", 80.0, 200.0, B::Fraction, B::Cut, 100},
          {B::DoubleSpin, "spin_g_3", "size", 0.8, 2.0, B::Exact, B::Same, 1, 0.1}}},
        {"frame_6", "horizontalLayout_6", "label_7", "虚化值：",
         B::pair("slider_gram", "spin_gram", "gram", 0, 100, B::Whole, B::Cut)},
        {"frame_7", "horizontalLayout_7", "label_8", "旋转角度：",
         B::pair("slider_angle", "spin_angle", "angle", 0, 359, B::Whole, B::Cut)},
        {"frame_8", "horizontalLayout_8", "label_9", "距离：",
         B::pair("slider_distance", "spin_diatance", "distance", 0, 200, B::Whole, B::Cut)},
    };
    return form;
}

} // namespace zshadoweffectpanelbody

ZShadowEffectPanelBody::ZShadowEffectPanelBody(QWidget *parent) : ZEffectFormBody(zshadoweffectpanelbody::form(), parent) {}
