#include "surfaces/effectpanels/zscaleshakeeffectpanelbody.h"

namespace zscaleshakeeffectpanelbody {

ZEffectFormBody::Form form()
{
    using B = ZEffectFormBody;
    B::Form form{"ZScaleshakeEffectPanelBody", RET_ScaleShake, QSize(474, 64), {}};
    form.rows = {
        {"frame", "horizontalLayout", "label_2", "频率：",
         B::pair("slider_period", "spin_period", "period", 0, 50, B::Rate, B::RateCut)},
        {"frame_2", "horizontalLayout_2", "label_3", "倍数：",
         {{B::Slider, "slider_intensity", "intensity", 0.0, 100.0, B::Fraction, B::Nearest, 100},
          {B::DoubleSpin, "dSpinBox_intensity", "intensity", 0.0, 1.0, B::Exact, B::Hundredths, 100, 0.01}}},
    };
    return form;
}

} // namespace zscaleshakeeffectpanelbody

ZScaleshakeEffectPanelBody::ZScaleshakeEffectPanelBody(QWidget *parent) : ZEffectFormBody(zscaleshakeeffectpanelbody::form(), parent) {}
