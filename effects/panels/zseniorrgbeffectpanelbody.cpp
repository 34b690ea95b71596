#include "zseniorrgbeffectpanelbody.h"

namespace zseniorrgbeffectpanelbody {

ZEffectFormBody::Form form()
{
    using B = ZEffectFormBody;
    B::Form form{"ZSeniorRGBEffectPanelBody", RET_SeniorRGB, QSize(636, 124), {}};
    form.rows = {
        {"frame", "horizontalLayout", "label_2", "中心点：",
         {{B::Spin, "spin_CeterR", "p0_r", -100.0, 100.0, B::Fraction, B::Away, 100, 1, "label_3", "R"},
          {B::Spin, "spin_CeterG", "p0_g", -100.0, 100.0, B::Fraction, B::Away, 100, 1, "label_4", "G"},
          {B::Spin, "spin_CeterB", "p0_b", -100.0, 100.0, B::Fraction, B::Away, 100, 1, "label_5", "B"}}},
        {"frame_6", "horizontalLayout_6", "label_22", "左上角：",
         {{B::Spin, "spin_LTR", "p1_r", -100.0, 100.0, B::Fraction, B::Away, 100, 1, "label_23", "R"},
          {B::Spin, "spin_LTG", "p1_g", -100.0, 100.0, B::Fraction, B::Away, 100, 1, "label_24", "G"},
          {B::Spin, "spin_LTB", "p1_b", -100.0, 100.0, B::Fraction, B::Away, 100, 1, "label_25", "B"}}},
        {"frame_7", "horizontalLayout_7", "label_26", "右上角：",
         {{B::Spin, "spin_RTR", "p2_r", -100.0, 100.0, B::Fraction, B::Away, 100, 1, "label_27", "R"},
          {B::Spin, "spin_RTG", "p2_g", -100.0, 100.0, B::Fraction, B::Away, 100, 1, "label_28", "G"},
          {B::Spin, "spin_RTB", "p2_b", -100.0, 100.0, B::Fraction, B::Away, 100, 1, "label_29", "B"}}},
        {"frame_8", "horizontalLayout_8", "label_30", "左下角：",
         {{B::Spin, "spin_LBR", "p3_r", -100.0, 100.0, B::Fraction, B::Away, 100, 1, "label_31", "R"},
          {B::Spin, "spin_LBG", "p3_g", -100.0, 100.0, B::Fraction, B::Away, 100, 1, "label_32", "G"},
          {B::Spin, "spin_LBB", "p3_b", -100.0, 100.0, B::Fraction, B::Away, 100, 1, "label_33", "B"}}},
        {"frame_9", "horizontalLayout_9", "label_34", "右下角：",
         {{B::Spin, "spin_RBR", "p4_r", -100.0, 100.0, B::Fraction, B::Away, 100, 1, "label_35", "R"},
          {B::Spin, "spin_RBG", "p4_g", -100.0, 100.0, B::Fraction, B::Away, 100, 1, "label_36", "G"},
          {B::Spin, "spin_RBB", "p4_b", -100.0, 100.0, B::Fraction, B::Away, 100, 1, "label_37", "B"}}},
    };
    form.rowSpacing = 4;
    form.spinSize = QSize(50, 22);
    form.captionWidth = 100;
    return form;
}

const bool registered = registerEffectPanelBody(RET_SeniorRGB, [] { return new ZSeniorRGBEffectPanelBody; });

} // namespace zseniorrgbeffectpanelbody

ZSeniorRGBEffectPanelBody::ZSeniorRGBEffectPanelBody(QWidget *parent) : ZEffectFormBody(zseniorrgbeffectpanelbody::form(), parent) {}
