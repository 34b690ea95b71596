#include "surfaces/effectpanels/zmagnifyeffectpanelbody.h"

namespace zmagnifyeffectpanelbody {

ZEffectFormBody::Form form()
{
    using B = ZEffectFormBody;
    B::Form form{"ZMagnifyEffectPanelBody", RET_Magnify, QSize(501, 142), {}};
    form.rows = {
        {"frame_2", "horizontalLayout_2", "label_2", "中心点X：",
         B::pair("slider_centerx", "spin_CX", "centerx", 0, 100, B::Fraction, B::Nearest, 100)},
        {"frame_3", "horizontalLayout_3", "label_3", "中心点Y：",
         B::pair("slider_centery", "spin_CY", "centery", 0, 100, B::Fraction, B::Nearest, 100)},
        {"frame", "horizontalLayout", "label_4", "半径：",
         B::pair("slider_size", "spin_size", "size", 5, 50, B::Fraction, B::Cut, 100)},
        {"frame_5", "horizontalLayout_5", "label_5", "倍数：",
         {{B::Slider, "slider_mag", "mag", 100.0, 600.0, B::Fraction, B::Nearest, 100},
          {B::DoubleSpin, "doubleSpin_mag", "mag", 1.0, 6.0, B::Exact, B::Hundredths, 100, 0.01}}},
        {"frame_4", "horizontalLayout_4", "label", "羽化：",
         B::pair("slider_feather", "spin_feather", "featheramount", 0, 100, B::Fraction, B::Cut, 2000)},
    };
    return form;
}

} // namespace zmagnifyeffectpanelbody

ZMagnifyEffectPanelBody::ZMagnifyEffectPanelBody(QWidget *parent) : ZEffectFormBody(zmagnifyeffectpanelbody::form(), parent) {}
