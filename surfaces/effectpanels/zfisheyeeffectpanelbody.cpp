#include "surfaces/effectpanels/zfisheyeeffectpanelbody.h"

namespace zfisheyeeffectpanelbody {

ZEffectFormBody::Form form()
{
    using B = ZEffectFormBody;
    B::Form form{"ZFisheyeEffectPanelBody", RET_Fisheye, QSize(490, 134), {}};
    form.rows = {
        {"frame", "horizontalLayout", "label_2", "中心点X：",
         B::pair("slider_centerx", "spin_centerx", "centerx", 0, 100, B::Fraction, B::Nearest, 100)},
        {"frame_2", "horizontalLayout_2", "label_3", "中心点Y：",
         B::pair("slider_centery", "spin_centery", "centery", 0, 100, B::Fraction, B::Nearest, 100)},
        {"frame_3", "horizontalLayout_3", "label_4", "半径：",
         B::pair("slider_Banjing", "spin_Banjng", "radius", 0, 50, B::Fraction, B::Cut, 100)},
        {"frame_4", "horizontalLayout_4", "label_5", "数量：",
         {{B::Slider, "slider_Shuliang", "amount", 0.0, 500.0, B::Fraction, B::Nearest, 100},
          {B::DoubleSpin, "doubleSpin_shualing", "amount", 0.0, 5.0, B::Exact, B::Hundredths, 100, 0.01}}},
    };
    return form;
}

} // namespace zfisheyeeffectpanelbody

ZFisheyeEffectPanelBody::ZFisheyeEffectPanelBody(QWidget *parent) : ZEffectFormBody(zfisheyeeffectpanelbody::form(), parent) {}
