#include "surfaces/effectpanels/zoffseteffectpanelbody.h"

namespace zoffseteffectpanelbody {

ZEffectFormBody::Form form()
{
    using B = ZEffectFormBody;
    B::Form form{"ZOffsetEffectPanelBody", RET_Offset, QSize(484, 84), {}};
    form.rows = {
        {"frame_2", "horizontalLayout_2", "label_2", "X偏移：",
         B::pair("slider_XOffset", "spin_XOffset", "offx", 0, 100, B::Fraction, B::Nearest, 100)},
        {"frame", "horizontalLayout", "label_3", "Y偏移：",
         B::pair("slider_YOffset", "spin_YOffset", "offy", 0, 100, B::Fraction, B::Nearest, 100)},
        {"frame_3", "horizontalLayout_3", "label_4", "融合：",
         B::pair("slider_blend", "spin_blend", "blend", 0, 100, B::Fraction, B::Nearest, 100)},
    };
    form.gate = B::Always;
    return form;
}

} // namespace zoffseteffectpanelbody

ZOffsetEffectPanelBody::ZOffsetEffectPanelBody(QWidget *parent) : ZEffectFormBody(zoffseteffectpanelbody::form(), parent) {}
