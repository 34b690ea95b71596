#include "surfaces/effectpanels/zhslaeffectpanelbody.h"

namespace zhslaeffectpanelbody {

ZEffectFormBody::Form form()
{
    using B = ZEffectFormBody;
    B::Form form{"ZHSLAEffectPanelBody", RET_HSLA, QSize(482, 92), {}};
    form.rows = {
        {"frame_6", "horizontalLayout_6", "label_3", "亮度：",
         B::pair("slider_L", "spin_L", "bright", -100, 100, B::Centred, B::CentredPos)},
        {"frame_8", "horizontalLayout_8", "label_5", "饱和度：",
         B::pair("slider_BH", "spin_BH", "saturation", -100, 100, B::Centred, B::CentredPos)},
        {"frame_7", "horizontalLayout_7", "label_4", "对比度：",
         B::pair("slider_DB", "spin_DB", "contrast", -100, 100, B::Centred, B::CentredPos)},
    };
    return form;
}

} // namespace zhslaeffectpanelbody

ZHSLAEffectPanelBody::ZHSLAEffectPanelBody(QWidget *parent) : ZEffectFormBody(zhslaeffectpanelbody::form(), parent) {}
