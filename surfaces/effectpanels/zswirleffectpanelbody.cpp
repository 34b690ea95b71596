#include "surfaces/effectpanels/zswirleffectpanelbody.h"

namespace zswirleffectpanelbody {

ZEffectFormBody::Form form()
{
    using B = ZEffectFormBody;
    B::Form form{"ZSwirlEffectPanelBody", RET_Swirl, QSize(387, 106), {}};
    form.rows = {
        {"frame_cut_top", "horizontalLayout_32", "label_2", "中心点X：",
         B::pair("slider_x", "spin_x", "cx", 0, 100, B::Fraction, B::Nearest, 100)},
        {"frame_cut_top_2", "horizontalLayout_28", "label_3", "中心点Y：",
         B::pair("slider_y", "spin_y", "cy", 0, 100, B::Fraction, B::Nearest, 100)},
        {"frame_cut_top_3", "horizontalLayout_29", "label_4", "半径：",
         B::pair("slider_radius", "spin_radius", "r", 0, 50, B::Fraction, B::Cut, 100)},
        {"frame_cut_top_5", "horizontalLayout_31", "label_5", "角度：",
         B::pair("slider_angle", "spin_angle", "angle", -7200, 7200, B::Whole, B::Cut)},
    };
    form.spacer = QSize(40, 20);
    return form;
}

} // namespace zswirleffectpanelbody

ZSwirlEffectPanelBody::ZSwirlEffectPanelBody(QWidget *parent) : ZEffectFormBody(zswirleffectpanelbody::form(), parent) {}
