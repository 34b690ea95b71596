#include "surfaces/effectpanels/zmosaiceffectpanelbody.h"

namespace zmosaiceffectpanelbody {

ZEffectFormBody::Form form()
{
    using B = ZEffectFormBody;
    B::Form form{"ZMosaicEffectPanelBody", RET_Mosaic, QSize(488, 149), {}};
    form.rows = {
        {"frame_6", "horizontalLayout_6", "label_2", "X：",
         B::pair("slider_left", "spin_left", "left", 0, 100, B::Fraction, B::Nearest, 100)},
        {"frame", "horizontalLayout", "label_3", "Y：",
         B::pair("slider_bottom", "spin_bottom", "bottom", 0, 100, B::Fraction, B::Nearest, 100)},
        {"frame_3", "horizontalLayout_3", "label_4", "宽：",
         B::pair("slider_width", "spin_width", "width", 0, 100, B::Fraction, B::Nearest, 100)},
        {"frame_2", "horizontalLayout_2", "label_5", "高：",
         B::pair("slider_height", "spin_height", "height", 0, 100, B::Fraction, B::Nearest, 100)},
        {"frame_4", "horizontalLayout_4", "label_6", "水平块数：",
         B::pair("slider_ph", "spin_ph", "ph", 1, 200, B::Count, B::CountPos)},
        {"frame_5", "horizontalLayout_5", "label_7", "垂直块数：",
         B::pair("slider_pv", "spin_pv", "pv", 1, 200, B::Count, B::CountPos)},
    };
    return form;
}

} // namespace zmosaiceffectpanelbody

ZMosaicEffectPanelBody::ZMosaicEffectPanelBody(QWidget *parent) : ZEffectFormBody(zmosaiceffectpanelbody::form(), parent) {}
